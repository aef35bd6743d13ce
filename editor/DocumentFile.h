#pragma once

#include "platform/Stopping.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct KeptLines;  // editor/KeptLines.h

// How a document's bytes stand for its text, so that writing it back gives the same bytes.
struct DocumentFormat {
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, ShiftJis, EucJp, Iso2022Jp, Windows1252 };

    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;  // the Unicode encodings only
    // The break of a line the text gains: the one most of the file's lines end with ("\n" when none).
    QByteArray lineBreak = "\n";
    // The Japanese encodings have characters with two byte forms, and ISO-2022-JP several ways to
    // switch between its character sets: lines that hold one are written as they were read.
    std::shared_ptr<const KeptLines> keptLines;

    QString encodingName() const;
};

struct DecodedDocument {
    QString text;  // lines broken by "\n", whatever the file used
    // The break each "\n" of the text stands for, one byte each, when the lines do not all end with
    // format.lineBreak; empty when they do. The editor's text area carries them with its lines, so
    // that each line keeps its own break through edits (see DocumentFile::encode).
    QByteArray lineBreaks;
    DocumentFormat format;
};

struct EncodedDocument {
    QByteArray bytes;
    // The format the bytes are in; its kept lines those of the text as the bytes hold it, so that
    // the next save keeps what this one wrote.
    DocumentFormat format;
    bool fellBackToUtf8 = false;  // the text held characters the document's encoding cannot write
};

// Reading and writing the editor's plain-text documents.
class DocumentFile {
public:
    // The largest file read: the text area still edits a text of this size at a bearable pace.
    static constexpr qint64 maximumSize = 64 * 1024 * 1024;

    // The bytes read in the first encoding they could be in that gives them back exactly, in the
    // order EncodingDetector offers them. Looks at `stop` as it goes (see platform::PacedStopCheck,
    // which every step of the decoding tells of its work), and lets what it throws through.
    static DecodedDocument decode(const QByteArray& bytes, const platform::StopCheck& stop = {});
    static DecodedDocument decode(const QByteArray& bytes, platform::PacedStopCheck& paced);
    // The text in the format's encoding, each "\n" written as the break lineBreaks gives it (0, or
    // no lineBreaks at all: the format's lineBreak); nothing when a character cannot be written in
    // that encoding.
    static std::optional<QByteArray> encode(const QString& text, const QByteArray& lineBreaks,
                                            const DocumentFormat& format);
    // The bytes to save: in the document's own format, or in UTF-8 when that cannot hold the text.
    static EncodedDocument encodeForSaving(const QString& text, const QByteArray& lineBreaks,
                                           const DocumentFormat& format);

    struct ReadResult {
        std::optional<DecodedDocument> document;
        QString error;  // why the file could not be read, when it could not
    };
    // Reads the whole of a regular file of at most maximumSize bytes; anything else (a folder, a
    // device, a pipe, a larger file) is refused with the reason, without reading from it. Looks at
    // `stop` as it goes, from the reading of the file to the end of its decoding, through one
    // platform::PacedStopCheck, and lets what it throws through.
    static ReadResult read(const QString& path, const platform::StopCheck& stop = {});
    // Why a regular file of this many bytes is not read; empty when it is small enough.
    static QString sizeRefusal(qint64 size);
    // Writes the bytes through a temporary file that replaces the old file only once it is
    // complete. Returns why it failed, or an empty text.
    static QString write(const QString& path, const QByteArray& bytes);
};
