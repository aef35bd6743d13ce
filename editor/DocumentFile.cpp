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
#include <cerrno>
#include <cstring>
#include <new>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
// ICU's name; Qt reaches it by name only when built with ICU, as Debian's Qt is. Without it the
// detection goes on to Latin-1, which still gives the file back byte for byte.
const char* const kShiftJisName = "Shift_JIS";

std::optional<QString> decodeStrictly(QStringDecoder& decoder, const QByteArray& bytes)
{
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The line breaks a document can hold, numbered as DocumentFormat::lineBreaks keeps them. The last
// three come from UTF-8 text: the text area breaks the line at each of them (U+2029, and the two
// characters its documents use to mark frames), so they are kept as breaks to be written back.
enum BreakKind : char { Lf, Cr, CrLf, ParagraphSeparator, FrameStart, FrameEnd };
const QByteArrayView kBreakBytes[] = {"\n", "\r", "\r\n", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"};
const QChar kUnicodeBreaks[] = {QChar(QChar::ParagraphSeparator), QChar(0xfdd0), QChar(0xfdd1)};

bool holdsUnicodeBreaks(const QByteArray& utf8)
{
    return std::any_of(std::begin(kBreakBytes) + ParagraphSeparator, std::end(kBreakBytes),
                       [&utf8](QByteArrayView breakBytes) { return utf8.contains(breakBytes); });
}

// The line breaks of a file: the one its lines use most ("\n" when it has none), and, when they do
// not all end alike, each line's own.
struct LineBreaks {
    QByteArray mostUsed = "\n";
    std::shared_ptr<const QByteArray> eachLine;
};

LineBreaks scanLineBreaks(const QByteArray& bytes, bool utf8)
{
    const bool unicodeBreaks = utf8 && holdsUnicodeBreaks(bytes);
    if (!bytes.contains('\r') && !unicodeBreaks)
        return {};  // "\n" alone, or no break at all
    QByteArray kinds;
    qsizetype counts[std::size(kBreakBytes)] = {};  // of each kind
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const auto at = [&p, end](QByteArrayView breakBytes) {
        return QByteArrayView(p, std::min<qsizetype>(end - p, breakBytes.size())) == breakBytes;
    };
    while (p != end) {
        BreakKind kind;
        if (*p == '\n')
            kind = Lf;
        else if (*p == '\r')
            kind = at(kBreakBytes[CrLf]) ? CrLf : Cr;
        else if (unicodeBreaks && at(kBreakBytes[ParagraphSeparator]))
            kind = ParagraphSeparator;
        else if (unicodeBreaks && at(kBreakBytes[FrameStart]))
            kind = FrameStart;
        else if (unicodeBreaks && at(kBreakBytes[FrameEnd]))
            kind = FrameEnd;
        else {
            ++p;
            continue;
        }
        kinds += static_cast<char>(kind);
        ++counts[kind];
        p += kBreakBytes[kind].size();
    }
    // Lines the text gains end as most of the file's lines do, with one of the ordinary breaks.
    BreakKind usual = Lf;
    if (counts[CrLf] > counts[Lf] && counts[CrLf] >= counts[Cr])
        usual = CrLf;
    else if (counts[Cr] > counts[Lf] && counts[Cr] > counts[CrLf])
        usual = Cr;
    LineBreaks out;
    out.mostUsed = kBreakBytes[usual].toByteArray();
    if (kinds.count(static_cast<char>(usual)) != kinds.size())
        out.eachLine = std::make_shared<const QByteArray>(std::move(kinds));
    return out;
}

// The bytes with each "\n" turned into the break the format gives that line.
QByteArray withLineBreaks(QByteArray bytes, const DocumentFormat& format)
{
    const std::shared_ptr<const QByteArray>& kinds = format.lineBreaks;
    if (!kinds || bytes.count('\n') != kinds->size()) {
        if (format.lineBreak != "\n")
            bytes.replace("\n", format.lineBreak);
        return bytes;
    }
    QByteArray out;
    out.reserve(bytes.size() + 2 * kinds->size());
    qsizetype from = 0;
    for (const char kind : *kinds) {
        const qsizetype at = bytes.indexOf('\n', from);
        out.append(bytes.constData() + from, at - from);
        out += kBreakBytes[static_cast<unsigned char>(kind)];
        from = at + 1;
    }
    out.append(bytes.constData() + from, bytes.size() - from);
    return out;
}

// Every line break ("\r\n", "\r" or "\n") as "\n". The editor holds its lines this way; in all three
// encodings the two bytes stand for themselves and never occur inside a character.
template <class Text>
Text withLineFeeds(Text text)
{
    if (text.contains('\r')) {
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
    }
    return text;
}

// The text as the text area holds it, every break a "\n".
QString textWithLineFeeds(const QString& text)
{
    QString out = withLineFeeds(text);
    for (const QChar breakChar : kUnicodeBreaks)
        out.replace(breakChar, QLatin1Char('\n'));
    return out;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    return withLineFeeds(bytes).split('\n');
}

// The byte forms of the lines of a Shift_JIS text that encoding would not give back byte for byte:
// for each such line's text, the bytes of every line with that text, in the order they came.
std::shared_ptr<const VerbatimLines> linesThatDoNotRoundTrip(const QString& text, const QByteArray& bytes)
{
    const QList<QByteArray> byteLines = splitLines(bytes);
    const QStringList textLines = text.split(QLatin1Char('\n'));
    if (byteLines.size() != textLines.size())
        return nullptr;
    QSet<QString> differing;
    QStringEncoder encoder(kShiftJisName);  // Shift_JIS keeps no state from one line to the next
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (encoder.encode(textLines.at(i)) != byteLines.at(i))
            differing.insert(textLines.at(i));
    }
    auto verbatim = std::make_shared<VerbatimLines>();
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (differing.contains(textLines.at(i)))
            (*verbatim)[textLines.at(i)].append(byteLines.at(i));
    }
    return verbatim;
}

// The detector's name for the bytes' character set, in capitals; empty when it cannot tell.
QByteArray detectedCharset(const QByteArray& bytes)
{
    // The start of a file tells its character set as well as the whole would, at a fraction of
    // the time.
    constexpr qsizetype kSample = 1024 * 1024;
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                           uchardet_delete);
    if (!detector)
        return {};
    if (uchardet_handle_data(detector.get(), bytes.constData(), std::min(bytes.size(), kSample)) != 0)
        return {};
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

// Whether bytes that decode cleanly as Shift_JIS are Shift_JIS rather than single-byte text:
// "résumés" in Latin-1 decodes cleanly as well.
bool readsAsShiftJis(const QByteArray& bytes)
{
    if (detectedCharset(bytes) == "SHIFT_JIS")
        return true;
    // The detector needs more than a few words: a short Japanese note it takes for Windows-1252,
    // or it gives no answer. Such bytes still tell: nearly every Japanese character in Shift_JIS
    // starts with a byte from 0x81 to 0x9F, and the bytes from 0x80 to 0x9F are control characters
    // in Latin-1, which no Latin-1 text holds.
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte <= 0x9f;
    });
}

std::optional<QByteArray> encodeLatin1(const QString& text)
{
    const bool fits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    if (!fits)
        return std::nullopt;
    return text.toLatin1();
}

std::optional<QByteArray> encodeShiftJis(const QString& text, const DocumentFormat& format)
{
    QStringEncoder encoder(kShiftJisName);
    if (!encoder.isValid())
        return std::nullopt;
    if (!format.verbatimLines || format.verbatimLines->isEmpty()) {
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError())
            return std::nullopt;
        return bytes;
    }
    // Line by line, so that the lines kept verbatim come back as they were read: the n-th line with
    // a kept text takes the n-th form that text had, a line beyond those the encoder's form.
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
        bytes += encoder.encode(line);
        if (encoder.hasError())
            return std::nullopt;
    }
    return bytes;
}

}  // namespace

QString DocumentFormat::encodingName() const
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::ShiftJis:
        return QStringLiteral("Shift_JIS");
    case Encoding::Latin1:
        return QStringLiteral("Latin-1");
    }
    return {};
}

DecodedDocument DocumentFile::decode(const QByteArray& bytes)
{
    DecodedDocument out;
    const auto takeLineBreaks = [&out, &bytes](bool utf8) {
        LineBreaks breaks = scanLineBreaks(bytes, utf8);
        out.format.lineBreak = breaks.mostUsed;
        out.format.lineBreaks = std::move(breaks.eachLine);
    };

    const bool bom = bytes.startsWith(kUtf8Bom);
    const QByteArray body = bom ? bytes.mid(kUtf8Bom.size()) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (auto text = decodeStrictly(utf8, body)) {
        out.text = textWithLineFeeds(*text);
        out.format.byteOrderMark = bom;
        takeLineBreaks(true);
        return out;
    }

    takeLineBreaks(false);
    QStringDecoder shiftJis(kShiftJisName, QStringConverter::Flag::Stateless);
    if (auto text = decodeStrictly(shiftJis, bytes); text && readsAsShiftJis(bytes)) {
        out.text = withLineFeeds(*text);
        out.format.encoding = DocumentFormat::Encoding::ShiftJis;
        QStringEncoder encoder(kShiftJisName);
        if (encoder.encode(*text) != bytes)
            out.format.verbatimLines = linesThatDoNotRoundTrip(out.text, bytes);
        return out;
    }

    out.text = withLineFeeds(QString::fromLatin1(bytes));
    out.format.encoding = DocumentFormat::Encoding::Latin1;
    return out;
}

std::optional<QByteArray> DocumentFile::encode(const QString& text, const DocumentFormat& format)
{
    std::optional<QByteArray> bytes;
    switch (format.encoding) {
    case DocumentFormat::Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case DocumentFormat::Encoding::Latin1:
        bytes = encodeLatin1(text);
        break;
    case DocumentFormat::Encoding::ShiftJis:
        bytes = encodeShiftJis(text, format);
        break;
    }
    if (!bytes)
        return std::nullopt;
    // "\n" is one byte that stands for itself in all three encodings, so the breaks go in last.
    *bytes = withLineBreaks(std::move(*bytes), format);
    if (format.byteOrderMark && format.encoding == DocumentFormat::Encoding::Utf8)
        bytes->prepend(kUtf8Bom);
    return bytes;
}

EncodedDocument DocumentFile::encodeForSaving(const QString& text, const DocumentFormat& format)
{
    EncodedDocument out;
    if (auto bytes = encode(text, format)) {
        out.bytes = std::move(*bytes);
        out.format = format;
        return out;
    }
    out.format.lineBreak = format.lineBreak;
    out.format.lineBreaks = format.lineBreaks;
    out.bytes = *encode(text, out.format);
    out.fellBackToUtf8 = true;
    return out;
}

namespace {

QString megabytes(qint64 bytes)
{
    // Rounded up, so that a file just above the limit never reads as the limit itself.
    const qint64 tenths = (bytes * 10 + 1024 * 1024 - 1) / (1024 * 1024);
    return QStringLiteral("%1.%2 MB").arg(tenths / 10).arg(tenths % 10);
}

// Why a file of this kind is not read; empty for a regular file.
QString refusalFor(const struct stat& info)
{
    if (S_ISREG(info.st_mode)) {
        if (info.st_size > DocumentFile::maximumSize)
            return QStringLiteral("ファイルが大きすぎます（%1）。開けるのは %2 MB までです。")
                .arg(megabytes(info.st_size))
                .arg(DocumentFile::maximumSize / (1024 * 1024));
        return {};
    }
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
