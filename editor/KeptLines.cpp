#include "editor/KeptLines.h"

#include "editor/KeptLineMatching.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

bool isLong(QStringView text)
{
    return text.size() > platform::kStopLookInterval;
}

size_t hashOf(QStringView text, platform::PacedStopCheck& paced)
{
    size_t hash = 0;
    for (const platform::Piece& piece : paced.pieces(text.size()))
        hash = qHashBits(text.constData() + piece.from, piece.size() * sizeof(QChar), hash);
    return hash;
}

// Where the long text's lines are in byLongText; -1 when it has none.
qsizetype longTextAt(const KeptLines& kept, QStringView text, size_t hash, platform::PacedStopCheck& paced)
{
    for (std::size_t at = 0; at < kept.byLongText.size(); ++at) {
        const auto& [textHash, lines] = kept.byLongText[at];
        if (textHash == hash && platform::sameInPieces(text, QStringView(kept.lines[lines.front()].text), paced))
            return qsizetype(at);
    }
    return -1;
}

}  // namespace

const QList<qsizetype>* KeptLines::linesWith(QStringView text, platform::PacedStopCheck& paced) const
{
    if (isLong(text)) {
        const qsizetype at = longTextAt(*this, text, hashOf(text, paced), paced);
        return at < 0 ? nullptr : &byLongText[at].second;
    }
    paced.worked(text.size());
    const auto found = byText.constFind(QString::fromRawData(text.constData(), text.size()));
    return found == byText.constEnd() ? nullptr : &*found;
}

void KeptLines::add(Line line, platform::PacedStopCheck& paced)
{
    const qsizetype index = qsizetype(lines.size());
    if (isLong(line.text)) {
        const size_t hash = hashOf(line.text, paced);
        if (const qsizetype at = longTextAt(*this, line.text, hash, paced); at >= 0)
            byLongText[at].second.append(index);
        else
            byLongText.emplace_back(hash, QList<qsizetype>{index});
    } else {
        paced.worked(line.text.size());
        byText[line.text].append(index);
    }
    lines.push_back(std::move(line));
}

bool KeptLines::holdsASecondForm(QStringView line) const
{
    return std::any_of(line.begin(), line.end(), [this](QChar c) { return secondForms.test(c.unicode()); });
}

bool KeptLines::holdsASecondForm(QStringView line, platform::PacedStopCheck& paced) const
{
    for (const platform::Piece& piece : paced.pieces(line.size())) {
        if (holdsASecondForm(line.sliced(piece.from, piece.size())))
            return true;
    }
    return false;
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
QList<QByteArrayView> byteLines(QByteArrayView bytes, platform::PacedStopCheck& paced)
{
    QList<QByteArrayView> lines;
    const char* const data = bytes.data();
    qsizetype from = 0;
    qsizetype i = 0;
    for (platform::Piece& piece : paced.pieces(bytes.size())) {
        for (; i < piece.to; ++i) {
            if (data[i] != '\n' && data[i] != '\r')
                continue;
            lines.append(bytes.sliced(from, i - from));
            if (data[i] == '\r' && i + 1 < bytes.size() && data[i + 1] == '\n')
                ++i;
            from = i + 1;
        }
        piece.to = i;  // past a "\r\n" across its end
    }
    lines.append(bytes.sliced(from));
    return lines;
}

// The text's lines, as QString::split gives them.
QList<QStringView> textLines(QStringView text, platform::PacedStopCheck& paced)
{
    QList<QStringView> lines;
    qsizetype from = 0;
    for (const platform::Piece& piece : paced.pieces(text.size())) {
        const QStringView stretch = text.first(piece.to);
        for (qsizetype at; (at = stretch.indexOf(QLatin1Char('\n'), std::max(from, piece.from))) >= 0; from = at + 1)
            lines.append(text.sliced(from, at - from));
    }
    lines.append(text.sliced(from));
    return lines;
}

// The text's lines as strings over the text's own characters, which they must not outlive: copies
// would take time to make, and more to let go of at once, a document having hundreds of thousands.
QStringList textLines(const QString& text, platform::PacedStopCheck& paced)
{
    const QList<QStringView> views = textLines(QStringView(text), paced);
    QStringList lines;
    lines.reserve(views.size());
    for (const QStringView line : views) {
        paced.worked(1);
        lines.append(QString::fromRawData(line.constData(), line.size()));
    }
    return lines;
}

// A line's characters or bytes, copied in pieces: a line can be the whole document.
QString copied(QStringView line, platform::PacedStopCheck& paced)
{
    QString out;
    out.reserve(line.size());
    for (const platform::Piece& piece : paced.pieces(line.size()))
        out.append(line.sliced(piece.from, piece.size()));
    return out;
}

void append(QByteArray& bytes, QByteArrayView line, platform::PacedStopCheck& paced)
{
    for (const platform::Piece& piece : paced.pieces(line.size()))
        bytes.append(line.sliced(piece.from, piece.size()));
}

QByteArray copied(QByteArrayView line, platform::PacedStopCheck& paced)
{
    QByteArray out;
    out.reserve(line.size());
    append(out, line, paced);
    return out;
}

// The steps the alignments of one save may take, for each character of its text and at least: far
// more than edits by hand need, and a bound on a text whose every line was replaced by others alike
// (a few milliseconds for a short text, linear in a long one).
constexpr qint64 kAlignmentStepsPerCharacter = 32;
constexpr qint64 kAlignmentStepsAtLeast = 1 << 20;

// Where `count` characters from `at` end in the bytes; -1 when the bytes end first.
qsizetype charactersEnd(Encoding encoding, QByteArrayView bytes, qsizetype at, qsizetype count)
{
    for (; count > 0; --count) {
        if (at >= bytes.size())
            return -1;
        at += textcodecs::characterLength(encoding, bytes, at);
    }
    return at;
}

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

// Appends, for each character of a piece of a line, whether its bytes as read are not those the
// encoder wrote for it; false, appending nothing, when either bytes do not break into one character of
// it each.
bool appendSecondForms(QStringView text, QByteArrayView read, QByteArrayView written, Encoding encoding,
                       std::vector<bool>& forms)
{
    const std::vector<qsizetype> readAt = characterOffsets(text, read, encoding);
    const std::vector<qsizetype> writtenAt = characterOffsets(text, written, encoding);
    if (readAt.empty() || writtenAt.empty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        forms.push_back(read.sliced(readAt[i], readAt[i + 1] - readAt[i])
                        != written.sliced(writtenAt[i], writtenAt[i + 1] - writtenAt[i]));
    }
    return true;
}

// For each character of a line, whether its bytes as read are not those the encoder wrote for it
// (all of them when the bytes do not break into one character each); empty when none is.
std::vector<bool> secondFormsIn(QStringView text, QByteArrayView read, const std::optional<QByteArray>& written,
                                Encoding encoding)
{
    if (written == read)
        return {};
    std::vector<bool> forms;
    forms.reserve(text.size());
    if (!written || !appendSecondForms(text, read, *written, encoding, forms))
        forms.assign(text.size(), true);
    return forms;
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

// Whether the encoder writes the line as it was read, compared piece by piece. In Shift_JIS and
// EUC-JP (forms given), gives for each character whether it is written otherwise (as secondFormsIn,
// empty when none is).
bool writtenAsRead(QStringView line, QByteArrayView read, Encoding encoding, textcodecs::Encoder& encoder,
                   std::vector<bool>* forms, platform::PacedStopCheck& paced)
{
    qsizetype at = 0;        // where the piece's bytes as read start
    qsizetype compared = 0;  // the characters before the piece
    bool same = true;
    bool aligned = true;
    if (forms)
        forms->clear();
    const auto compare = [&](QStringView piece, QByteArray bytes) {
        const qsizetype before = compared;
        compared += piece.size();
        if (read.sliced(at).startsWith(bytes)) {
            at += bytes.size();
            if (!same)
                forms->insert(forms->end(), piece.size(), false);
            return true;
        }
        if (!forms) {
            same = false;
            return false;
        }
        if (same) {
            forms->reserve(line.size());
            forms->assign(before, false);
            same = false;
        }
        const qsizetype end = charactersEnd(encoding, read, at, piece.size());
        aligned = end >= 0 && appendSecondForms(piece, read.sliced(at, end - at), bytes, encoding, *forms);
        at = end;
        return aligned;
    };
    const bool written = encoder.write(line, std::ref(compare));  // by reference: no copy for each line
    const bool whole = written && aligned && at == read.size();
    if (forms && !whole) {
        paced.worked(line.size() / 8);  // a bit for each character
        forms->assign(line.size(), true);
    }
    return same && whole;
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
                                    platform::PacedStopCheck& paced)
{
    // The Japanese encodings keep no state from one line to the next.
    textcodecs::Encoder encoder(encoding, paced);
    const QList<QByteArrayView> lineBytes = byteLines(bytes, paced);
    const QList<QStringView> lines = textLines(QStringView(text), paced);
    if (lineBytes.size() != lines.size())
        return nullptr;
    auto kept = std::make_shared<KeptLines>();
    const bool stateless = isStateless(encoding);
    QSet<QStringView> differing;
    std::vector<bool> encoderDiffers(lines.size(), false);
    SecondFormsByLine inSecondForm;
    // Each line is told as one unit of work, and its characters by the steps that go through them.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        std::vector<bool> forms;
        encoderDiffers[i] =
            !writtenAsRead(lines.at(i), lineBytes.at(i), encoding, encoder, stateless ? &forms : nullptr, paced);
        if (!encoderDiffers[i])
            continue;
        if (!stateless) {
            differing.insert(lines.at(i));
            continue;
        }
        const QStringView line = lines.at(i);
        for (const platform::Piece& piece : paced.pieces(line.size())) {
            for (qsizetype c = piece.from; c < piece.to; ++c) {
                if (forms[c])
                    kept->secondForms.set(line[c].unicode());
            }
        }
        inSecondForm.note(i, std::move(forms));
    }
    // Every line with such a text is kept, also those the encoder would give back: the n-th line with
    // the text is written as the n-th was read. In Shift_JIS and EUC-JP, so is every line with a
    // character that some line holds in a second form (such a line is one of them): as it stands, it
    // tells an edited line from one that is not.
    kept->lineCount = lines.size();
    std::vector<bool> keep(lines.size(), false);
    qsizetype keptCount = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        keep[i] = stateless ? kept->holdsASecondForm(lines.at(i), paced) : differing.contains(lines.at(i));
        keptCount += keep[i];
    }
    // Room made at once: growing the tables of hundreds of thousands of lines moves them all.
    kept->lines.reserve(keptCount);
    kept->byText.reserve(keptCount);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        if (!keep[i])
            continue;
        kept->add({i, copied(lines.at(i), paced), copied(lineBytes.at(i), paced), encoderDiffers[i],
                   inSecondForm.take(i)},
                  paced);
    }
    return kept;
}

std::optional<QByteArray> encode(const QString& text, const KeptLines& kept, Encoding encoding,
                                 textcodecs::Encoder& encoder, platform::PacedStopCheck& paced,
                                 std::shared_ptr<const KeptLines>* keptFromNowOn)
{
    const QStringList lines = textLines(text, paced);
    const keptlinematching::Matching matching =
        keptlinematching::match(lines, kept, isStateless(encoding),
                                kAlignmentStepsAtLeast + kAlignmentStepsPerCharacter * text.size(), paced);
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
    // Each line is told as one unit of work, and its characters by the steps that go through them.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        paced.worked(1);
        if (i > 0)
            bytes += '\n';
        if (keptFromNowOn)
            starts.push_back(bytes.size());
        if (standing[i] >= 0) {
            append(bytes, kept.lines[standing[i]].bytes, paced);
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
        if (!encoder.write(lines.at(i), [&bytes](QStringView, QByteArray piece) {
                bytes += piece;
                return true;
            })) {
            return std::nullopt;
        }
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
                && (isStateless(encoding) ? next->holdsASecondForm(lines.at(i), paced)
                                          : differing.contains(lines.at(i)));
            if (!keep)
                continue;
            if (standing[i] >= 0) {
                const KeptLines::Line& line = kept.lines[standing[i]];
                next->add({i, line.text, line.bytes, line.encoderDiffers, line.inSecondForm}, paced);
            } else {
                // Copied: the lines are the text's own characters.
                next->add({i, QStringView(lines.at(i)).toString(), bytes.sliced(starts[i], starts[i + 1] - 1 - starts[i]),
                           encoderDiffers[i], inSecondForm.take(i)},
                          paced);
            }
        }
        *keptFromNowOn = std::move(next);
    }
    return bytes;
}

}  // namespace keptlines
