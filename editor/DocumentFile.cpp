#include "editor/DocumentFile.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <uchardet/uchardet.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

using Encoding = DocumentFormat::Encoding;

// ---------------------------------------------------------------------------------------------
// Encodings

// The byte-order marks, UTF-32's before UTF-16's: "FF FE 00 00" starts with "FF FE".
const struct {
    Encoding encoding;
    QByteArrayView mark;
} kByteOrderMarks[] = {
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
// Debian's Qt is; the detector names them the same way, in capitals. Without ICU such a document
// reads as Windows-1252, which still gives it back byte for byte.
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

QByteArray detectorName(Encoding encoding)
{
    return QByteArray(japaneseName(encoding)).toUpper();
}

bool isUtf16Or32(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE || encoding == Encoding::Utf32LE
        || encoding == Encoding::Utf32BE;
}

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

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(kWindows1252[c.unicode() - 0x80]);
    }
    return text;
}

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

// The text the bytes stand for in the encoding; nothing when they are not valid in it.
std::optional<QString> decodeStrictly(Encoding encoding, QByteArrayView bytes)
{
    if (encoding == Encoding::Windows1252)
        return decodeWindows1252(bytes);
    // A byte-order mark is taken off before, so that one that follows it stays in the text.
    const QStringConverter::Flags flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder = japaneseName(encoding) ? QStringDecoder(japaneseName(encoding), flags)
                                                    : QStringDecoder(unicodeEncoding(encoding), flags);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Writes text in one encoding, piece by piece; nothing for a piece with a character the encoding
// cannot write.
class Encoder {
public:
    explicit Encoder(Encoding encoding)
        : m_encoding(encoding)
        , m_encoder(qtEncoder(encoding))
    {
    }

    std::optional<QByteArray> operator()(QStringView text)
    {
        if (m_encoding == Encoding::Utf8)
            return text.toUtf8();
        if (m_encoding == Encoding::Windows1252)
            return encodeWindows1252(text);
        if (!m_encoder.isValid())
            return std::nullopt;
        QByteArray bytes = m_encoder.encode(text);
        if (m_encoding == Encoding::Iso2022Jp) {
            // Qt leaves the converter open between pieces, so the escape back to ASCII that ends
            // the piece would never come: a NUL encoded after it brings it, and its byte goes.
            const QChar nul(0);
            bytes += m_encoder.encode(QStringView(&nul, 1));
            bytes.chop(1);
        }
        if (m_encoder.hasError())
            return std::nullopt;
        return bytes;
    }

private:
    // Made in place: a QStringEncoder moved after it was made loses the ICU converter's error state.
    static QStringEncoder qtEncoder(Encoding encoding)
    {
        if (japaneseName(encoding))
            return QStringEncoder(japaneseName(encoding));
        if (encoding != Encoding::Utf8 && encoding != Encoding::Windows1252)
            return QStringEncoder(unicodeEncoding(encoding));
        return QStringEncoder();
    }

    Encoding m_encoding;
    QStringEncoder m_encoder;
};

// ---------------------------------------------------------------------------------------------
// Line breaks

// The line breaks a document can hold, as DecodedDocument::lineBreaks numbers them; 0 is a line
// the text gained, which ends with the document's usual break. The last three the text area breaks
// lines at as well (U+2029, and the two characters its documents use to mark frames), so they are
// kept as breaks to be written back.
enum BreakKind : char { Usual, Lf, Cr, CrLf, ParagraphSeparator, FrameStart, FrameEnd };
const QStringView kBreakTexts[] = {u"", u"\n", u"\r", u"\r\n", u"\u2029", u"\uFDD0", u"\uFDD1"};

// A text with every break as "\n", and what each break was.
struct Lines {
    QString text;
    QByteArray usualBreak = "\n";  // the one most lines end with, among "\n", "\r\n" and "\r"
    QByteArray breaks;  // the kind of each "\n" of the text, when they are not all the usual one
};

Lines splitLineBreaks(QString text)
{
    Lines out;
    const bool unicodeBreaks =
        std::any_of(std::begin(kBreakTexts) + ParagraphSeparator, std::end(kBreakTexts),
                    [&text](QStringView breakText) { return text.contains(breakText.front()); });
    if (!text.contains(QLatin1Char('\r')) && !unicodeBreaks) {
        out.text = std::move(text);  // "\n" alone, or no break at all
        return out;
    }
    QByteArray kinds;
    qsizetype counts[std::size(kBreakTexts)] = {};
    QString lines(text.size(), Qt::Uninitialized);
    QChar* to = lines.data();
    for (const QChar* p = text.constBegin(); p != text.constEnd();) {
        BreakKind kind;
        switch (p->unicode()) {
        case u'\n':
            kind = Lf;
            break;
        case u'\r':
            kind = p + 1 != text.constEnd() && p[1] == QLatin1Char('\n') ? CrLf : Cr;
            break;
        case QChar::ParagraphSeparator:
            kind = ParagraphSeparator;
            break;
        case 0xfdd0:
            kind = FrameStart;
            break;
        case 0xfdd1:
            kind = FrameEnd;
            break;
        default:
            *to++ = *p++;
            continue;
        }
        *to++ = QLatin1Char('\n');
        kinds += static_cast<char>(kind);
        ++counts[kind];
        p += kBreakTexts[kind].size();
    }
    lines.truncate(to - lines.constData());
    out.text = std::move(lines);
    // Lines the text gains end as most of the file's lines do, with one of the ordinary breaks.
    BreakKind usual = Lf;
    if (counts[CrLf] > counts[Lf] && counts[CrLf] >= counts[Cr])
        usual = CrLf;
    else if (counts[Cr] > counts[Lf] && counts[Cr] > counts[CrLf])
        usual = Cr;
    out.usualBreak = kBreakTexts[usual].toLatin1();
    if (kinds.count(static_cast<char>(usual)) != kinds.size())
        out.breaks = std::move(kinds);
    return out;
}

// Each kind of break as the text or the bytes of an encoding hold it; none for a kind the encoding
// cannot write.
template <class Text>
using BreakForms = std::array<std::optional<Text>, std::size(kBreakTexts)>;

// The breaks as text, Usual being the document's usual one.
BreakForms<QString> breakTexts(const QByteArray& usual)
{
    BreakForms<QString> out;
    for (std::size_t kind = 0; kind < out.size(); ++kind)
        out[kind] = kind == Usual ? QString::fromLatin1(usual) : kBreakTexts[kind].toString();
    return out;
}

// The text or its bytes (in an encoding where "\n" is one byte that stands for itself) with each
// "\n" made into the break its mark names, or the usual break where no marks fit; nothing when a mark
// names a break the encoding cannot write.
template <class Text>
std::optional<Text> withLineBreaks(Text text, const QByteArray& breaks, const BreakForms<Text>& forms)
{
    const auto form = [&forms](char kind) -> const std::optional<Text>& {
        const auto k = static_cast<unsigned char>(kind);
        return forms[k < forms.size() ? k : std::size_t(Usual)];
    };
    if (breaks.isEmpty() || text.count('\n') != breaks.size()) {
        if (*forms[Usual] != Text("\n"))
            text.replace('\n', *forms[Usual]);
        return text;
    }
    Text out;
    out.reserve(text.size() + 2 * breaks.size());
    qsizetype from = 0;
    for (const char kind : breaks) {
        if (!form(kind))
            return std::nullopt;
        const qsizetype at = text.indexOf('\n', from);
        out.append(text.constData() + from, at - from);
        out += *form(kind);
        from = at + 1;
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

// Every line break ("\r\n", "\r" or "\n") of a Japanese-encoded file as "\n": in these encodings the
// two bytes stand for themselves and never occur inside a character.
QByteArray withLineFeeds(QByteArray bytes)
{
    if (bytes.contains('\r')) {
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Lines kept as they were read

// The byte forms of the lines of a Japanese-encoded text that encoding would not give back byte for
// byte: for each such line's text, the bytes of every line with that text, in the order they came.
std::shared_ptr<const VerbatimLines> linesThatDoNotRoundTrip(const QString& text, QByteArrayView bytes,
                                                             Encoding encoding)
{
    Encoder encoder(encoding);  // the Japanese encodings keep no state from one line to the next
    const QList<QByteArray> byteLines = withLineFeeds(bytes.toByteArray()).split('\n');
    const QStringList textLines = text.split(QLatin1Char('\n'));
    if (byteLines.size() != textLines.size())
        return nullptr;
    QSet<QString> differing;
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (encoder(textLines.at(i)) != byteLines.at(i))
            differing.insert(textLines.at(i));
    }
    auto verbatim = std::make_shared<VerbatimLines>();
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (differing.contains(textLines.at(i)))
            (*verbatim)[textLines.at(i)].append(byteLines.at(i));
    }
    return verbatim;
}

// Line by line, so that the lines kept verbatim come back as they were read: the n-th line with a
// kept text takes the n-th form that text had, a line beyond those the encoder's form.
std::optional<QByteArray> encodeLineByLine(const QString& text, const DocumentFormat& format, Encoder& encoder)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    QHash<QString, qsizetype> used;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            bytes += '\n';
        const QString& line = lines.at(i);
        const auto kept = format.verbatimLines->constFind(line);
        if (kept != format.verbatimLines->constEnd() && used[line] < kept->size()) {
            bytes += kept->at(used[line]++);
            continue;
        }
        const auto encoded = encoder(line);
        if (!encoded)
            return std::nullopt;
        bytes += *encoded;
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Choosing the encoding

// The start of a file tells its character set as well as the whole would, at a fraction of the time.
constexpr qsizetype kSample = 1024 * 1024;

// The detector's name for the bytes' character set, in capitals; empty when it cannot tell.
QByteArray detectedCharset(const QByteArray& bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                           uchardet_delete);
    if (!detector)
        return {};
    if (uchardet_handle_data(detector.get(), bytes.constData(), std::min(bytes.size(), kSample)) != 0)
        return {};
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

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

// Whether a text read in a Japanese encoding reads as Japanese. The detector cannot judge a few
// words (it takes 日本語 in Shift_JIS for Windows-1252), and Western text that happens to decode
// cleanly gives itself away: each accented letter or curly quote takes the letter after it into
// one Japanese character, so the text breaks up into runs of a kanji or two that run on into a
// Latin letter or end a word on their own ("L帝l钁e pr馭駻馥", "Don稚 worry"), single half-width
// kana ("ｫ Bonjour ｻ", "ﾇa va") and control characters. Japanese runs hold kana, or stand apart
// from Latin letters, or follow one as a word of their own ("CPU使用率").
bool readsAsJapanese(QStringView text)
{
    text = text.first(std::min(text.size(), kSample));
    const auto isLatinLetter = [&text](qsizetype i) {
        return i >= 0 && i < text.size() && text[i].unicode() < 0x80 && text[i].isLetter();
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
        const bool wedged = !kana && (isLatinLetter(end) || (single && isLatinLetter(start - 1)));
        if (foreign || wedged || (halfWidthOnly && single))
            ++suspect;
        ++runs;
        start = end;
    }
    return runs > 0 && 2 * suspect < runs;
}

// The document the bytes make in the encoding, when its text gives the same bytes back.
std::optional<DecodedDocument> exactDocument(Encoding encoding, QByteArrayView body, QString text, bool byteOrderMark)
{
    // UTF-8 (valid) and Windows-1252 give every text back as it was read; the others are checked.
    const bool same =
        encoding == Encoding::Utf8 || encoding == Encoding::Windows1252 || Encoder(encoding)(text) == body;
    DecodedDocument out;
    Lines lines = splitLineBreaks(std::move(text));
    out.text = std::move(lines.text);
    out.lineBreaks = std::move(lines.breaks);
    out.format.encoding = encoding;
    out.format.byteOrderMark = byteOrderMark;
    out.format.lineBreak = lines.usualBreak;
    if (same)
        return out;
    if (!japaneseName(encoding))
        return std::nullopt;
    out.format.verbatimLines = linesThatDoNotRoundTrip(out.text, body, encoding);
    if (!out.format.verbatimLines || DocumentFile::encode(out.text, out.lineBreaks, out.format) != body)
        return std::nullopt;
    return out;
}

// The start of the bytes, up to a line break (which no character of the Japanese encodings holds),
// decoded; the whole when it is small.
std::optional<QString> decodeStart(Encoding encoding, const QByteArray& bytes)
{
    const qsizetype end = bytes.size() > kSample ? bytes.lastIndexOf('\n', kSample) : -1;
    return decodeStrictly(encoding, end > 0 ? QByteArrayView(bytes).first(end + 1) : QByteArrayView(bytes));
}

// The document in a Japanese encoding, when the bytes decode cleanly, give themselves back, and the
// text passes the test (when one is given).
std::optional<DecodedDocument> documentIn(Encoding encoding, const QByteArray& bytes,
                                          bool (*plausible)(QStringView) = nullptr)
{
    // The start first: most files that are not in the encoding fail in it, and a test of the text
    // reads no further.
    const std::optional<QString> start = decodeStart(encoding, bytes);
    if (!start || (plausible && !plausible(*start)))
        return std::nullopt;
    std::optional<QString> text = decodeStrictly(encoding, bytes);
    if (!text)
        return std::nullopt;
    return exactDocument(encoding, bytes, std::move(*text), false);
}

}  // namespace

QString DocumentFormat::encodingName() const
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case Encoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case Encoding::ShiftJis:
    case Encoding::EucJp:
    case Encoding::Iso2022Jp:
        return QString::fromLatin1(japaneseName(encoding));
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

DecodedDocument DocumentFile::decode(const QByteArray& bytes)
{
    for (const auto& [encoding, mark] : kByteOrderMarks) {
        if (!bytes.startsWith(mark))
            continue;
        const QByteArrayView body = QByteArrayView(bytes).sliced(mark.size());
        if (std::optional<QString> text = decodeStrictly(encoding, body)) {
            if (auto document = exactDocument(encoding, body, std::move(*text), true))
                return std::move(*document);
        }
    }
    if (std::optional<QString> text = decodeStrictly(Encoding::Utf8, bytes)) {
        // ISO-2022-JP is 7-bit, and so valid UTF-8 as well: its escapes give it away.
        if (bytes.contains('\x1b') && detectedCharset(bytes) == detectorName(Encoding::Iso2022Jp)) {
            if (auto document = documentIn(Encoding::Iso2022Jp, bytes))
                return std::move(*document);
        }
        return std::move(*exactDocument(Encoding::Utf8, bytes, std::move(*text), false));
    }
    // The detector takes a tenth of a second for a megabyte: it is asked only about bytes that could
    // be in the encoding it would name.
    std::optional<QByteArray> detected;
    for (const Encoding encoding : {Encoding::EucJp, Encoding::ShiftJis}) {
        if (!decodeStart(encoding, bytes))
            continue;
        if (!detected)
            detected = detectedCharset(bytes);
        if (*detected == detectorName(encoding)) {
            if (auto document = documentIn(encoding, bytes))
                return std::move(*document);
        }
    }
    // EUC-JP first: its bytes often decode cleanly as Shift_JIS too, as half-width kana.
    for (const Encoding encoding : {Encoding::EucJp, Encoding::ShiftJis}) {
        if (auto document = documentIn(encoding, bytes, readsAsJapanese))
            return std::move(*document);
    }
    return std::move(*exactDocument(Encoding::Windows1252, bytes, decodeWindows1252(bytes), false));
}

std::optional<QByteArray> DocumentFile::encode(const QString& text, const QByteArray& lineBreaks,
                                               const DocumentFormat& format)
{
    Encoder encoder(format.encoding);
    const BreakForms<QString> breaks = breakTexts(format.lineBreak);
    std::optional<QByteArray> bytes;
    if (isUtf16Or32(format.encoding)) {
        bytes = encoder(*withLineBreaks(text, lineBreaks, breaks));
    } else {
        // "\n" is one byte here that stands for itself, so the breaks go into the bytes: a pass over
        // the text's bytes rather than over its characters.
        if (format.verbatimLines && !format.verbatimLines->isEmpty())
            bytes = encodeLineByLine(text, format, encoder);
        else
            bytes = encoder(text);
        // Each by an encoder of its own: a failed one leaves its encoder failing.
        BreakForms<QByteArray> breakBytes;
        for (std::size_t kind = 0; kind < breaks.size(); ++kind)
            breakBytes[kind] = Encoder(format.encoding)(*breaks[kind]);
        if (bytes)
            bytes = withLineBreaks(std::move(*bytes), lineBreaks, breakBytes);
    }
    if (bytes && format.byteOrderMark)
        bytes->prepend(byteOrderMarkOf(format.encoding));
    return bytes;
}

EncodedDocument DocumentFile::encodeForSaving(const QString& text, const QByteArray& lineBreaks,
                                              const DocumentFormat& format)
{
    EncodedDocument out;
    if (auto bytes = encode(text, lineBreaks, format)) {
        out.bytes = std::move(*bytes);
        out.format = format;
        return out;
    }
    out.format.lineBreak = format.lineBreak;
    out.bytes = *encode(text, lineBreaks, out.format);
    out.fellBackToUtf8 = true;
    return out;
}

namespace {

QString megabytes(qint64 bytes)
{
    // In tenths, rounded up, so that a file just above the limit never reads as the limit itself;
    // the whole megabytes and the rest apart, so that no size the system can give overflows.
    constexpr qint64 kMegabyte = 1024 * 1024;
    const qint64 tenths = bytes / kMegabyte * 10 + (bytes % kMegabyte * 10 + kMegabyte - 1) / kMegabyte;
    return QStringLiteral("%1.%2 MB").arg(tenths / 10).arg(tenths % 10);
}

// Why a file of this kind is not read; empty for a regular file.
QString refusalFor(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return DocumentFile::sizeRefusal(info.st_size);
    QString kind = QStringLiteral("特殊なファイル");
    if (S_ISDIR(info.st_mode))
        kind = QStringLiteral("フォルダー");
    else if (S_ISFIFO(info.st_mode))
        kind = QStringLiteral("名前付きパイプ");
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        kind = QStringLiteral("デバイス");
    else if (S_ISSOCK(info.st_mode))
        kind = QStringLiteral("ソケット");
    return QStringLiteral("通常のファイルではありません（%1）。").arg(kind);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

DocumentFile::ReadResult DocumentFile::read(const QString& path)
{
    ReadResult result;
    const QByteArray name = QFile::encodeName(path);
    // The kind is checked before the file is opened: opening a pipe waits for a writer, and opening
    // some devices acts on them.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        result.error = systemError();
        return result;
    }
    if (result.error = refusalFor(info); !result.error.isEmpty())
        return result;
    // Not blocking, and checked again once open, in case the path was replaced in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = systemError();
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = file.errorString();
        return result;
    }
    if (::fstat(fd, &info) != 0) {
        result.error = systemError();
        return result;
    }
    if (result.error = refusalFor(info); !result.error.isEmpty())
        return result;
    try {
        // Read to the end rather than to the size the folder gave: that can be 0 (files of the
        // kernel), or the file can grow meanwhile. One byte beyond the limit shows a file too large.
        QByteArray bytes(std::min<qint64>(info.st_size, maximumSize) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        for (;;) {
            const qint64 n = file.read(bytes.data() + filled, bytes.size() - filled);
            if (n < 0) {
                result.error = file.errorString();
                return result;
            }
            if (n == 0)
                break;
            filled += n;
            if (filled > maximumSize) {
                info.st_size = filled;
                result.error = refusalFor(info);
                return result;
            }
            if (filled == bytes.size())
                bytes.resize(std::min<qint64>(2 * filled, maximumSize + 1));
        }
        bytes.truncate(filled);
        result.document = decode(bytes);
    } catch (const std::bad_alloc&) {
        result.error = QStringLiteral("メモリーが足りません。");
    }
    return result;
}

QString DocumentFile::sizeRefusal(qint64 size)
{
    if (size <= maximumSize)
        return {};
    return QStringLiteral("ファイルが大きすぎます（%1）。開けるのは %2 MB までです。")
        .arg(megabytes(size))
        .arg(maximumSize / (1024 * 1024));
}

QString DocumentFile::write(const QString& path, const QByteArray& bytes)
{
    // Unbuffered, so that every short write shows here: a buffered QSaveFile can commit a file cut
    // short (by a full disk or a size limit) and still report success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
