#include "editor/KeptLineMatching.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace keptlinematching {

namespace {

using characteralignment::Alignment;
using characteralignment::Budget;

// How far from where a kept line is thought to stand now the lines edited from it are looked for:
// edits that add or take out lines between it and the kept line that tells its place move it by
// that many.
constexpr qsizetype kSearchReach = 64;

// The most pairs of lines and kept lines weighed to tell which kept lines a text's lines stand for,
// when fewer lines have it than had it; beyond, the first ones.
constexpr qsizetype kMostPairsWeighed = 1 << 16;

// Where the kept lines are thought to stand now, as the kept lines that stand unedited tell.
class Placement {
public:
    Placement(const std::vector<qsizetype>& standing, const KeptLines& kept, qsizetype lineCount)
        : m_linesBefore(kept.lineCount)
        , m_linesNow(lineCount)
    {
        for (qsizetype i = 0; i < qsizetype(standing.size()); ++i) {
            if (standing[i] >= 0)
                m_anchors.emplace_back(kept.lines[standing[i]].number, i);
        }
        std::sort(m_anchors.begin(), m_anchors.end());
    }

    // The line that stood at `number` is thought to be as far below the nearest standing kept line
    // before it as it stood, or as far above the nearest after it; the start and the end of the
    // text count as standing, the line itself does not.
    std::pair<qsizetype, qsizetype> places(qsizetype number) const
    {
        const auto previous = std::lower_bound(m_anchors.begin(), m_anchors.end(),
                                               std::make_pair(number, std::numeric_limits<qsizetype>::min()));
        auto next = previous;
        if (next != m_anchors.end() && next->first == number)
            ++next;
        const qsizetype fromAbove =
            previous == m_anchors.begin() ? number : (previous - 1)->second + number - (previous - 1)->first;
        const qsizetype fromBelow =
            next == m_anchors.end() ? m_linesNow - (m_linesBefore - number) : next->second - (next->first - number);
        return {fromAbove, fromBelow};
    }

    qsizetype distance(qsizetype number, qsizetype line) const
    {
        const auto [fromAbove, fromBelow] = places(number);
        return std::min(std::abs(line - fromAbove), std::abs(line - fromBelow));
    }

private:
    std::vector<std::pair<qsizetype, qsizetype>> m_anchors;  // (number as read, line now), by number
    qsizetype m_linesBefore;
    qsizetype m_linesNow;
};

// Pairs each of `few` items with one of `many` (few <= many), keeping their order, so that the sum
// of cost(f, m) over the pairs is least: for each of the few, the index of its pair. Empty when there
// are too many pairs to weigh.
template <class Cost>
std::vector<qsizetype> leastCostInOrder(qsizetype few, qsizetype many, const Cost& cost)
{
    if (few * many > kMostPairsWeighed)
        return {};
    // least[f][m]: the least cost of pairing the first f with some of the first m.
    const auto at = [many](qsizetype f, qsizetype m) { return f * (many + 1) + m; };
    std::vector<qsizetype> least((few + 1) * (many + 1), std::numeric_limits<qsizetype>::max() / 2);
    for (qsizetype m = 0; m <= many; ++m)
        least[at(0, m)] = 0;
    for (qsizetype f = 1; f <= few; ++f) {
        for (qsizetype m = f; m <= many; ++m)
            least[at(f, m)] = std::min(least[at(f, m - 1)], least[at(f - 1, m - 1)] + cost(f - 1, m - 1));
    }
    std::vector<qsizetype> pairs(few);
    for (qsizetype f = few, m = many; f > 0; --m) {
        if (m > f && least[at(f, m)] == least[at(f, m - 1)])
            continue;  // the m-th is left out
        pairs[--f] = m - 1;
    }
    return pairs;
}

// The kept line each line stands for (see Matching::standing), and the copies (only where a line's
// bytes do not depend on the line before, as ISO-2022-JP's do); marks the lines with a kept text.
struct Standing {
    std::vector<qsizetype> lines;   // for each line, the kept line it stands for, or -1
    std::vector<qsizetype> copies;  // for each line, the kept line it is a copy of, or -1
};

Standing standingLines(const QStringList& lines, const KeptLines& kept, bool copies, std::vector<bool>& keptText,
                       platform::PacedStopCheck& paced)
{
    Standing out;
    out.lines.assign(lines.size(), -1);
    out.copies.assign(lines.size(), -1);
    std::vector<qsizetype>& standing = out.lines;
    // Each line's kept lines of its text; a text is told by its first kept line, which spares
    // hashing it again.
    std::vector<const QList<qsizetype>*> formsOf(lines.size(), nullptr);
    std::vector<qsizetype> seen(kept.lines.size(), 0);  // lines with each text, by its first kept line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        const QList<qsizetype>* forms = kept.linesWith(lines.at(i), paced);
        if (!forms)
            continue;
        keptText[i] = true;
        formsOf[i] = forms;
        qsizetype& n = seen[forms->front()];
        if (n < forms->size())
            standing[i] = forms->at(n);
        ++n;
    }
    // A text that as many lines have as had it stands in order. The others are placed by those: the
    // lines stand for the kept lines nearest to them, in order (the others were edited or deleted),
    // and a line more than there were is a copy of the nearest, when that is within reach.
    struct Uneven {
        const QList<qsizetype>* forms;
        std::vector<qsizetype> lines;
    };
    std::vector<Uneven> uneven;
    std::vector<qsizetype> unevenOf(kept.lines.size(), -1);  // by first kept line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<qsizetype>* forms = formsOf[i];
        if (!forms || seen[forms->front()] == forms->size())
            continue;
        qsizetype& at = unevenOf[forms->front()];
        if (at < 0) {
            at = qsizetype(uneven.size());
            uneven.push_back({forms, {}});
        }
        uneven[at].lines.push_back(i);
        standing[i] = -1;
    }
    if (uneven.empty())
        return out;
    const Placement placement(standing, kept, lines.size());
    std::vector<bool> stands(kept.lines.size(), false);
    for (const qsizetype k : standing) {
        if (k >= 0)
            stands[k] = true;
    }
    for (const Uneven& text : uneven) {
        const std::vector<qsizetype>& with = text.lines;
        const QList<qsizetype>& forms = *text.forms;
        const auto distance = [&](qsizetype line, qsizetype form) {
            return placement.distance(kept.lines[forms[form]].number, with[line]);
        };
        const qsizetype r = qsizetype(with.size());
        const qsizetype m = forms.size();
        if (r < m) {
            // Of kept lines as near, the lines stand for those with fewer kept lines of other texts
            // beside them that no line stands for: a line joined to the next was edited. Those counts,
            // summed over all the pairs, weigh less than one line of distance.
            std::vector<qsizetype> besideGone(m, 0);
            for (qsizetype form = 0; form < m; ++form) {
                for (const qsizetype k : {forms[form] - 1, forms[form] + 1}) {
                    if (k >= 0 && k < qsizetype(kept.lines.size()) && !stands[k]
                        && kept.lines[k].text != kept.lines[forms[form]].text)
                        ++besideGone[form];
                }
            }
            const std::vector<qsizetype> pairs = leastCostInOrder(r, m, [&](qsizetype line, qsizetype form) {
                return distance(line, form) * (2 * r + 1) + besideGone[form];
            });
            for (qsizetype j = 0; j < r; ++j)
                standing[with[j]] = forms[pairs.empty() ? j : pairs[j]];
            continue;
        }
        const std::vector<qsizetype> pairs =
            leastCostInOrder(m, r, [&](qsizetype form, qsizetype line) { return distance(line, form); });
        for (qsizetype i = 0; i < m; ++i)
            standing[with[pairs.empty() ? i : pairs[i]]] = forms[i];
        if (pairs.empty() || !copies)
            continue;
        for (qsizetype j = 0; j < r; ++j) {
            if (standing[with[j]] >= 0)
                continue;
            qsizetype nearest = 0;
            for (qsizetype i = 1; i < m; ++i) {
                if (distance(j, i) < distance(j, nearest))
                    nearest = i;
            }
            if (distance(j, nearest) <= kSearchReach)
                out.copies[with[j]] = forms[nearest];
        }
    }
    return out;
}

// A line matches a kept line well when they share more than one character, and at least half of the
// shorter one or a run of a few: both parts of a line broken in two do, also with text typed into
// them, and a line typed anew beside it seldom does.
constexpr qsizetype kWellMatchedRun = 3;

bool matchesWell(const Alignment& alignment, qsizetype lineSize, qsizetype keptSize)
{
    if (alignment.matched < 2)
        return false;
    if (2 * alignment.matched >= std::min(lineSize, keptSize))
        return true;
    const std::vector<qsizetype>& from = alignment.from;
    qsizetype run = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        run = from[i] < 0 ? 0 : i > 0 && from[i - 1] >= 0 && from[i] == from[i - 1] + 1 ? run + 1 : 1;
        if (run >= kWellMatchedRun)
            return true;
    }
    return false;
}

// Finds the kept lines the lines of the text were edited from, near their places (see Placement),
// the nearest places first: among those that no longer stand, and, for a line that matches it well,
// one that stands at neither of its places (a copy of it pasted elsewhere stands for it, while the
// original was edited). The nearest kept line that matches a line well is taken, of several as near
// the one that shares the most characters with it; failing that, the gone one that matches the most
// characters, unless lines that match it well took one of them. A line joined to those next to it
// then takes them too, when that finds more of its characters.
class SourceFinder {
public:
    SourceFinder(const QStringList& lines, const std::vector<qsizetype>& standing, const KeptLines& kept,
                 Budget& budget)
        : m_lines(lines)
        , m_kept(kept)
        , m_budget(budget)
        , m_gone(kept.lines.size(), true)
    {
        std::vector<qsizetype> standsAt(kept.lines.size(), -1);
        for (qsizetype i = 0; i < qsizetype(standing.size()); ++i) {
            if (standing[i] >= 0) {
                standsAt[standing[i]] = i;
                m_gone[standing[i]] = false;
            }
        }
        const Placement placement(standing, kept, lines.size());
        for (qsizetype k = 0; k < qsizetype(kept.lines.size()); ++k) {
            const auto [fromAbove, fromBelow] = placement.places(kept.lines[k].number);
            if (!m_gone[k] && (standsAt[k] == fromAbove || standsAt[k] == fromBelow))
                continue;
            m_places.push_back({fromAbove, k});
            if (fromBelow != fromAbove)
                m_places.push_back({fromBelow, k});
        }
        std::sort(m_places.begin(), m_places.end(), [](const Place& a, const Place& b) {
            return a.line < b.line || (a.line == b.line && a.kept < b.kept);
        });
    }

    // The sources of the lines, in the order of the lines.
    std::vector<std::pair<qsizetype, Source>> find(const std::vector<qsizetype>& lines)
    {
        struct Found {
            qsizetype line;
            std::vector<Source> sources;  // the one that matches well, or those that match less well
            bool taken = false;
        };
        std::vector<Found> found;
        for (const qsizetype line : lines) {
            std::vector<Source> sources = nearest(line);
            if (!sources.empty())
                found.push_back({line, std::move(sources)});
        }
        // Lines that match well take their sources first, widened to the kept lines beside when they
        // were joined; a line that matches less well takes what they left of its source (the other
        // parts of a line broken in several, or typed over for the most part).
        std::vector<std::vector<bool>> used(m_kept.lines.size());
        for (Found& f : found) {
            if (!f.sources.front().well)
                continue;
            joinNeighbours(m_lines.at(f.line), f.sources.front());
            markUsed(f.sources.front(), used);
            f.taken = true;
        }
        for (Found& f : found) {
            for (std::size_t i = 0; i < f.sources.size() && !f.taken; ++i) {
                if (takeWhatIsLeft(m_lines.at(f.line), f.sources[i], used[f.sources[i].first])) {
                    f.sources[i].partOfBroken = !used[f.sources[i].first].empty();
                    std::swap(f.sources.front(), f.sources[i]);
                    f.taken = true;
                }
            }
        }
        std::vector<std::pair<qsizetype, Source>> sources;
        for (Found& f : found) {
            if (!f.taken)
                continue;
            if (!f.sources.front().well)
                joinNeighbours(m_lines.at(f.line), f.sources.front());
            sources.emplace_back(f.line, std::move(f.sources.front()));
        }
        return sources;
    }

private:
    struct Place {
        qsizetype line;  // where a kept line is thought to stand now
        qsizetype kept;
    };

    // The most kept lines a line is taken to be joined from.
    static constexpr qsizetype kMostJoined = 8;

    // The most kept lines that match a line less well weighed for it.
    static constexpr std::size_t kMostLessWell = 4;

    // The sources of the line among the kept lines placed within reach, nearest first: the one that
    // matches well alone (see SourceFinder), or else the gone ones that match less well, the most
    // characters first.
    std::vector<Source> nearest(qsizetype line)
    {
        const QString& text = m_lines.at(line);
        auto below = std::lower_bound(m_places.begin(), m_places.end(), line,
                                      [](const Place& p, qsizetype at) { return p.line < at; });
        auto above = below;  // the places before it
        std::vector<qsizetype> tried;
        std::vector<Source> lessWell;
        std::optional<Source> well;
        qsizetype wellDistance = 0;
        while (!m_budget.exhausted()) {
            const bool down = below != m_places.end() && below->line - line <= kSearchReach;
            const bool up = above != m_places.begin() && line - (above - 1)->line <= kSearchReach;
            if (!down && !up)
                break;
            const bool goDown = down && (!up || below->line - line <= line - (above - 1)->line);
            const qsizetype distance = goDown ? below->line - line : line - (above - 1)->line;
            if (well && distance > wellDistance)
                break;
            const Place place = goDown ? *below++ : *--above;
            if (std::find(tried.begin(), tried.end(), place.kept) != tried.end())
                continue;
            tried.push_back(place.kept);
            const QString& keptText = m_kept.lines[place.kept].text;
            const std::vector<bool>& inSecondForm = m_kept.lines[place.kept].inSecondForm;
            Alignment alignment = characteralignment::align(text, keptText, inSecondForm, m_budget);
            // A match that keeps no character in a second form keeps nothing: such characters alone
            // may still match.
            if (secondFormsMatched(text, alignment) == 0) {
                if (!m_gone[place.kept] || m_budget.exhausted())
                    continue;
                alignment = characteralignment::align(text, secondFormsOnly(keptText), inSecondForm, m_budget);
                if (secondFormsMatched(text, alignment) == 0)
                    continue;
            }
            if (matchesWell(alignment, text.size(), keptText.size())) {
                // Of those as near, the one that shares the most characters, and of those the most
                // in second forms.
                Source found{place.kept, 1, std::move(alignment), true};
                if (!well || sharesMore(found, *well)) {
                    well = std::move(found);
                    wellDistance = distance;
                }
                continue;
            }
            if (well || !m_gone[place.kept])
                continue;
            // Kept in order, the most characters first, nearest first among equals.
            const auto at =
                std::upper_bound(lessWell.begin(), lessWell.end(), alignment.matched,
                                 [](qsizetype matched, const Source& s) { return matched > s.alignment.matched; });
            if (at - lessWell.begin() < qsizetype(kMostLessWell)) {
                lessWell.insert(at, {place.kept, 1, std::move(alignment), false});
                if (lessWell.size() > kMostLessWell)
                    lessWell.pop_back();
            }
        }
        if (well) {
            // A nearer one that shares more characters, if any, is the better.
            const auto more = std::max_element(
                lessWell.begin(), lessWell.end(),
                [](const Source& a, const Source& b) { return a.alignment.matched < b.alignment.matched; });
            if (more != lessWell.end() && more->alignment.matched > well->alignment.matched) {
                more->well = true;
                return {std::move(*more)};
            }
            return {std::move(*well)};
        }
        return lessWell;
    }

    // Whether one source of a line shares more characters with it than another, or as many and more
    // of those its kept line holds in second forms.
    bool sharesMore(const Source& one, const Source& other) const
    {
        if (one.alignment.matched != other.alignment.matched)
            return one.alignment.matched > other.alignment.matched;
        return inSecondFormKept(one) > inSecondFormKept(other);
    }

    // How many characters of its one kept line a source keeps that the line holds in a second form.
    qsizetype inSecondFormKept(const Source& source) const
    {
        const std::vector<bool>& forms = m_kept.lines[source.first].inSecondForm;
        return std::count_if(source.alignment.from.begin(), source.alignment.from.end(), [&forms](qsizetype at) {
            return at >= 0 && at < qsizetype(forms.size()) && forms[at];
        });
    }

    // Whether a line that matches a kept line less well takes it: when none of the characters it
    // matches were taken by lines that match it well, or when it still keeps a character in a second
    // form matched to what they left.
    bool takeWhatIsLeft(const QString& line, Source& source, const std::vector<bool>& taken)
    {
        const std::vector<qsizetype>& from = source.alignment.from;
        const bool free = std::none_of(from.begin(), from.end(), [&taken](qsizetype at) {
            return at >= 0 && at < qsizetype(taken.size()) && taken[at];
        });
        if (free)
            return true;
        if (m_budget.exhausted())
            return false;
        QString left = m_kept.lines[source.first].text;
        for (qsizetype at = 0; at < left.size(); ++at) {
            if (taken[at])
                left[at] = QLatin1Char('\n');  // which no character of a line matches
        }
        Alignment alignment = characteralignment::align(line, left, m_kept.lines[source.first].inSecondForm, m_budget);
        if (secondFormsMatched(line, alignment) == 0)
            return false;
        source.alignment = std::move(alignment);
        return true;
    }

    // The text with every character that no kept line holds in a second form made "\n", which no
    // character of a line matches.
    QString secondFormsOnly(QString text) const
    {
        for (QChar& c : text) {
            if (!m_kept.secondForms.test(c.unicode()))
                c = QLatin1Char('\n');
        }
        return text;
    }

    // Which characters of a source's text are in a second form (see sourceText).
    std::vector<bool> sourceSecondForms(qsizetype first, qsizetype count) const
    {
        std::vector<bool> forms;
        for (qsizetype k = first; k < first + count; ++k) {
            const KeptLines::Line& line = m_kept.lines[k];
            if (k > first)
                forms.push_back(false);
            if (line.inSecondForm.empty())
                forms.resize(forms.size() + line.text.size(), false);
            else
                forms.insert(forms.end(), line.inSecondForm.begin(), line.inSecondForm.end());
        }
        return forms;
    }

    // Whether `wider` keeps every character of the line in a second form that `narrower` keeps: lines
    // joined to a line add characters to it, while one whose characters take the place of others is
    // a copy of that line pasted beside it.
    bool keepsAllOf(const QString& line, const Alignment& narrower, const Alignment& wider) const
    {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (narrower.from[i] >= 0 && wider.from[i] < 0 && m_kept.secondForms.test(line[i].unicode()))
                return false;
        }
        return true;
    }

    // How many characters the alignment keeps that some kept line holds in a second form.
    qsizetype secondFormsMatched(const QString& line, const Alignment& alignment) const
    {
        qsizetype count = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (alignment.from[i] >= 0 && m_kept.secondForms.test(line[i].unicode()))
                ++count;
        }
        return count;
    }

    // Marks the characters of the source's kept lines that the line took.
    void markUsed(const Source& source, std::vector<std::vector<bool>>& used) const
    {
        // Where each kept line starts in the source's text, and where the text ends.
        std::vector<qsizetype> starts;
        qsizetype at = 0;
        for (qsizetype k = source.first; k < source.first + source.count; ++k) {
            used[k].resize(m_kept.lines[k].text.size(), false);
            starts.push_back(at);
            at += m_kept.lines[k].text.size() + 1;
        }
        starts.push_back(at);
        for (const qsizetype from : source.alignment.from) {
            if (from < 0)
                continue;
            const auto next = std::upper_bound(starts.begin(), starts.end(), from);
            const qsizetype k = qsizetype(next - starts.begin()) - 1;
            if (from < *next - 1)  // not the "\n" between two of them
                used[source.first + k][from - starts[k]] = true;
        }
    }

    // The source widened to the kept lines before or after it, one at a time (two, with a line
    // deleted between them), while those are gone and together they keep more characters of the line
    // in second forms, among them all the source kept: the lines joined into it. The source itself may
    // stand elsewhere (a line of its text left where it was stands for it). Another line may come
    // from one of them too, as both parts of a line broken in two do when one of them was then
    // joined to another.
    void joinNeighbours(const QString& line, Source& source)
    {
        const auto& lines = m_kept.lines;
        const auto free = [&](qsizetype k) { return k >= 0 && k < qsizetype(lines.size()) && m_gone[k]; };
        qsizetype kept = secondFormsMatched(line, source.alignment);
        bool widened = true;
        while (widened) {
            widened = false;
            const qsizetype last = source.first + source.count - 1;
            for (const auto& [first, count] : {std::pair{source.first - 1, source.count + 1},
                                              std::pair{source.first, source.count + 1},
                                              std::pair{source.first - 2, source.count + 2},
                                              std::pair{source.first, source.count + 2}}) {
                const bool takes = first < source.first
                    ? free(first) && (first + 1 == source.first || free(first + 1))
                    : free(last + 1) && (first + count - 1 == last + 1 || free(last + 2));
                if (!takes || count > kMostJoined)
                    continue;
                if (m_budget.exhausted())
                    return;
                Alignment joined = characteralignment::align(line, sourceText(m_kept, first, count),
                                                             sourceSecondForms(first, count), m_budget);
                const qsizetype keeps = secondFormsMatched(line, joined);
                if (keeps > kept && keepsAllOf(line, source.alignment, joined)) {
                    source = {first, count, std::move(joined), source.well};
                    kept = keeps;
                    widened = true;
                    break;
                }
            }
        }
    }

    const QStringList& m_lines;
    const KeptLines& m_kept;
    Budget& m_budget;
    std::vector<bool> m_gone;     // by kept line: no line stands for it
    std::vector<Place> m_places;  // by line now
};

}  // namespace

QString sourceText(const KeptLines& kept, qsizetype first, qsizetype count)
{
    QString text = kept.lines[first].text;
    for (qsizetype k = first + 1; k < first + count; ++k)
        text += QLatin1Char('\n') + kept.lines[k].text;
    return text;
}

namespace {

// Whether the source holds the whole line as one run: every character matched, each right after
// the one before or after the break between two of its kept lines (a line joined to the next).
bool holdsAsOneRun(const Source& source, const KeptLines& kept)
{
    const std::vector<qsizetype>& from = source.alignment.from;
    const QString text = sourceText(kept, source.first, source.count);
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] < 0)
            return false;
        if (i > 0 && from[i] != from[i - 1] + 1
            && !(from[i] == from[i - 1] + 2 && text[from[i - 1] + 1] == QLatin1Char('\n')))
            return false;
    }
    return true;
}

}  // namespace

Matching match(const QStringList& lines, const KeptLines& kept, bool edits, qint64 alignmentSteps,
               platform::PacedStopCheck& paced)
{
    Matching out;
    out.mayBeKept.assign(lines.size(), false);
    Standing standing = standingLines(lines, kept, edits, out.mayBeKept, paced);
    out.sourceOf.assign(lines.size(), -1);
    out.standing = standing.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (standing.copies[i] >= 0)
            out.standing[i] = standing.copies[i];
    }
    if (!edits)
        return out;
    // Lines that are not kept lines, and copies: a copy of a line, pasted near one of its parts, is
    // also that part edited.
    std::vector<qsizetype> edited;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        if (standing.lines[i] < 0 && kept.holdsASecondForm(lines.at(i), paced)) {
            edited.push_back(i);
            out.mayBeKept[i] = true;
        }
    }
    if (edited.empty())
        return out;
    Budget budget(alignmentSteps, paced);
    for (auto& [line, source] : SourceFinder(lines, standing.lines, kept, budget).find(edited)) {
        if (standing.copies[line] >= 0) {
            // Rather a copy, unless the line is one of the parts of a line broken in several: its
            // source, matched well or what other parts left of it, holds the whole line as one run;
            // or it is also a copy of a line of the same text written as the encoder writes it.
            const bool part = (source.well || source.partOfBroken) && holdsAsOneRun(source, kept);
            if (!part && (!source.partOfBroken || kept.lines[standing.copies[line]].encoderDiffers))
                continue;
            out.standing[line] = -1;
        }
        out.sourceOf[line] = qsizetype(out.sources.size());
        out.sources.push_back(std::move(source));
    }
    return out;
}

}  // namespace keptlinematching
