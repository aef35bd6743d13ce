#include "editor/VerbatimLines.h"

#include <QSet>
#include <QStringList>

namespace verbatimlines {

namespace {

// The lines of a Japanese-encoded file, whatever breaks them ("\r\n", "\r" or "\n"): in these
// encodings the two bytes stand for themselves and never occur inside a character.
QList<QByteArray> byteLines(QByteArray bytes)
{
    if (bytes.contains('\r')) {
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
    }
    return bytes.split('\n');
}

}  // namespace

std::shared_ptr<const VerbatimLines> of(const QString& text, QByteArrayView bytes, DocumentFormat::Encoding encoding)
{
    textcodecs::Encoder encoder(encoding);  // the Japanese encodings keep no state from one line to the next
    const QList<QByteArray> lineBytes = byteLines(bytes.toByteArray());
    const QStringList textLines = text.split(QLatin1Char('\n'));
    if (lineBytes.size() != textLines.size())
        return nullptr;
    QSet<QString> differing;
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (encoder(textLines.at(i)) != lineBytes.at(i))
            differing.insert(textLines.at(i));
    }
    auto verbatim = std::make_shared<VerbatimLines>();
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (differing.contains(textLines.at(i)))
            (*verbatim)[textLines.at(i)].append(lineBytes.at(i));
    }
    return verbatim;
}

std::optional<QByteArray> encode(const QString& text, const VerbatimLines& kept, textcodecs::Encoder& encoder)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    QHash<QString, qsizetype> used;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            bytes += '\n';
        const QString& line = lines.at(i);
        const auto forms = kept.constFind(line);
        if (forms != kept.constEnd() && used[line] < forms->size()) {
            bytes += forms->at(used[line]++);
            continue;
        }
        const auto encoded = encoder(line);
        if (!encoded)
            return std::nullopt;
        bytes += *encoded;
    }
    return bytes;
}

}  // namespace verbatimlines
