#pragma once

#include "editor/DocumentFile.h"
#include "editor/TextCodecs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The lines of a Japanese-encoded document that the encoder would not give back byte for byte, as
// they were read: a character with a second byte form, or ISO-2022-JP's other ways of switching
// character sets.
struct VerbatimLines {
    struct Line {
        qsizetype number = 0;  // where the line stood in the document as read, from 0
        QString text;
        QByteArray bytes;
    };
    std::vector<Line> lines;  // in the document's order
    QHash<QString, QList<qsizetype>> byText;  // each text's lines, as indexes into `lines`, in order

    bool isEmpty() const { return lines.empty(); }
};

namespace verbatimlines {

// The lines of the text whose bytes the encoder would not give back; null when the bytes do not
// break into as many lines as the text.
std::shared_ptr<const VerbatimLines> of(const QString& text, QByteArrayView bytes, DocumentFormat::Encoding encoding);

// The text encoded line by line, so that what is kept comes back as it was read: the n-th line with
// a kept text takes the n-th form that text had. In Shift_JIS and EUC-JP, which keep no state from
// one character to the next, a line that was edited keeps the bytes of the characters that were not
// touched: a kept line that no longer stands in the text lends its bytes to the lines near its place
// that begin or end as it did (an edited line, or the two halves of a line broken in two), and only
// the characters between are encoded anew. Lines are joined by "\n"; nothing when the encoder cannot
// write a line.
std::optional<QByteArray> encode(const QString& text, const VerbatimLines& kept, DocumentFormat::Encoding encoding,
                                 textcodecs::Encoder& encoder);

}  // namespace verbatimlines
