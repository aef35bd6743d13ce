#pragma once

#include "platform/Stopping.h"

#include <QStringView>
#include <QtGlobal>

#include <vector>

// Which characters of a line are those of the line it was edited from: the most characters the two
// have in the same order (a diff of their characters, Myers's), so that what stands on either side
// of an edit, and between two edits, is found again.
namespace characteralignment {

// The work several alignments may do together, in steps (a character compared, a diagonal tried),
// so that a save stays linear in its text however its lines were edited. Given a PacedStopCheck,
// tells it of the steps spent.
class Budget {
public:
    explicit Budget(qint64 steps)
        : m_left(steps)
    {
    }
    Budget(qint64 steps, platform::PacedStopCheck& paced)
        : m_left(steps)
        , m_paced(&paced)
    {
    }
    // False, spending nothing, when that much is not left.
    bool spend(qint64 steps);
    // Work that is done whatever is left: takes what there is.
    void spendAtMost(qint64 steps);
    bool exhausted() const { return m_left == 0; }

private:
    qint64 m_left;
    platform::PacedStopCheck* m_paced = nullptr;  // none: nobody to tell
};

struct Alignment {
    std::vector<qsizetype> from;  // for each character of the line, where it stands in the other, or -1
    qsizetype matched = 0;        // how many are matched
};

// Beyond this many characters typed and deleted between the start and the end the two lines share,
// the middle counts as all new: the diff takes time in proportion to the line's length times these
// edits, and memory to their square.
inline constexpr qsizetype kMostEdits = 512;

// The line's characters matched to those of `other`. The shared start and end are always matched;
// the middle between them only when it holds at most kMostEdits edits and the budget allows it.
// In the middle, the characters of `other` marked in keptFirst (by where they stand; none beyond its
// end) are matched before any other, the most of them and then the most of the rest, unless `other`
// holds the same character unmarked there too.
Alignment align(QStringView line, QStringView other, const std::vector<bool>& keptFirst, Budget& budget);

}  // namespace characteralignment
