#include "editor/DocumentFile.h"

#include "editor/TextCodecs.h"
#include "editor/VerbatimLines.h"
#include "platform/LineBreaks.h"

#include <QFile>
#include <QSaveFile>

#include <uchardet/uchardet.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

using namespace textcodecs;

QByteArray detectorName(Encoding encoding)
{
    return QByteArray(japaneseName(encoding)).toUpper();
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
    platform::SplitLines lines = platform::splitLineBreaks(std::move(text));
    out.text = std::move(lines.text);
    out.lineBreaks = std::move(lines.breaks);
    out.format.encoding = encoding;
    out.format.byteOrderMark = byteOrderMark;
    out.format.lineBreak = lines.usualBreak;
    if (same)
        return out;
    if (!japaneseName(encoding))
        return std::nullopt;
    out.format.verbatimLines = verbatimlines::of(out.text, body, encoding);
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
    const platform::LineBreakForms<QString> breaks = platform::lineBreakTexts(format.lineBreak);
    std::optional<QByteArray> bytes;
    if (isUtf16Or32(format.encoding)) {
        bytes = encoder(*platform::withLineBreaks(text, lineBreaks, breaks));
    } else {
        // "\n" is one byte here that stands for itself, so the breaks go into the bytes: a pass over
        // the text's bytes rather than over its characters.
        if (format.verbatimLines && !format.verbatimLines->isEmpty())
            bytes = verbatimlines::encode(text, *format.verbatimLines, encoder);
        else
            bytes = encoder(text);
        // Each by an encoder of its own: a failed one leaves its encoder failing.
        platform::LineBreakForms<QByteArray> breakBytes;
        for (std::size_t kind = 0; kind < breaks.size(); ++kind)
            breakBytes[kind] = Encoder(format.encoding)(*breaks[kind]);
        if (bytes)
            bytes = platform::withLineBreaks(std::move(*bytes), lineBreaks, breakBytes);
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
