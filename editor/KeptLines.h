#pragma once

#include "editor/DocumentFile.h"
#include "editor/TextCodecs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <bitset>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The lines of a Japanese-encoded document that the encoder would not give back byte for byte, as
// they were read or last written (a character with a second byte form, or ISO-2022-JP's other ways
// of switching character sets), with every line of the same text as one of them; in Shift_JIS and
// EUC-JP also every line with a character that one of them holds in a second form, which tells the
// lines that stand as they were from those edited.
struct KeptLines {
    struct Line {
        qsizetype number = 0;  // where the line stood in the document as read, from 0
        QString text;
        QByteArray bytes;
        bool encoderDiffers = false;  // its bytes are not the encoder's
        // In Shift_JIS and EUC-JP, for each character, whether its bytes are not the encoder's (a
        // second form); empty when none is.
        std::vector<bool> inSecondForm;
    };
    // One bit for each UTF-16 code unit.
    using CharacterSet = std::bitset<0x10000>;

    std::vector<Line> lines;  // in the document's order
    // Each text's lines, as indexes into `lines`, in order: a text of up to a piece of work (see
    // platform::PacedStopCheck) by itself, a longer one by a hash of its pieces, so that no line,
    // which can be the whole document, is hashed or compared at once (see linesWith and add).
    QHash<QString, QList<qsizetype>> byText;
    std::vector<std::pair<size_t, QList<qsizetype>>> byLongText;
    qsizetype lineCount = 0;  // the document's lines as read
    // In Shift_JIS and EUC-JP, the characters some line as read held in a form the encoder does not
    // write: a line without any of them comes out the same whether its characters keep their bytes
    // or are written anew.
    CharacterSet secondForms;

    bool isEmpty() const { return lines.empty(); }
    // The lines with the text, as indexes into `lines`, in order; null when none. Tells `paced` of
    // its work.
    const QList<qsizetype>* linesWith(QStringView text, platform::PacedStopCheck& paced) const;
    // Adds the line to `lines`, and to those with its text.
    void add(Line line, platform::PacedStopCheck& paced);
    bool holdsASecondForm(QStringView line) const;
    // The same, told to `paced` in pieces: a line can be the whole document.
    bool holdsASecondForm(QStringView line, platform::PacedStopCheck& paced) const;
};

namespace keptlines {

// The lines of the text whose bytes the encoder would not give back; null when the bytes do not
// break into as many lines as the text. Tells `paced` of its work, line by line and in the pieces of
// a long line.
std::shared_ptr<const KeptLines> of(const QString& text, QByteArrayView bytes, DocumentFormat::Encoding encoding,
                                    platform::PacedStopCheck& paced);

// The text encoded line by line, so that what is kept comes back as it was read. A line with a kept
// text takes the bytes of a kept line with that text (see keptlinematching::Matching::standing). In
// Shift_JIS and EUC-JP, which keep no state from one character to the next, a line that was edited
// keeps the bytes of the characters that were not touched: it takes them from the kept line it was
// edited from (see keptlinematching), by the characters the two share in the same order, and only
// the others are encoded anew. Lines are joined by "\n"; nothing when the encoder cannot write a line.
//
// keptFromNowOn, when given, receives the kept lines of the text as these bytes hold it, for the
// next save to keep what this one wrote. Tells `paced` of its work, as `of` does.
std::optional<QByteArray> encode(const QString& text, const KeptLines& kept, DocumentFormat::Encoding encoding,
                                 textcodecs::Encoder& encoder, platform::PacedStopCheck& paced,
                                 std::shared_ptr<const KeptLines>* keptFromNowOn = nullptr);

}  // namespace keptlines
