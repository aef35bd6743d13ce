#include "editor/TextCodecs.h"

#include <algorithm>
#include <iterator>

namespace textcodecs {

const ByteOrderMark kByteOrderMarks[5] = {
    {Encoding::Utf8, QByteArrayView("\xEF\xBB\xBF", 3)},   {Encoding::Utf32LE, QByteArrayView("\xFF\xFE\0\0", 4)},
    {Encoding::Utf32BE, QByteArrayView("\0\0\xFE\xFF", 4)}, {Encoding::Utf16LE, QByteArrayView("\xFF\xFE", 2)},
    {Encoding::Utf16BE, QByteArrayView("\xFE\xFF", 2)},
};

QByteArrayView byteOrderMarkOf(Encoding encoding)
{
    for (const auto& bom : kByteOrderMarks) {
        if (bom.encoding == encoding)
            return bom.mark;
    }
    return {};
}

// ICU's names for the Japanese encodings, which Qt reaches by name only when built with ICU, as
// Debian's Qt is. Without ICU such a document reads as Windows-1252, which still gives it back byte
// for byte.
const char* japaneseName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return "Shift_JIS";
    case Encoding::EucJp:
        return "EUC-JP";
    case Encoding::Iso2022Jp:
        return "ISO-2022-JP";
    default:
        return nullptr;
    }
}

bool isUtf16Or32(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE || encoding == Encoding::Utf32LE
        || encoding == Encoding::Utf32BE;
}

qsizetype characterLength(Encoding encoding, QByteArrayView bytes, qsizetype at)
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    qsizetype length = 1;
    if (encoding == Encoding::ShiftJis) {
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC))
            length = 2;
    } else if (encoding == Encoding::EucJp) {
        if (byte == 0x8F)
            length = 3;  // JIS X 0212
        else if (byte == 0x8E || (byte >= 0xA1 && byte <= 0xFE))
            length = 2;
    }
    return std::min(length, bytes.size() - at);
}

namespace {

QStringConverter::Encoding unicodeEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case Encoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case Encoding::Utf32LE:
        return QStringConverter::Utf32LE;
    case Encoding::Utf32BE:
        return QStringConverter::Utf32BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Windows-1252's characters for the bytes 0x80 to 0x9F. The five bytes it leaves undefined stand for
// themselves, as in Latin-1; every other byte is its Latin-1 character.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = static_cast<char>(u);
            continue;
        }
        const char16_t* const at = std::find(std::begin(kWindows1252), std::end(kWindows1252), u);
        if (at == std::end(kWindows1252))
            return std::nullopt;
        *out++ = static_cast<char>(0x80 + (at - std::begin(kWindows1252)));
    }
    return bytes;
}

QStringDecoder qtDecoder(Encoding encoding)
{
    // Stateless, so that a character cut short at the end of a piece counts as invalid; a byte-order
    // mark is taken off before, so that one that follows it stays in the text.
    const QStringConverter::Flags flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    if (japaneseName(encoding))
        return QStringDecoder(japaneseName(encoding), flags);
    return QStringDecoder(unicodeEncoding(encoding), flags);
}

QStringEncoder qtEncoder(Encoding encoding)
{
    if (japaneseName(encoding))
        return QStringEncoder(japaneseName(encoding));
    if (encoding != Encoding::Utf8 && encoding != Encoding::Windows1252)
        return QStringEncoder(unicodeEncoding(encoding));
    return QStringEncoder();
}

// Where a piece of the bytes that starts at `from`, a character's start, ends: about
// kStopLookInterval on, at the start of a character, so that the piece decodes on its own and a
// stop is looked for often. ISO-2022-JP goes whole: what its escapes switch to holds for the bytes
// that follow.
qsizetype pieceEnd(Encoding encoding, QByteArrayView bytes, qsizetype from)
{
    qsizetype end = from + platform::kStopLookInterval;  // a multiple of 4 on, as UTF-16 and -32 need
    if (end >= bytes.size() || encoding == Encoding::Iso2022Jp)
        return bytes.size();
    const auto byteAt = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    switch (encoding) {
    case Encoding::Utf8:
        // A byte 10xxxxxx goes on with the character before it.
        while (end < bytes.size() && (byteAt(end) & 0xC0) == 0x80)
            ++end;
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // A low surrogate ends the pair that its high one starts.
        const qsizetype high = encoding == Encoding::Utf16LE ? 1 : 0;
        if (end + 1 < bytes.size() && (byteAt(end + high) & 0xFC) == 0xDC)
            end += 2;
        break;
    }
    case Encoding::ShiftJis:
    case Encoding::EucJp:
        // A byte below 0x40 (a digit, a space, a line break) is a character of its own in both: none
        // of their characters of two or three bytes holds one. A piece without one (kanji and kana
        // alone) is walked character by character.
        for (qsizetype at = end; at > from; --at) {
            if (byteAt(at - 1) < 0x40)
                return at;
        }
        for (end = from; end < from + platform::kStopLookInterval;)
            end += characterLength(encoding, bytes, end);
        break;
    default:
        break;
    }
    return std::min(end, bytes.size());
}

}  // namespace

QString decodeWindows1252(QByteArrayView bytes, const platform::StopCheck& stop)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype from = 0; from < bytes.size(); from += platform::kStopLookInterval) {
        stop();
        const QByteArrayView piece = bytes.sliced(from, std::min(platform::kStopLookInterval, bytes.size() - from));
        QChar* out = text.data() + from;
        for (const char byte : piece) {
            const auto b = static_cast<unsigned char>(byte);
            *out++ = b >= 0x80 && b < 0xA0 ? QChar(kWindows1252[b - 0x80]) : QChar(b);
        }
    }
    return text;
}

StrictDecoder::StrictDecoder(Encoding encoding)
    : m_encoding(encoding)
    , m_decoder(qtDecoder(encoding))
{
}

QChar* StrictDecoder::appendTo(QChar* out, QByteArrayView bytes, const platform::StopCheck& stop)
{
    for (qsizetype from = 0; from < bytes.size() && !failed();) {
        stop();
        const qsizetype to = pieceEnd(m_encoding, bytes, from);
        out = m_decoder.appendToBuffer(out, bytes.sliced(from, to - from));
        from = to;
    }
    return out;
}

std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes, const platform::StopCheck& stop)
{
    if (encoding == Encoding::Windows1252)
        return decodeWindows1252(bytes, stop);
    StrictDecoder decoder(encoding);
    if (decoder.failed())
        return std::nullopt;
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    const QChar* const end = decoder.appendTo(text.data(), bytes, stop);
    if (decoder.failed())
        return std::nullopt;
    text.truncate(end - text.constData());
    return text;
}

Encoder::Encoder(Encoding encoding)
    : m_encoding(encoding)
    , m_encoder(qtEncoder(encoding))
{
}

std::optional<QByteArray> Encoder::operator()(QStringView text)
{
    if (m_encoding == Encoding::Utf8)
        return text.toUtf8();
    if (m_encoding == Encoding::Windows1252)
        return encodeWindows1252(text);
    if (!m_encoder.isValid())
        return std::nullopt;
    QByteArray bytes = m_encoder.encode(text);
    if (m_encoding == Encoding::Iso2022Jp) {
        // Qt leaves the converter open between pieces, so the escape back to ASCII that ends the
        // piece would never come: a NUL encoded after it brings it, and its byte goes.
        const QChar nul(0);
        bytes += m_encoder.encode(QStringView(&nul, 1));
        bytes.chop(1);
    }
    if (m_encoder.hasError())
        return std::nullopt;
    return bytes;
}

}  // namespace textcodecs
