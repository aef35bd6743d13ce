#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// For each text of a line that the encoder would not give back byte for byte, the bytes of every
// line with that text, in the order the lines came.
using VerbatimLines = QHash<QString, QList<QByteArray>>;

// How a document's bytes stand for its text, so that writing it back gives the same bytes.
struct DocumentFormat {
    enum class Encoding { Utf8, ShiftJis, Latin1 };

    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;  // UTF-8 only
    QByteArray lineBreak = "\n";  // the break of every line; where they differ, the one used most
    // Where the lines end in different ways: each line's own break, in order, one byte each. They
    // hold while the text keeps its number of lines.
    std::shared_ptr<const QByteArray> lineBreaks;
    // Shift_JIS has characters with two byte forms: lines that hold one are written as they were read.
    std::shared_ptr<const VerbatimLines> verbatimLines;

    QString encodingName() const;
};

struct DecodedDocument {
    QString text;  // lines broken by "\n", whatever the file used
    DocumentFormat format;
};

struct EncodedDocument {
    QByteArray bytes;
    DocumentFormat format;      // the format the bytes are in
    bool fellBackToUtf8 = false;  // the text held characters the document's encoding cannot write
};

// Reading and writing the editor's plain-text documents.
class DocumentFile {
public:
    // The largest file read: the text area still edits a text of this size at a bearable pace.
    static constexpr qint64 maximumSize = 64 * 1024 * 1024;

    // UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped and remembered). Otherwise
    // Shift_JIS when they decode cleanly as Shift_JIS and either the character-set detector takes
    // them for Shift_JIS or they hold a byte from 0x80 to 0x9F. Otherwise Latin-1, which takes any
    // bytes.
    static DecodedDocument decode(const QByteArray& bytes);
    // The text in the format's encoding and line break; nothing when a character cannot be written
    // in that encoding.
    static std::optional<QByteArray> encode(const QString& text, const DocumentFormat& format);
    // The bytes to save: in the document's own format, or in UTF-8 when that cannot hold the text.
    static EncodedDocument encodeForSaving(const QString& text, const DocumentFormat& format);

    struct ReadResult {
        std::optional<DecodedDocument> document;
        QString error;  // why the file could not be read, when it could not
    };
    // Reads the whole of a regular file of at most maximumSize bytes; anything else (a folder, a
    // device, a pipe, a larger file) is refused with the reason, without reading from it.
    static ReadResult read(const QString& path);
    // Writes the bytes through a temporary file that replaces the old file only once it is
    // complete. Returns why it failed, or an empty text.
    static QString write(const QString& path, const QByteArray& bytes);
};
