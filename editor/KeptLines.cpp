#include "editor/KeptLines.h"

#include "editor/KeptLineMatching.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

bool KeptLines::holdsASecondForm(QStringView line) const
{
    return std::any_of(line.begin(), line.end(), [this](QChar c) { return secondForms.test(c.unicode()); });
}

namespace keptlines {

namespace {

using Encoding = DocumentFormat::Encoding;

bool isStateless(Encoding encoding)
{
    return encoding == Encoding::ShiftJis || encoding == Encoding::EucJp;
}

// The lines of a Japanese-encoded file, whatever breaks them ("\r\n", "\r" or "\n"): in these
// encodings the two bytes stand for themselves and never occur inside a character.
QList<QByteArray> byteLines(QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    QList<QByteArray> lines;
    const char* const data = bytes.data();
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (data[i] != '\n' && data[i] != '\r')
            continue;
        paced.worked(i + 1 - from);
        lines.append(QByteArray(data + from, i - from));
        if (data[i] == '\r' && i + 1 < bytes.size() && data[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    lines.append(QByteArray(data + from, bytes.size() - from));
    return lines;
}

// The text's lines, as QString::split gives them, looking at `paced` as it goes: a long document has
// hundreds of thousands.
QStringList textLines(const QString& text, platform::PacedStopCheck& paced)
{
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(QLatin1Char('\n'), from);
        const qsizetype end = at < 0 ? text.size() : at;
        paced.worked(end + 1 - from);
        lines.append(text.sliced(from, end - from));
        if (at < 0)
            return lines;
        from = at + 1;
    }
}

// The steps the alignments of one save may take, for each character of its text and at least: far
// more than edits by hand need, and a bound on a text whose every line was replaced by others alike
// (a few milliseconds for a short text, linear in a long one).
constexpr qint64 kAlignmentStepsPerCharacter = 32;
constexpr qint64 kAlignmentStepsAtLeast = 1 << 20;

// Where each character of a text starts in its bytes, and where the last ends; empty when the bytes
// do not break into one character of the text each.
std::vector<qsizetype> characterOffsets(QStringView text, QByteArrayView bytes, Encoding encoding)
{
    std::vector<qsizetype> offsets;
    offsets.reserve(text.size() + 1);
    for (qsizetype at = 0; at < bytes.size(); at += textcodecs::characterLength(encoding, bytes, at))
        offsets.push_back(at);
    offsets.push_back(bytes.size());
    if (qsizetype(offsets.size()) != text.size() + 1)
        return {};
    return offsets;
}

// For each character of a line, whether its bytes as read are not those the encoder wrote for it;
// empty when none is.
std::vector<bool> secondFormsIn(QStringView text, QByteArrayView read, const std::optional<QByteArray>& written,
                                Encoding encoding)
{
    if (written == read)
        return {};
    const std::vector<qsizetype> readAt = characterOffsets(text, read, encoding);
    const std::vector<qsizetype> writtenAt =
        written ? characterOffsets(text, *written, encoding) : std::vector<qsizetype>();
    std::vector<bool> differs(text.size(), true);
    if (readAt.empty() || writtenAt.empty())
        return differs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        differs[i] = read.sliced(readAt[i], readAt[i + 1] - readAt[i])
            != QByteArrayView(*written).sliced(writtenAt[i], writtenAt[i + 1] - writtenAt[i]);
    }
    return differs;
}

// Which characters of some lines are in a second form, noted line by line in order and taken so:
// few lines of a long document have one.
class SecondFormsByLine {
public:
    void note(qsizetype line, std::vector<bool> forms) { m_forms.emplace_back(line, std::move(forms)); }
    // Those of the line, or none; the lines before it are let go.
    std::vector<bool> take(qsizetype line);

private:
    std::vector<std::pair<qsizetype, std::vector<bool>>> m_forms;  // by line
    std::size_t m_next = 0;
};

std::vector<bool> SecondFormsByLine::take(qsizetype line)
{
    while (m_next < m_forms.size() && m_forms[m_next].first < line)
        ++m_next;
    if (m_next == m_forms.size() || m_forms[m_next].first != line)
        return {};
    return std::move(m_forms[m_next++].second);
}

QByteArray sourceBytes(const KeptLines& kept, const keptlinematching::Source& source)
{
    QByteArray bytes = kept.lines[source.first].bytes;
    for (qsizetype k = source.first + 1; k < source.first + source.count; ++k)
        bytes += '\n' + kept.lines[k].bytes;
    return bytes;
}

// The line with the bytes of its characters matched in the source, the rest encoded anew.
std::optional<QByteArray> spliced(QStringView line, const KeptLines& kept, const keptlinematching::Source& source,
                                  Encoding encoding, textcodecs::Encoder& encoder)
{
    const QString text = keptlinematching::sourceText(kept, source.first, source.count);
    const QByteArray bytes = sourceBytes(kept, source);
    const std::vector<qsizetype> offsets = characterOffsets(text, bytes, encoding);
    if (offsets.empty())
        return encoder(line);
    QByteArray out;
    qsizetype typed = 0;  // the start of the characters to encode anew
    const auto flushTyped = [&](qsizetype end) {
        if (end == typed)
            return true;
        const auto encoded = encoder(line.sliced(typed, end - typed));
        if (!encoded)
            return false;
        out += *encoded;
        return true;
    };
    const std::vector<qsizetype>& from = source.alignment.from;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (from[i] < 0)
            continue;
        if (!flushTyped(i))
            return std::nullopt;
        out += QByteArrayView(bytes).sliced(offsets[from[i]], offsets[from[i] + 1] - offsets[from[i]]);
        typed = i + 1;
    }
    if (!flushTyped(line.size()))
        return std::nullopt;
    return out;
}

}  // namespace

std::shared_ptr<const KeptLines> of(const QString& text, QByteArrayView bytes, Encoding encoding,
                                        const platform::StopCheck& stop)
{
    platform::PacedStopCheck paced(stop);
    textcodecs::Encoder encoder(encoding);  // the Japanese encodings keep no state from one line to the next
    const QList<QByteArray> lineBytes = byteLines(bytes, paced);
    const QStringList lines = textLines(text, paced);
    if (lineBytes.size() != lines.size())
        return nullptr;
    auto kept = std::make_shared<KeptLines>();
    const bool stateless = isStateless(encoding);
    QSet<QString> differing;
    std::vector<bool> encoderDiffers(lines.size(), false);
    SecondFormsByLine inSecondForm;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(lines.at(i).size() + 1);
        const std::optional<QByteArray> written = encoder(lines.at(i));
        if (written == lineBytes.at(i))
            continue;
        encoderDiffers[i] = true;
        if (!stateless) {
            differing.insert(lines.at(i));
            continue;
        }
        std::vector<bool> forms = secondFormsIn(lines.at(i), lineBytes.at(i), written, encoding);
        for (qsizetype c = 0; c < lines.at(i).size(); ++c) {
            if (forms[c])
                kept->secondForms.set(lines.at(i)[c].unicode());
        }
        inSecondForm.note(i, std::move(forms));
    }
    // Every line with such a text is kept, also those the encoder would give back: the n-th line with
    // the text is written as the n-th was read. In Shift_JIS and EUC-JP, so is every line with a
    // character that some line holds in a second form (such a line is one of them): as it stands, it
    // tells an edited line from one that is not.
    kept->lineCount = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(lines.at(i).size() + 1);
        if (stateless ? !kept->holdsASecondForm(lines.at(i)) : !differing.contains(lines.at(i)))
            continue;
        kept->byText[lines.at(i)].append(qsizetype(kept->lines.size()));
        kept->lines.push_back({i, lines.at(i), lineBytes.at(i), encoderDiffers[i], inSecondForm.take(i)});
    }
    return kept;
}

std::optional<QByteArray> encode(const QString& text, const KeptLines& kept, Encoding encoding,
                                 textcodecs::Encoder& encoder, std::shared_ptr<const KeptLines>* keptFromNowOn,
                                 const platform::StopCheck& stop)
{
    platform::PacedStopCheck paced(stop);
    const QStringList lines = textLines(text, paced);
    const keptlinematching::Matching matching =
        keptlinematching::match(lines, kept, isStateless(encoding),
                                kAlignmentStepsAtLeast + kAlignmentStepsPerCharacter * text.size(), stop);
    const std::vector<qsizetype>& standing = matching.standing;

    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    std::vector<qsizetype> starts;  // of each line's bytes, when the kept lines are to follow them
    std::vector<bool> encoderDiffers;
    SecondFormsByLine inSecondForm;  // of the lines spliced
    if (keptFromNowOn) {
        starts.reserve(lines.size() + 1);
        encoderDiffers.assign(lines.size(), false);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(lines.at(i).size() + 1);
        if (i > 0)
            bytes += '\n';
        if (keptFromNowOn)
            starts.push_back(bytes.size());
        if (standing[i] >= 0) {
            bytes += kept.lines[standing[i]].bytes;
            if (keptFromNowOn)
                encoderDiffers[i] = kept.lines[standing[i]].encoderDiffers;
            continue;
        }
        if (matching.sourceOf[i] >= 0) {
            const auto line = spliced(lines.at(i), kept, matching.sources[matching.sourceOf[i]], encoding, encoder);
            if (!line)
                return std::nullopt;
            if (keptFromNowOn) {
                const std::optional<QByteArray> written = encoder(lines.at(i));
                encoderDiffers[i] = written != *line;
                inSecondForm.note(i, secondFormsIn(lines.at(i), *line, written, encoding));
            }
            bytes += *line;
            continue;
        }
        const auto line = encoder(lines.at(i));
        if (!line)
            return std::nullopt;
        bytes += *line;
    }

    if (keptFromNowOn) {
        starts.push_back(bytes.size() + 1);
        // As `of` keeps them. In Shift_JIS and EUC-JP a line not in the encoder's form holds a
        // character in a second form, which every line with its text holds too.
        QSet<QString> differing;
        if (!isStateless(encoding)) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (encoderDiffers[i])
                    differing.insert(lines.at(i));
            }
        }
        auto next = std::make_shared<KeptLines>();
        next->lineCount = lines.size();
        next->secondForms = kept.secondForms;
        next->lines.reserve(kept.lines.size() + lines.size() / 64);
        next->byText.reserve(kept.byText.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool keep = matching.mayBeKept[i]
                && (isStateless(encoding) ? next->holdsASecondForm(lines.at(i)) : differing.contains(lines.at(i)));
            if (!keep)
                continue;
            next->byText[lines.at(i)].append(qsizetype(next->lines.size()));
            if (standing[i] >= 0) {
                const KeptLines::Line& line = kept.lines[standing[i]];
                next->lines.push_back({i, line.text, line.bytes, line.encoderDiffers, line.inSecondForm});
            } else {
                next->lines.push_back({i, lines.at(i), bytes.sliced(starts[i], starts[i + 1] - 1 - starts[i]),
                                       encoderDiffers[i], inSecondForm.take(i)});
            }
        }
        *keptFromNowOn = std::move(next);
    }
    return bytes;
}

}  // namespace keptlines
