#pragma once

#include "editor/CharacterAlignment.h"
#include "editor/KeptLines.h"

#include <QStringList>

#include <vector>

// Which kept line each line of an edited text is, as it was read, and which kept lines the edited
// ones were made from, so that what was not touched can be written with the bytes it was read in.
namespace keptlinematching {

// The kept lines a line was edited from: one, or several next to each other among the kept lines
// that were joined into it; the line's characters matched to their texts joined by "\n".
struct Source {
    qsizetype first = -1;  // into KeptLines::lines
    qsizetype count = 0;
    characteralignment::Alignment alignment;
    bool well = false;  // the line shares most of its characters, or a run of them, with it
    bool partOfBroken = false;  // other lines share others of its characters, and well
};

struct Matching {
    // For each line, the kept line it is, unedited, or a copy of; -1 for none. When as many lines
    // have a kept text as had it, the n-th line with it stands for the n-th kept line. Otherwise
    // the lines stand for the kept lines nearest to where they stand, in order, and a line more than
    // there were is a copy of the nearest kept line within reach, in Shift_JIS and EUC-JP (a copy
    // pasted above its original cannot be told from the original, so both take its bytes). A copy
    // that was also edited from a line (one of the parts of a broken line) is that line's instead.
    std::vector<qsizetype> standing;
    // For each line, its source in `sources`, or -1. Only lines that hold a character some kept
    // line holds in a second form have one: for the others the encoder writes the same bytes.
    std::vector<qsizetype> sourceOf;
    std::vector<Source> sources;
    // For each line, whether it may be kept after it is written: it has a kept text, or holds a
    // character in a second form (it may have kept one, or share its text with a line that did).
    std::vector<bool> mayBeKept;
};

// The lines of the text matched to the kept lines. Copies and sources are looked for only when
// `edits` is set (Shift_JIS and EUC-JP, which keep no state from one character to the next), for at
// most `alignmentSteps` steps of the alignments in all. Tells `paced` of its work: the lines gone
// through, and the alignments' steps.
Matching match(const QStringList& lines, const KeptLines& kept, bool edits, qint64 alignmentSteps,
               platform::PacedStopCheck& paced);

// The text of a source: its kept lines' texts joined by "\n".
QString sourceText(const KeptLines& kept, qsizetype first, qsizetype count);

}  // namespace keptlinematching
