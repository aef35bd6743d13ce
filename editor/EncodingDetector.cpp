#include "editor/EncodingDetector.h"

#include "editor/TextCodecs.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

using namespace textcodecs;

namespace {

// A megabyte of the lines that tell an encoding tells it as well as all of them would, at a
// fraction of the time.
constexpr qsizetype kSample = 1024 * 1024;

// ---------------------------------------------------------------------------------------------
// The lines that tell the encoding

enum class Telling {
    HighBytes,  // what EUC-JP, Shift_JIS and Windows-1252 differ in
    Escapes,  // what ISO-2022-JP switches its character sets with
};

// Where the next byte of the kind is, at or after `from`; -1 when there is none.
qsizetype nextTellingByte(QByteArrayView bytes, qsizetype from, Telling telling)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    if (telling == Telling::Escapes) {
        const void* at = std::memchr(begin + from, '\x1b', end - begin - from);
        return at ? static_cast<const char*>(at) - begin : -1;
    }
    // Eight bytes at a time: a log's megabytes of ASCII pass at the speed of memory.
    const char* p = begin + from;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return p - begin;
    }
    return -1;
}

// A stretch of whole lines of a document's bytes.
struct ByteRange {
    qsizetype from = 0;
    qsizetype to = 0;
};

// The lines that hold a byte of the kind, in the document's order, up to about kSample bytes (a
// line is taken whole however long it is); lines that follow each other make one range. No
// character of the encodings judged here holds "\n", so each range decodes on its own.
std::vector<ByteRange> tellingLines(QByteArrayView bytes, Telling telling)
{
    std::vector<ByteRange> lines;
    qsizetype taken = 0;
    for (qsizetype next = 0; taken < kSample && next < bytes.size();) {
        const qsizetype at = nextTellingByte(bytes, next, telling);
        if (at < 0)
            break;
        const auto lineStart = std::find(std::make_reverse_iterator(bytes.begin() + at),
                                         std::make_reverse_iterator(bytes.begin() + next), '\n');
        const qsizetype from = lineStart.base() - bytes.begin();
        const void* lineEnd = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
        const qsizetype to = lineEnd ? static_cast<const char*>(lineEnd) - bytes.data() + 1 : bytes.size();
        if (!lines.empty() && lines.back().to == from)
            lines.back().to = to;
        else
            lines.push_back({from, to});
        taken += to - from;
        next = to;
    }
    return lines;
}

// The character-set detector's name for the lines' character set, in capitals; empty when it
// cannot tell. It takes a tenth of a second for a megabyte.
QByteArray detectedCharset(QByteArrayView bytes, const std::vector<ByteRange>& lines)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                           uchardet_delete);
    if (!detector)
        return {};
    qsizetype fed = 0;
    for (const ByteRange& range : lines) {
        const qsizetype size = std::min(range.to - range.from, kSample - fed);
        if (size <= 0)
            break;
        if (uchardet_handle_data(detector.get(), bytes.data() + range.from, size) != 0)
            return {};
        fed += size;
    }
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

QByteArray detectorName(Encoding encoding)
{
    return QByteArray(japaneseName(encoding)).toUpper();
}

// ---------------------------------------------------------------------------------------------
// Whether a text reads as Japanese

// What a character of a text read in a Japanese encoding says of it.
enum class Script {
    Ascii,
    Kana,  // and the Japanese punctuation: what no Western text read this way turns into
    Kanji,
    HalfWidthKana,
    Foreign,  // control characters, the private use area, Greek and Cyrillic: seldom in Japanese
    Other,
};

Script scriptOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return Script::Ascii;
    if (u < 0xa0 || (u >= 0x370 && u < 0x530) || (u >= 0xe000 && u < 0xf900))
        return Script::Foreign;
    if (u >= 0x3000 && u < 0x3100)
        return Script::Kana;
    if ((u >= 0x3400 && u < 0x4dc0) || (u >= 0x4e00 && u < 0xa000) || (u >= 0xf900 && u < 0xfb00))
        return Script::Kanji;
    if (u >= 0xff61 && u < 0xffa0)
        return Script::HalfWidthKana;
    return Script::Other;
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether a text read in a Japanese encoding reads as Japanese. The detector cannot judge a few
// words (it takes 日本語 in Shift_JIS for Windows-1252), and Western text that happens to decode
// cleanly as Shift_JIS gives itself away: each accented letter or curly quote takes the byte after
// it into one Japanese character, so the text breaks up into runs of a kanji or two that run on into
// a Latin letter ("L帝l钁e"), single kanji that end a word whose last letter they took (the 稚 of
// "Don稚" is "’t"), single half-width kana ("ｫ Bonjour ｻ", "ﾇa va") and control characters. Japanese
// runs hold kana, or stand apart from Latin letters, or follow one as a word of their own
// ("CPU使用率", "iPhone版"). A text whose runs are as often suspect as not reads as Japanese: a
// Western text that decodes cleanly at all rarely has a run that is not suspect.
bool readsAsJapanese(QStringView text, Encoding encoding)
{
    text = text.first(std::min(text.size(), kSample));  // a telling line can be the whole document
    const auto isLatinLetter = [&text](qsizetype i) {
        return i >= 0 && i < text.size() && text[i].unicode() < 0x80 && isAsciiLetter(char(text[i].unicode()));
    };
    // A character of two bytes that ends in a Latin letter; EUC-JP's bytes are all above ASCII.
    std::optional<Encoder> shiftJis;
    const auto tookALetter = [&](QChar c) {
        if (encoding != Encoding::ShiftJis)
            return false;
        if (!shiftJis)
            shiftJis.emplace(Encoding::ShiftJis);
        const std::optional<QByteArray> bytes = (*shiftJis)(QStringView(&c, 1));
        return bytes && bytes->size() == 2 && isAsciiLetter(bytes->back());
    };
    qsizetype runs = 0;
    qsizetype suspect = 0;
    for (qsizetype start = 0; start < text.size();) {
        if (scriptOf(text[start]) == Script::Ascii) {
            ++start;
            continue;
        }
        bool kana = false;
        bool foreign = false;
        bool halfWidthOnly = true;
        qsizetype end = start;
        for (Script script; end < text.size() && (script = scriptOf(text[end])) != Script::Ascii; ++end) {
            kana = kana || script == Script::Kana;
            foreign = foreign || script == Script::Foreign;
            halfWidthOnly = halfWidthOnly && script == Script::HalfWidthKana;
        }
        const bool single = end - start == 1;
        const bool wedged =
            !kana && (isLatinLetter(end) || (single && isLatinLetter(start - 1) && tookALetter(text[start])));
        if (foreign || wedged || (halfWidthOnly && single))
            ++suspect;
        ++runs;
        start = end;
    }
    return runs > 0 && 2 * suspect <= runs;
}

// ---------------------------------------------------------------------------------------------
// The two-byte Japanese encodings

// The bytes read in EUC-JP or Shift_JIS: the telling lines first, where most bytes that are not in
// the encoding fail and which the Japanese test reads, then the whole from those lines and the rest.
class TwoByteReading {
public:
    TwoByteReading(Encoding encoding, QByteArrayView bytes, const std::vector<ByteRange>& lines)
        : m_encoding(encoding)
        , m_bytes(bytes)
        , m_lines(lines)
        , m_decoder(encoding)
    {
        qsizetype space = 0;
        for (const ByteRange& range : lines)
            space += m_decoder.requiredSpace(range.to - range.from);
        m_linesText.resize(space);
        QChar* out = m_linesText.data();
        for (const ByteRange& range : lines) {
            out = m_decoder.appendTo(out, bytes.sliced(range.from, range.to - range.from));
            m_lineEnds.push_back(out - m_linesText.constData());
        }
        m_linesText.truncate(out - m_linesText.constData());
    }

    Encoding encoding() const { return m_encoding; }
    bool linesDecode() const { return !m_decoder.failed(); }
    QStringView linesText() const { return m_linesText; }

    std::optional<QString> whole()
    {
        if (m_lines.size() == 1 && m_lines.front().from == 0 && m_lines.front().to == m_bytes.size())
            return m_linesText;
        const auto gaps = [this](const auto& each) {
            qsizetype from = 0;
            for (const ByteRange& range : m_lines) {
                each(m_bytes.sliced(from, range.from - from));
                from = range.to;
            }
            each(m_bytes.sliced(from));
        };
        qsizetype space = m_linesText.size();
        gaps([&](QByteArrayView gap) { space += m_decoder.requiredSpace(gap.size()); });
        QString text(space, Qt::Uninitialized);
        QChar* out = text.data();
        std::size_t line = 0;
        gaps([&](QByteArrayView gap) {
            out = m_decoder.appendTo(out, gap);
            if (line == m_lines.size())
                return;
            const qsizetype from = line == 0 ? 0 : m_lineEnds[line - 1];
            out = std::copy(m_linesText.constBegin() + from, m_linesText.constBegin() + m_lineEnds[line], out);
            ++line;
        });
        if (m_decoder.failed())
            return std::nullopt;
        text.truncate(out - text.constData());
        return text;
    }

private:
    Encoding m_encoding;
    QByteArrayView m_bytes;
    const std::vector<ByteRange>& m_lines;
    StrictDecoder m_decoder;
    QString m_linesText;
    std::vector<qsizetype> m_lineEnds;  // where each range's text ends in m_linesText
};

bool offerTwoByteJapanese(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept)
{
    const std::vector<ByteRange> lines = tellingLines(bytes, Telling::HighBytes);
    // EUC-JP first: its bytes often decode cleanly as Shift_JIS too, as half-width kana.
    TwoByteReading readings[] = {{Encoding::EucJp, bytes, lines}, {Encoding::ShiftJis, bytes, lines}};
    bool offered[std::size(readings)] = {};
    const auto offerWhole = [&](std::size_t i) {
        offered[i] = true;
        std::optional<QString> text = readings[i].whole();
        return text && accept({readings[i].encoding(), false, bytes, std::move(*text)});
    };
    // The detector is asked only about bytes that could be in the encoding it would name.
    std::optional<QByteArray> detected;
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        if (!readings[i].linesDecode())
            continue;
        if (!detected)
            detected = detectedCharset(bytes, lines);
        if (*detected == detectorName(readings[i].encoding()) && offerWhole(i))
            return true;
    }
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        if (!offered[i] && readings[i].linesDecode()
            && readsAsJapanese(readings[i].linesText(), readings[i].encoding()) && offerWhole(i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void EncodingDetector::offer(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept)
{
    for (const auto& [encoding, mark] : kByteOrderMarks) {
        if (!bytes.startsWith(mark))
            continue;
        const QByteArrayView body = QByteArrayView(bytes).sliced(mark.size());
        if (std::optional<QString> text = decodeStrictly(encoding, body)) {
            if (accept({encoding, true, body, std::move(*text)}))
                return;
        }
    }
    if (std::optional<QString> text = decodeStrictly(Encoding::Utf8, bytes)) {
        // ISO-2022-JP is 7-bit, and so valid UTF-8 as well: its escapes give it away.
        if (bytes.contains('\x1b')
            && detectedCharset(bytes, tellingLines(bytes, Telling::Escapes)) == detectorName(Encoding::Iso2022Jp)) {
            std::optional<QString> jis = decodeStrictly(Encoding::Iso2022Jp, bytes);
            if (jis && accept({Encoding::Iso2022Jp, false, bytes, std::move(*jis)}))
                return;
        }
        if (accept({Encoding::Utf8, false, bytes, std::move(*text)}))
            return;
    }
    if (offerTwoByteJapanese(bytes, accept))
        return;
    accept({Encoding::Windows1252, false, bytes, decodeWindows1252(bytes)});
}

EncodingReading EncodingDetector::likeliest(const QByteArray& bytes)
{
    EncodingReading first;
    offer(bytes, [&first](EncodingReading&& reading) {
        first = std::move(reading);
        return true;
    });
    return first;
}
