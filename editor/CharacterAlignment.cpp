#include "editor/CharacterAlignment.h"

#include <algorithm>

namespace characteralignment {

bool Budget::spend(qint64 steps)
{
    if (steps > m_left)
        return false;
    m_left -= steps;
    if (m_paced)
        m_paced->worked(steps);
    return true;
}

void Budget::spendAtMost(qint64 steps)
{
    m_left -= std::min(steps, m_left);
    if (m_paced)
        m_paced->worked(steps);  // done whatever was left
}

namespace {

// The furthest point on each diagonal after each number of edits, as Myers's diff keeps it; kept for
// every number of edits so that the path can be followed back.
class Trace {
public:
    // The diagonals -edits..edits after `edits` edits.
    qint32* row(qsizetype edits) { return m_points.data() + edits * edits + edits; }

    void addRow(qsizetype edits) { m_points.resize((edits + 1) * (edits + 1)); }

private:
    std::vector<qint32> m_points;  // row d starts at d², holds 2d + 1 points
};

// The matches of a and b, neither empty and their ends differing, into out (offset by `at` in both),
// as the shortest edit script gives them; false, matching nothing, when that takes more edits or
// steps than allowed.
bool matchMiddle(QStringView a, QStringView b, qsizetype at, Budget& budget, Alignment& out)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const qsizetype most = std::min(kMostEdits, n + m);
    Trace trace;
    qsizetype edits = -1;
    for (qsizetype d = 0; d <= most && edits < 0; ++d) {
        trace.addRow(d);
        qint32* row = trace.row(d);
        const qint32* previous = d > 0 ? trace.row(d - 1) : nullptr;
        if (!budget.spend(2 * d + 1))
            return false;
        for (qsizetype k = -d; k <= d; k += 2) {
            // The furthest point of the diagonal, from a deletion (x + 1) or an insertion (y + 1).
            qsizetype x = 0;
            if (d > 0)
                x = k == -d || (k != d && previous[k - 1] < previous[k + 1]) ? previous[k + 1] : previous[k - 1] + 1;
            qsizetype y = x - k;
            const qsizetype start = x;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            if (!budget.spend(x - start))
                return false;
            row[k] = qint32(x);
            if (x >= n && y >= m) {
                edits = d;
                break;
            }
        }
    }
    if (edits < 0)
        return false;
    // Back along the path: each edit, and the matches that follow it.
    qsizetype x = n;
    qsizetype y = m;
    for (qsizetype d = edits; d >= 0; --d) {
        const qsizetype k = x - y;
        qsizetype fromX = 0;
        qsizetype fromY = 0;
        if (d > 0) {
            const qint32* previous = trace.row(d - 1);
            const bool insertion = k == -d || (k != d && previous[k - 1] < previous[k + 1]);
            const qsizetype previousK = insertion ? k + 1 : k - 1;
            const qsizetype previousX = previous[previousK];
            fromX = insertion ? previousX : previousX + 1;
            fromY = fromX - k;
            while (x > fromX && y > fromY) {
                --x;
                --y;
                out.from[at + x] = at + y;
                ++out.matched;
            }
            x = previousX;
            y = previousX - previousK;
        } else {
            while (x > 0 && y > 0) {
                --x;
                --y;
                out.from[at + x] = at + y;
                ++out.matched;
            }
        }
    }
    return true;
}

}  // namespace

Alignment align(QStringView line, QStringView other, Budget& budget)
{
    Alignment out;
    out.from.assign(line.size(), -1);
    // The longer of the shared start and end first: a line that is the end of the other (the last
    // part of a line broken in two) is matched to its end, not to a character it shares at its start.
    const qsizetype most = std::min(line.size(), other.size());
    qsizetype start = 0;
    while (start < most && line[start] == other[start])
        ++start;
    qsizetype end = 0;
    while (end < most && line[line.size() - 1 - end] == other[other.size() - 1 - end])
        ++end;
    if (end > start)
        start = std::min(start, most - end);
    else
        end = std::min(end, most - start);
    // Always matched, however little is left; each alignment costs its two lines at least.
    budget.spendAtMost(line.size() + other.size() + start + end);
    for (qsizetype i = 0; i < start; ++i)
        out.from[i] = i;
    for (qsizetype i = 0; i < end; ++i)
        out.from[line.size() - 1 - i] = other.size() - 1 - i;
    out.matched = start + end;
    const QStringView a = line.sliced(start, line.size() - start - end);
    const QStringView b = other.sliced(start, other.size() - start - end);
    if (!a.isEmpty() && !b.isEmpty())
        matchMiddle(a, b, start, budget, out);  // matches nothing when it fails
    return out;
}

}  // namespace characteralignment
