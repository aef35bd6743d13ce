#include "editor/CharacterAlignment.h"

#include <algorithm>
#include <iterator>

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

// The matches of a and b, neither empty and their ends differing, into out (a's characters at atA
// in the line, b's at atB in the other), as the shortest edit script gives them; false, matching
// nothing, when that takes more edits or steps than allowed.
bool matchMiddle(QStringView a, QStringView b, qsizetype atA, qsizetype atB, Budget& budget, Alignment& out)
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
                out.from[atA + x] = atB + y;
                ++out.matched;
            }
            x = previousX;
            y = previousX - previousK;
        } else {
            while (x > 0 && y > 0) {
                --x;
                --y;
                out.from[atA + x] = atB + y;
                ++out.matched;
            }
        }
    }
    return true;
}

// How many characters a and b share at their start, at most `most`.
qsizetype sharedStart(QStringView a, QStringView b, qsizetype most)
{
    qsizetype start = 0;
    while (start < most && a[start] == b[start])
        ++start;
    return start;
}

// How many characters a and b share at their end, at most `most`.
qsizetype sharedEnd(QStringView a, QStringView b, qsizetype most)
{
    qsizetype end = 0;
    while (end < most && a[a.size() - 1 - end] == b[b.size() - 1 - end])
        ++end;
    return end;
}

// Matches the first `start` and the last `end` characters of a and b to each other, a's at atA in
// the line and b's at atB in the other.
void matchEnds(QStringView a, QStringView b, qsizetype start, qsizetype end, qsizetype atA, qsizetype atB,
               Alignment& out)
{
    for (qsizetype i = 0; i < start; ++i)
        out.from[atA + i] = atB + i;
    for (qsizetype i = 0; i < end; ++i)
        out.from[atA + a.size() - 1 - i] = atB + b.size() - 1 - i;
    out.matched += start + end;
}

// The matches of a and b as matchMiddle gives them, their shared start and end first.
void matchStretch(QStringView a, QStringView b, qsizetype atA, qsizetype atB, Budget& budget, Alignment& out)
{
    const qsizetype most = std::min(a.size(), b.size());
    const qsizetype start = sharedStart(a, b, most);
    const qsizetype end = sharedEnd(a, b, most - start);
    budget.spendAtMost(start + end);
    matchEnds(a, b, start, end, atA, atB, out);
    const QStringView restA = a.sliced(start, a.size() - start - end);
    const QStringView restB = b.sliced(start, b.size() - start - end);
    if (!restA.isEmpty() && !restB.isEmpty())
        matchMiddle(restA, restB, atA + start, atB + start, budget, out);  // matches nothing when it fails
}

// The characters of b marked in keptFirst (see align) and nowhere in it unmarked, sorted: of a
// character it holds both ways, the characters around tell which one the line's is, and the wrong
// one would write other bytes either way.
std::vector<char16_t> charactersKeptFirst(QStringView b, qsizetype atB, const std::vector<bool>& keptFirst)
{
    const auto isMarked = [&](qsizetype j) { return atB + j < qsizetype(keptFirst.size()) && keptFirst[atB + j]; };
    std::vector<char16_t> marked;
    for (qsizetype j = 0; j < b.size(); ++j) {
        if (isMarked(j))
            marked.push_back(b[j].unicode());
    }
    if (marked.empty())
        return {};
    std::vector<char16_t> unmarked;
    for (qsizetype j = 0; j < b.size(); ++j) {
        if (!isMarked(j))
            unmarked.push_back(b[j].unicode());
    }
    for (std::vector<char16_t>* kinds : {&marked, &unmarked}) {
        std::sort(kinds->begin(), kinds->end());
        kinds->erase(std::unique(kinds->begin(), kinds->end()), kinds->end());
    }
    std::vector<char16_t> kinds;
    std::set_difference(marked.begin(), marked.end(), unmarked.begin(), unmarked.end(), std::back_inserter(kinds));
    return kinds;
}

// The characters of a and b to keep first, where they stand, and the most of them matched in order.
struct KeptFirst {
    std::vector<qsizetype> inA;
    std::vector<qsizetype> inB;
    Alignment matches;  // of those of a to those of b, by their indexes in inA and inB
};

KeptFirst matchKeptFirst(QStringView a, QStringView b, const std::vector<char16_t>& kinds, Budget& budget)
{
    const auto pick = [&kinds](QStringView text, QString& picked, std::vector<qsizetype>& at) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (std::binary_search(kinds.begin(), kinds.end(), text[i].unicode())) {
                picked += text[i];
                at.push_back(i);
            }
        }
    };
    KeptFirst out;
    QString inA;
    QString inB;
    pick(a, inA, out.inA);
    pick(b, inB, out.inB);
    out.matches.from.assign(inA.size(), -1);
    if (!inA.isEmpty())
        matchStretch(inA, inB, 0, 0, budget, out.matches);
    return out;
}

// The matches of a and b with those of `first` fixed: the most of the rest between each two of them,
// and before the first and after the last.
void matchAround(QStringView a, QStringView b, qsizetype atA, qsizetype atB, const KeptFirst& first,
                 Budget& budget, Alignment& out)
{
    const std::vector<qsizetype>& from = first.matches.from;
    qsizetype fromA = 0;
    qsizetype fromB = 0;
    for (std::size_t i = 0; i <= from.size(); ++i) {
        if (i < from.size() && from[i] < 0)
            continue;
        const qsizetype toA = i < from.size() ? first.inA[i] : a.size();
        const qsizetype toB = i < from.size() ? first.inB[from[i]] : b.size();
        if (toA > fromA && toB > fromB)
            matchStretch(a.sliced(fromA, toA - fromA), b.sliced(fromB, toB - fromB), atA + fromA, atB + fromB, budget,
                         out);
        if (i < from.size()) {
            out.from[atA + toA] = atB + toB;
            ++out.matched;
        }
        fromA = toA + 1;
        fromB = toB + 1;
    }
}

// The matches of a and b, b's characters to keep first (see charactersKeptFirst) before any other:
// the diff of all their characters when it keeps as many of those as can be kept (it weighs the
// characters around them), else the most of those the two share in order, each kept even at the cost
// of several others, and the most of the rest around them.
void matchKeepingFirst(QStringView a, QStringView b, qsizetype atA, qsizetype atB,
                       const std::vector<bool>& keptFirst, Budget& budget, Alignment& out)
{
    const qsizetype matchedBefore = out.matched;
    matchStretch(a, b, atA, atB, budget, out);
    budget.spendAtMost(2 * (a.size() + b.size()));
    const std::vector<char16_t> kinds = charactersKeptFirst(b, atB, keptFirst);
    if (kinds.empty())
        return;
    const KeptFirst first = matchKeptFirst(a, b, kinds, budget);
    const qsizetype keptByDiff = std::count_if(first.inA.begin(), first.inA.end(),
                                               [&](qsizetype i) { return out.from[atA + i] >= 0; });
    if (keptByDiff >= first.matches.matched)
        return;
    std::fill(out.from.begin() + atA, out.from.begin() + atA + a.size(), -1);
    out.matched = matchedBefore;
    matchAround(a, b, atA, atB, first, budget, out);
}

}  // namespace

Alignment align(QStringView line, QStringView other, const std::vector<bool>& keptFirst, Budget& budget)
{
    Alignment out;
    out.from.assign(line.size(), -1);
    // The longer of the shared start and end first: a line that is the end of the other (the last
    // part of a line broken in two) is matched to its end, not to a character it shares at its start.
    const qsizetype most = std::min(line.size(), other.size());
    qsizetype start = sharedStart(line, other, most);
    qsizetype end = sharedEnd(line, other, most);
    if (end > start)
        start = std::min(start, most - end);
    else
        end = std::min(end, most - start);
    // Always matched, however little is left; each alignment costs its two lines at least.
    budget.spendAtMost(line.size() + other.size() + start + end);
    matchEnds(line, other, start, end, 0, 0, out);
    const QStringView a = line.sliced(start, line.size() - start - end);
    const QStringView b = other.sliced(start, other.size() - start - end);
    if (!a.isEmpty() && !b.isEmpty())
        matchKeepingFirst(a, b, start, start, keptFirst, budget, out);
    return out;
}

}  // namespace characteralignment
