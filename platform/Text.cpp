/*
 * Converts numbers to text and back, and measures and indexes text in code points and UTF-8 bytes.
 * Str(double) takes the shortest round-trip digits from std::to_chars and lays them out by where
 * the decimal point falls. Val scans the longest number-shaped prefix by hand and parses only that
 * prefix with std::from_chars. The length and offset functions walk QString code units and treat a
 * high-low surrogate pair as one character. Most of them count the UTF-8 bytes each character
 * would take rather than converting the text; InStrB converts both texts.
 */
#include "platform/Text.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

// Digits and decimal exponent of the shortest round-trip form of a finite, non-zero magnitude:
// value = 0.d1d2...dk x 10^n.
struct ShortestDigits {
    std::string digits;
    int pointPosition = 0;  // n
};

// to_chars with a format but no precision writes the shortest digits that read back to the same
// double. For example, 1234.5 gives "1.2345e+03": the digits are "12345" and the exponent is 3, so
// pointPosition is 4, meaning 0.12345 x 10^4.
ShortestDigits shortestDigits(double magnitude)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);  // d[.ddd]e[+-]xx
    const auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    const int exponent = std::stoi(text.substr(ePos + 1));
    ShortestDigits out;
    for (char c : mantissa) {
        if (c != '.')
            out.digits.push_back(c);
    }
    // The size check keeps at least one digit, so the digits are never empty.
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    out.pointPosition = exponent + 1;
    return out;
}

}  // namespace

QString Str(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");  // JavaScript prints -0 as "0" too

    const bool negative = value < 0;
    const ShortestDigits sd = shortestDigits(std::fabs(value));
    const int k = static_cast<int>(sd.digits.size());
    const int n = sd.pointPosition;
    std::string out;
    // k is the number of digits and n is the point position. 1500 gives "15" with n=4 and becomes
    // "1500"; 0.3 gives "3" with n=0 and becomes "0.3"; 1e-7 gives n=-6 and falls through to
    // "1e-7"; 1e21 gives n=22 and becomes "1e+21".
    if (k <= n && n <= 21) {
        out = sd.digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out = sd.digits.substr(0, n) + "." + sd.digits.substr(n);
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(-n, '0') + sd.digits;
    } else {
        const int e = n - 1;
        out = sd.digits.substr(0, 1);
        if (k > 1)
            out += "." + sd.digits.substr(1);
        out += e < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(e));
    }
    if (negative)
        out.insert(out.begin(), '-');
    // The output holds only ASCII digits, signs, '.', 'e' and the letters above, so Latin-1 reads
    // it exactly.
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString Str(int value)
{
    return QString::number(value);
}

double Val(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;

    // Find the longest prefix shaped like a number: [sign] digits [. digits] [e [sign] digits].
    const char* start = p;
    // Only this prefix goes to from_chars, which would otherwise reject the text or stop somewhere
    // else. For example, " -1.5e3x" reads "-1.5e3" and gives -1500. A lone "." gives 0, ".5" gives
    // 0.5, "5." gives 5, and "2e" stops before the 'e' and gives 2.
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const char* digitsStart = q;
    while (q < end && *q >= '0' && *q <= '9')
        ++q;
    bool anyDigits = q > digitsStart;
    if (q < end && *q == '.') {
        const char* fraction = q + 1;
        const char* r = fraction;
        while (r < end && *r >= '0' && *r <= '9')
            ++r;
        if (anyDigits || r > fraction) {
            anyDigits = true;
            q = r;
        }
    }
    if (!anyDigits)
        return 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r < end && (*r == '+' || *r == '-'))
            ++r;
        const char* expDigits = r;
        while (r < end && *r >= '0' && *r <= '9')
            ++r;
        if (r > expDigits)
            q = r;
    }

    std::string number(start, q);
    // from_chars takes no leading '+', but a leading '-' is accepted.
    if (!number.empty() && number.front() == '+')
        number.erase(number.begin());
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow: give what strtod gives.
        return std::strtod(number.c_str(), nullptr);
    }
    return value;
}

std::int32_t toInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Both limits are exact in a double, so the comparisons are exact. 2147483647.5 gives the
    // maximum and -2147483648.9 gives the minimum; values between the limits are truncated, so
    // -2.7 gives -2.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(value));
}

int Len(const QString& text)
{
    int count = 0;
    // A high surrogate followed by a low one counts once; a surrogate standing alone counts as one
    // character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

int LenB(const QString& text)
{
    // Counted rather than converted: a 10 MB text is measured without making 10 MB of UTF-8. Each
    // unit counts as UTF-8 writes it, a lone surrogate as the "?" that stands in for it.
    const QChar* units = text.constData();
    const qsizetype size = text.size();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i].unicode();
        // For example, "é😀" is 2 bytes for the é plus 4 for the pair, 6 in all.
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && units[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += QChar::isSurrogate(unit) ? 1 : 3;
        }
    }
    return static_cast<int>(bytes);
}

int InStrB(int start, const QString& text, const QString& find)
{
    // Both positions are 1-based in bytes. For "aéb" and "b", the bytes are a at 0, é at 1 and 2,
    // and b at 3, so the result is 4. A start past the last byte gives 0 without searching.
    if (find.isEmpty())
        return 0;
    const QByteArray haystack = text.toUtf8();
    const QByteArray needle = find.toUtf8();
    const qsizetype from = start < 1 ? 0 : start - 1;
    if (from >= haystack.size())
        return 0;
    const qsizetype at = haystack.indexOf(needle, from);
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

int InStrB(const QString& text, const QString& find)
{
    return InStrB(1, text, find);
}

namespace {

// These are the byte counts UTF-8 takes for a code point in each range.
int utf8Width(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

}  // namespace

// For example, in "éx" byte offset 1 falls inside é, which is 2 bytes wide. The first test returns
// 0, the start of é, and byte offset 2 returns 1. An offset past the text gives text.size().
int utf16OffsetFromByteOffset(const QString& text, int byteOffset)
{
    if (byteOffset <= 0)
        return 0;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t cp = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const int width = utf8Width(cp);
        if (bytes + width > byteOffset)
            return static_cast<int>(i);
        bytes += width;
        i += units;
        if (bytes == byteOffset)
            return static_cast<int>(i);
    }
    return static_cast<int>(text.size());
}

int byteOffsetFromUtf16Offset(const QString& text, int utf16Offset)
{
    if (utf16Offset <= 0)
        return 0;
    // An offset that lands between the two halves of a pair still counts the whole character: for
    // "😀", offset 1 gives 4.
    const qsizetype end = std::min<qsizetype>(utf16Offset, text.size());
    int bytes = 0;
    qsizetype i = 0;
    while (i < end) {
        char32_t cp = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        bytes += utf8Width(cp);
        i += units;
    }
    return bytes;
}

bool TextEquals(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int Asc(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // toUcs4 joins a surrogate pair, so a first character outside the BMP gives its full code
    // point.
    return static_cast<int>(text.toUcs4().front());
}

QString Uppercase(const QString& text)
{
    return text.toUpper();
}

QString Lowercase(const QString& text)
{
    return text.toLower();
}

}  // namespace platform
