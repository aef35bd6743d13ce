#include "editor/VerbatimLines.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace verbatimlines {

namespace {

using Encoding = DocumentFormat::Encoding;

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

// How far from where a kept line is thought to stand now its edited lines are looked for: edits
// that add or take out lines between two kept lines move it by that many.
constexpr qsizetype kSearchReach = 64;

// Where each character of a kept line starts in its bytes, and where the last ends; empty when its
// bytes do not break into one character of its text each.
std::vector<qsizetype> characterOffsets(const VerbatimLines::Line& line, Encoding encoding)
{
    std::vector<qsizetype> offsets;
    offsets.reserve(line.text.size() + 1);
    for (qsizetype at = 0; at < line.bytes.size(); at += textcodecs::characterLength(encoding, line.bytes, at))
        offsets.push_back(at);
    offsets.push_back(line.bytes.size());
    if (qsizetype(offsets.size()) != line.text.size() + 1)
        return {};
    return offsets;
}

// How a line of the text begins and ends as a kept line did: the characters they share at the
// start, and at the end beyond those.
struct SharedEnds {
    qsizetype start = 0;
    qsizetype end = 0;
};

SharedEnds sharedEnds(QStringView line, QStringView kept)
{
    const qsizetype most = std::min(line.size(), kept.size());
    SharedEnds shared;
    while (shared.start < most && line[shared.start] == kept[shared.start])
        ++shared.start;
    while (shared.start + shared.end < most && line[line.size() - 1 - shared.end] == kept[kept.size() - 1 - shared.end])
        ++shared.end;
    return shared;
}

// The line in the kept line's bytes where it is as the kept line was, the rest encoded anew.
std::optional<QByteArray> spliced(QStringView line, const VerbatimLines::Line& kept, Encoding encoding,
                                  textcodecs::Encoder& encoder)
{
    const std::vector<qsizetype> offsets = characterOffsets(kept, encoding);
    if (offsets.empty())
        return encoder(line);
    const SharedEnds shared = sharedEnds(line, kept.text);
    const auto middle = encoder(line.sliced(shared.start, line.size() - shared.start - shared.end));
    if (!middle)
        return std::nullopt;
    QByteArray bytes = kept.bytes.first(offsets[shared.start]);
    bytes += *middle;
    bytes += QByteArrayView(kept.bytes).sliced(offsets[kept.text.size() - shared.end]);
    return bytes;
}

// For each line of the text that is not a kept line as it stands, the kept line it was edited from,
// if any: among the kept lines that no longer stand in the text, the one near its place whose start
// and end it shares most of, at least half of the shorter of the two (so that both halves of a line
// broken in two find it). Where a kept line stands now is told by the kept lines that still stand
// before and after it.
std::vector<qsizetype> editedFrom(const QStringList& lines, const std::vector<qsizetype>& standing,
                                  const VerbatimLines& kept)
{
    std::vector<qsizetype> source(lines.size(), -1);
    std::vector<std::pair<qsizetype, qsizetype>> anchors;  // (number as read, line now) of the standing
    std::vector<bool> stands(kept.lines.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (standing[i] >= 0) {
            anchors.emplace_back(kept.lines[standing[i]].number, i);
            stands[standing[i]] = true;
        }
    }
    std::sort(anchors.begin(), anchors.end());
    std::vector<qsizetype> best(lines.size(), 0);
    for (std::size_t k = 0; k < kept.lines.size(); ++k) {
        if (stands[k])
            continue;
        const VerbatimLines::Line& gone = kept.lines[k];
        const auto next = std::lower_bound(anchors.begin(), anchors.end(), std::make_pair(gone.number, qsizetype(0)));
        const auto previous = next == anchors.begin() ? anchors.end() : next - 1;
        const qsizetype low = previous == anchors.end() ? 0 : previous->second + 1;
        const qsizetype high = next == anchors.end() ? lines.size() - 1 : next->second - 1;
        if (low > high)
            continue;
        const qsizetype guess = previous == anchors.end() ? gone.number : previous->second + gone.number - previous->first;
        const qsizetype centre = std::clamp(guess, low, high);
        for (qsizetype i = std::max(low, centre - kSearchReach); i <= std::min(high, centre + kSearchReach); ++i) {
            if (standing[i] >= 0)
                continue;
            const SharedEnds shared = sharedEnds(lines.at(i), gone.text);
            const qsizetype score = shared.start + shared.end;
            if (score > best[i] && 2 * score >= std::min(lines.at(i).size(), gone.text.size())) {
                best[i] = score;
                source[i] = qsizetype(k);
            }
        }
    }
    return source;
}

}  // namespace

std::shared_ptr<const VerbatimLines> of(const QString& text, QByteArrayView bytes, Encoding encoding)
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
    // Every line with such a text is kept, also those the encoder would give back: the n-th line with
    // the text is written as the n-th was read.
    auto verbatim = std::make_shared<VerbatimLines>();
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        if (!differing.contains(textLines.at(i)))
            continue;
        verbatim->byText[textLines.at(i)].append(qsizetype(verbatim->lines.size()));
        verbatim->lines.push_back({i, textLines.at(i), lineBytes.at(i)});
    }
    return verbatim;
}

std::optional<QByteArray> encode(const QString& text, const VerbatimLines& kept, Encoding encoding,
                                 textcodecs::Encoder& encoder)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The n-th line with a kept text stands for the n-th kept line with that text.
    std::vector<qsizetype> standing(lines.size(), -1);
    QHash<QString, qsizetype> used;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto forms = kept.byText.constFind(lines.at(i));
        if (forms != kept.byText.constEnd() && used[lines.at(i)] < forms->size())
            standing[i] = forms->at(used[lines.at(i)]++);
    }
    const bool stateless = encoding == Encoding::ShiftJis || encoding == Encoding::EucJp;
    const std::vector<qsizetype> source = stateless ? editedFrom(lines, standing, kept) : std::vector<qsizetype>();

    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            bytes += '\n';
        if (standing[i] >= 0) {
            bytes += kept.lines[standing[i]].bytes;
            continue;
        }
        const auto encoded = stateless && source[i] >= 0
            ? spliced(lines.at(i), kept.lines[source[i]], encoding, encoder)
            : encoder(lines.at(i));
        if (!encoded)
            return std::nullopt;
        bytes += *encoded;
    }
    return bytes;
}

}  // namespace verbatimlines
