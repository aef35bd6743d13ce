#include "editor/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

// The line break the file uses most; "\n" when it has none.
QByteArray dominantLineBreak(const QByteArray& bytes)
{
    const qsizetype crlf = bytes.count("\r\n");
    const qsizetype cr = bytes.count('\r') - crlf;
    const qsizetype lf = bytes.count('\n') - crlf;
    if (crlf > lf && crlf >= cr)
        return "\r\n";
    if (cr > lf && cr > crlf)
        return "\r";
    return "\n";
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
    out.format.lineBreak = dominantLineBreak(bytes);

    const bool bom = bytes.startsWith(kUtf8Bom);
    const QByteArray body = bom ? bytes.mid(kUtf8Bom.size()) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (auto text = decodeStrictly(utf8, body)) {
        out.text = withLineFeeds(*text);
        out.format.byteOrderMark = bom;
        return out;
    }

    QStringDecoder shiftJis(kShiftJisName, QStringConverter::Flag::Stateless);
    if (auto text = decodeStrictly(shiftJis, bytes)) {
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
    // "\n" is one byte that stands for itself in all three encodings, so the break goes in last.
    if (format.lineBreak != "\n")
        bytes->replace("\n", format.lineBreak);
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
    out.bytes = *encode(text, out.format);
    out.fellBackToUtf8 = true;
    return out;
}

DocumentFile::ReadResult DocumentFile::read(const QString& path)
{
    ReadResult result;
    if (QFileInfo(path).isDir()) {
        result.error = QStringLiteral("Is a folder");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    result.document = decode(bytes);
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
