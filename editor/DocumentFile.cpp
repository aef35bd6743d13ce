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

// Whether the text written in the encoding gives the bytes back: piece by piece, and no further than
// the first piece that differs.
bool givesBack(Encoding encoding, QStringView text, QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    qsizetype at = 0;
    const bool same = Encoder(encoding, paced).write(text, [&bytes, &at](QStringView, QByteArray piece) {
        if (!bytes.sliced(at).startsWith(piece))
            return false;
        at += piece.size();
        return true;
    });
    return same && at == bytes.size();
}

// The text in the format's encoding (see DocumentFile::encode); keptFromNowOn, when given, receives
// the lines to keep as these bytes hold them.
std::optional<QByteArray> encodeKeeping(const QString& text, const QByteArray& lineBreaks, const DocumentFormat& format,
                                        std::shared_ptr<const KeptLines>* keptFromNowOn,
                                        platform::PacedStopCheck& paced)
{
    Encoder encoder(format.encoding, paced);
    const platform::LineBreakForms<QString> breaks = platform::lineBreakTexts(format.lineBreak);
    std::optional<QByteArray> bytes;
    if (isUtf16Or32(format.encoding)) {
        bytes = encoder(*platform::withLineBreaks(text, lineBreaks, breaks, paced));
    } else {
        // "\n" is one byte here that stands for itself, so the breaks go into the bytes: a pass over
        // the text's bytes rather than over its characters.
        if (format.keptLines && !format.keptLines->isEmpty())
            bytes = keptlines::encode(text, *format.keptLines, format.encoding, encoder, paced, keptFromNowOn);
        else
            bytes = encoder(text);
        // Only the breaks the text holds: the others (U+2029, the frame marks) are no characters of
        // these encodings, which the encoder tells only after a search of every code it reads.
        platform::LineBreakForms<QByteArray> breakBytes;
        for (std::size_t kind = 0; kind < breaks.size(); ++kind) {
            if (kind == platform::UsualBreak || lineBreaks.contains(char(kind)))
                breakBytes[kind] = encoder(*breaks[kind]);
        }
        if (bytes)
            bytes = platform::withLineBreaks(std::move(*bytes), lineBreaks, breakBytes, paced);
    }
    if (bytes && format.byteOrderMark)
        bytes->prepend(byteOrderMarkOf(format.encoding));
    return bytes;
}

// The document the bytes make in the encoding, when its text gives the same bytes back.
std::optional<DecodedDocument> exactDocument(EncodingReading&& reading, platform::PacedStopCheck& paced)
{
    const Encoding encoding = reading.encoding;
    // UTF-8 (valid) and Windows-1252 give every text back as it was read; the others are checked.
    const bool same = encoding == Encoding::Utf8 || encoding == Encoding::Windows1252
        || givesBack(encoding, reading.text, reading.body, paced);
    DecodedDocument out;
    platform::SplitLines lines = platform::splitLineBreaks(std::move(reading.text), paced);
    out.text = std::move(lines.text);
    out.lineBreaks = std::move(lines.breaks);
    out.format.encoding = encoding;
    out.format.byteOrderMark = reading.byteOrderMark;
    out.format.lineBreak = lines.usualBreak;
    if (same)
        return out;
    if (!japaneseName(encoding))
        return std::nullopt;
    out.format.keptLines = keptlines::of(out.text, reading.body, encoding, paced);
    if (!out.format.keptLines)
        return std::nullopt;
    const std::optional<QByteArray> written = encodeKeeping(out.text, out.lineBreaks, out.format, nullptr, paced);
    if (!written || !platform::sameInPieces(QByteArrayView(*written), QByteArrayView(reading.body), paced))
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
    platform::PacedStopCheck paced(stop);
    return decode(bytes, paced);
}

DecodedDocument DocumentFile::decode(const QByteArray& bytes, platform::PacedStopCheck& paced)
{
    std::optional<DecodedDocument> document;
    EncodingDetector::offer(
        bytes,
        [&document, &paced](EncodingReading&& reading) {
            document = exactDocument(std::move(reading), paced);
            return document.has_value();
        },
        paced);
    return std::move(*document);
}

std::optional<QByteArray> DocumentFile::encode(const QString& text, const QByteArray& lineBreaks,
                                               const DocumentFormat& format)
{
    platform::PacedStopCheck neverStops;
    return encodeKeeping(text, lineBreaks, format, nullptr, neverStops);
}

EncodedDocument DocumentFile::encodeForSaving(const QString& text, const QByteArray& lineBreaks,
                                              const DocumentFormat& format)
{
    EncodedDocument out;
    std::shared_ptr<const KeptLines> keptFromNowOn = format.keptLines;
    platform::PacedStopCheck neverStops;
    if (auto bytes = encodeKeeping(text, lineBreaks, format, &keptFromNowOn, neverStops)) {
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
    platform::PacedStopCheck paced(stop);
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
        for (bool atEnd = false; !atEnd;) {
            // A piece at a time into the room there is; a shorter read ends its piece where it ends.
            for (platform::Piece& piece : paced.pieces(bytes.size(), filled)) {
                const qint64 n = file.read(bytes.data() + piece.from, piece.size());
                if (n < 0) {
                    result.error = file.errorString();
                    return result;
                }
                atEnd = n == 0;
                if (atEnd)
                    break;
                piece.to = filled = piece.from + n;
            }
            if (filled > maximumSize) {
                info.st_size = filled;
                result.error = refusalFor(info);
                return result;
            }
            if (!atEnd)
                bytes.resize(std::min<qint64>(2 * filled, maximumSize + 1));
        }
        bytes.truncate(filled);
        result.document = decode(bytes, paced);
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
