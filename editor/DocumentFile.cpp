#include "editor/DocumentFile.h"

#include "editor/EncodingDetector.h"
#include "editor/TextCodecs.h"
#include "editor/KeptLines.h"
#include "platform/LineBreaks.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

using namespace textcodecs;

// Whether the text written in the encoding gives the bytes back: piece by piece, looking at `stop`
// before each, and no further than the first piece that differs.
bool givesBack(Encoding encoding, QStringView text, QByteArrayView bytes, const platform::StopCheck& stop)
{
    Encoder encoder(encoding);
    // ISO-2022-JP goes whole: its encoder ends each piece back in ASCII, where the bytes need not.
    const qsizetype pieceLength = encoding == Encoding::Iso2022Jp ? text.size() : platform::kStopLookInterval / 2;
    qsizetype at = 0;
    for (qsizetype from = 0; from < text.size();) {
        stop();
        qsizetype to = std::min(from + pieceLength, text.size());
        if (to < text.size() && text[to].isLowSurrogate())
            ++to;  // a surrogate pair is written whole
        const std::optional<QByteArray> piece = encoder(text.sliced(from, to - from));
        if (!piece || piece->size() > bytes.size() - at || bytes.sliced(at, piece->size()) != QByteArrayView(*piece))
            return false;
        at += piece->size();
        from = to;
    }
    return at == bytes.size();
}

// The text in the format's encoding (see DocumentFile::encode); keptFromNowOn, when given, receives
// the lines to keep as these bytes hold them.
std::optional<QByteArray> encodeKeeping(const QString& text, const QByteArray& lineBreaks, const DocumentFormat& format,
                                        std::shared_ptr<const KeptLines>* keptFromNowOn,
                                        const platform::StopCheck& stop = {})
{
    Encoder encoder(format.encoding);
    const platform::LineBreakForms<QString> breaks = platform::lineBreakTexts(format.lineBreak);
    std::optional<QByteArray> bytes;
    if (isUtf16Or32(format.encoding)) {
        bytes = encoder(*platform::withLineBreaks(text, lineBreaks, breaks));
    } else {
        // "\n" is one byte here that stands for itself, so the breaks go into the bytes: a pass over
        // the text's bytes rather than over its characters.
        if (format.keptLines && !format.keptLines->isEmpty())
            bytes = keptlines::encode(text, *format.keptLines, format.encoding, encoder, keptFromNowOn, stop);
        else
            bytes = encoder(text);
        platform::LineBreakForms<QByteArray> breakBytes;
        for (std::size_t kind = 0; kind < breaks.size(); ++kind)
            breakBytes[kind] = encoder(*breaks[kind]);
        if (bytes)
            bytes = platform::withLineBreaks(std::move(*bytes), lineBreaks, breakBytes);
    }
    if (bytes && format.byteOrderMark)
        bytes->prepend(byteOrderMarkOf(format.encoding));
    return bytes;
}

// The document the bytes make in the encoding, when its text gives the same bytes back.
std::optional<DecodedDocument> exactDocument(EncodingReading&& reading, const platform::StopCheck& stop)
{
    const Encoding encoding = reading.encoding;
    // UTF-8 (valid) and Windows-1252 give every text back as it was read; the others are checked.
    const bool same = encoding == Encoding::Utf8 || encoding == Encoding::Windows1252
        || givesBack(encoding, reading.text, reading.body, stop);
    DecodedDocument out;
    platform::SplitLines lines = platform::splitLineBreaks(std::move(reading.text), stop);
    stop();
    out.text = std::move(lines.text);
    out.lineBreaks = std::move(lines.breaks);
    out.format.encoding = encoding;
    out.format.byteOrderMark = reading.byteOrderMark;
    out.format.lineBreak = lines.usualBreak;
    if (same)
        return out;
    if (!japaneseName(encoding))
        return std::nullopt;
    out.format.keptLines = keptlines::of(out.text, reading.body, encoding, stop);
    stop();
    if (!out.format.keptLines || encodeKeeping(out.text, out.lineBreaks, out.format, nullptr, stop) != reading.body)
        return std::nullopt;
    return out;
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

DecodedDocument DocumentFile::decode(const QByteArray& bytes, const platform::StopCheck& stop)
{
    std::optional<DecodedDocument> document;
    EncodingDetector::offer(
        bytes,
        [&document, &stop](EncodingReading&& reading) {
            document = exactDocument(std::move(reading), stop);
            return document.has_value();
        },
        stop);
    return std::move(*document);
}

std::optional<QByteArray> DocumentFile::encode(const QString& text, const QByteArray& lineBreaks,
                                               const DocumentFormat& format)
{
    return encodeKeeping(text, lineBreaks, format, nullptr);
}

EncodedDocument DocumentFile::encodeForSaving(const QString& text, const QByteArray& lineBreaks,
                                              const DocumentFormat& format)
{
    EncodedDocument out;
    std::shared_ptr<const KeptLines> keptFromNowOn = format.keptLines;
    if (auto bytes = encodeKeeping(text, lineBreaks, format, &keptFromNowOn)) {
        out.bytes = std::move(*bytes);
        out.format = format;
        out.format.keptLines = std::move(keptFromNowOn);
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

DocumentFile::ReadResult DocumentFile::read(const QString& path, const platform::StopCheck& stop)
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
            stop();
            const qint64 n = file.read(bytes.data() + filled, std::min(bytes.size() - filled, platform::kStopLookInterval));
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
        result.document = decode(bytes, stop);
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
