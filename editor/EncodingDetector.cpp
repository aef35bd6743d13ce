#include "editor/EncodingDetector.h"

#include "editor/TextCodecs.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

using namespace textcodecs;

namespace {

// A megabyte of the lines that tell an encoding tells it as well as all of them would, at a
// fraction of the time.
constexpr qsizetype kSample = 1024 * 1024;

// ---------------------------------------------------------------------------------------------
// The lines that tell the encoding

enum class Telling {
    HighBytes,  // what EUC-JP, Shift_JIS and Windows-1252 differ in
    Escapes,  // what ISO-2022-JP switches its character sets with
};

// Where the first byte of the kind is; -1 when there is none.
qsizetype firstTellingByte(QByteArrayView bytes, Telling telling)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    if (telling == Telling::Escapes) {
        const void* at = std::memchr(begin, '\x1b', end - begin);
        return at ? static_cast<const char*>(at) - begin : -1;
    }
    // Eight bytes at a time: a log's megabytes of ASCII pass at the speed of memory.
    const char* p = begin;
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; p != end; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return p - begin;
    }
    return -1;
}

// Where the first byte `find` finds in the bytes from `from` on is; -1 when there is none. Searched
// in the pieces `paced` gives: a stretch of ASCII, or a line, can be the whole document.
template <class Find>
qsizetype findInPieces(QByteArrayView bytes, qsizetype from, platform::PacedStopCheck& paced, const Find& find)
{
    for (const platform::Piece& piece : paced.pieces(bytes.size(), from)) {
        if (const qsizetype at = find(bytes.sliced(piece.from, piece.size())); at >= 0) {
            paced.worked(at);  // the piece as far as it was searched
            return piece.from + at;
        }
    }
    return -1;
}

// Where the line that holds the byte at `at` starts, at `from` or after.
qsizetype lineStart(QByteArrayView bytes, qsizetype from, qsizetype at, platform::PacedStopCheck& paced)
{
    // Back from the byte, in pieces counted from it.
    for (const platform::Piece& piece : paced.pieces(at - from)) {
        const qsizetype pieceStart = at - piece.to;
        if (const qsizetype lineFeed = bytes.sliced(pieceStart, piece.size()).lastIndexOf('\n'); lineFeed >= 0) {
            paced.worked(piece.size() - lineFeed);  // the piece as far back as it was searched
            return pieceStart + lineFeed + 1;
        }
    }
    return from;
}

// A stretch of whole lines of a document's bytes.
struct ByteRange {
    qsizetype from = 0;
    qsizetype to = 0;
};

// The lines that hold a byte of the kind, in the document's order, up to about kSample bytes (a
// line is taken whole however long it is); lines that follow each other make one range. No
// character of the encodings judged here holds "\n", so each range decodes on its own.
std::vector<ByteRange> tellingLines(QByteArrayView bytes, Telling telling, platform::PacedStopCheck& paced)
{
    std::vector<ByteRange> lines;
    qsizetype taken = 0;
    for (qsizetype next = 0; taken < kSample && next < bytes.size();) {
        const qsizetype at =
            findInPieces(bytes, next, paced, [telling](QByteArrayView piece) { return firstTellingByte(piece, telling); });
        if (at < 0)
            break;
        const qsizetype from = lineStart(bytes, next, at, paced);
        const qsizetype lineEnd = findInPieces(bytes, at, paced, [](QByteArrayView piece) {
            const void* found = std::memchr(piece.data(), '\n', piece.size());
            return found ? static_cast<const char*>(found) - piece.data() : qsizetype(-1);
        });
        const qsizetype to = lineEnd >= 0 ? lineEnd + 1 : bytes.size();
        if (!lines.empty() && lines.back().to == from)
            lines.back().to = to;
        else
            lines.push_back({from, to});
        taken += to - from;
        next = to;
    }
    return lines;
}

// The character-set detector's name for the lines' character set, in capitals; empty when it
// cannot tell. The slowest step for each byte, it is fed in the pieces `paced` gives.
QByteArray detectedCharset(QByteArrayView bytes, const std::vector<ByteRange>& lines, platform::PacedStopCheck& paced)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                           uchardet_delete);
    if (!detector)
        return {};
    qsizetype fed = 0;
    for (const ByteRange& range : lines) {
        const qsizetype size = std::min(range.to - range.from, kSample - fed);
        if (size <= 0)
            break;
        for (const platform::Piece& piece : paced.pieces(size)) {
            if (uchardet_handle_data(detector.get(), bytes.data() + range.from + piece.from, piece.size()) != 0)
                return {};
        }
        fed += size;
    }
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get())).toUpper();
}

QByteArray detectorName(Encoding encoding)
{
    return QByteArray(japaneseName(encoding)).toUpper();
}

// ---------------------------------------------------------------------------------------------
// Whether bytes read as Japanese

// How often a character of a Japanese encoding turns up in Japanese text. Western text read in
// these encodings is another matter: an accented letter of Windows-1252 (0xC0 to 0xFF) read as a
// first byte, with the letter after it as the second, lands in the rows that Japanese text almost
// never holds: the second level of kanji, the NEC and IBM extensions, the rows for the user's own
// characters, half-width katakana, and in EUC-JP control characters. Only Windows-1252's curly
// quotes and dashes (0x91 to 0x97) land among the common kanji.
enum class Likelihood {
    Script,  // kana and Japanese punctuation: what Japanese writing is made of
    Everyday,  // the common kanji (level 1), circled numbers, box drawing
    Unlikely,
};

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The row of JIS X 0208 that a character of two bytes is in, 1 to 94; beyond that for Shift_JIS's
// rows for the user's own characters and the IBM extensions.
int jisRow(Encoding encoding, unsigned char first, unsigned char second)
{
    if (encoding == Encoding::EucJp)
        return first - 0xA0;
    if (first >= 0xF0)
        return 95;
    const int pair = first <= 0x9F ? first - 0x81 : first - 0xC1;  // each first byte covers two rows
    return pair * 2 + 1 + (second >= 0x9F ? 1 : 0);
}

Likelihood likelihoodOfRow(int row)
{
    if (row >= 1 && row <= 5)  // punctuation, symbols, full-width letters and digits, hiragana, katakana
        return Likelihood::Script;
    if (row == 8 || row == 13 || (row >= 16 && row <= 47))  // box drawing, NEC's symbols, level 1
        return Likelihood::Everyday;
    return Likelihood::Unlikely;  // Greek, Cyrillic, empty rows, level 2, the extensions
}

// Kana and Japanese punctuation weigh as much as three other characters: Western text read in these
// encodings all but never turns into one (its bytes would have to be Windows-1252's ‚ or ƒ, or
// ¡ to ¥, each followed by a byte above ASCII), so that a Japanese text with a rare kanji or two
// still reads as Japanese.
constexpr qsizetype kScriptWeight = 3;

// What the characters of a stretch of bytes say, counted.
struct Tally {
    qsizetype japanese = 0;
    qsizetype unlikely = 0;
};

// Tallies the run of characters above ASCII in bytes[from, to), which ASCII (or the stretch's
// ends) bound on either side. Western text gives itself away in two more ways. Its accented letters
// and dashes sit inside words, one or two bytes at a time, so two bytes that run straight on into a
// Latin letter are part of a Western word ("AÇÃO" reads "A楳O" in EUC-JP and "AﾇﾃO" in Shift_JIS,
// "this—perhaps" "this用erhaps"); Japanese puts a kanji after a Latin word ("iPhone版", "UNIX系"),
// and writes longer runs before one ("日本語Windows"). And in Shift_JIS its apostrophe, 0x92 (or
// 0x91), takes the letter after it as its second byte: "Don’t" reads "Don稚", a common kanji glued
// to the letter before it.
void tallyRun(Encoding encoding, QByteArrayView bytes, qsizetype from, qsizetype to, Tally& tally,
              platform::PacedStopCheck& paced)
{
    qsizetype script = 0;
    qsizetype everyday = 0;
    qsizetype unlikely = 0;
    qsizetype halfWidth = 0;  // the half-width katakana in a row so far
    const auto endHalfWidth = [&] {
        // A word of half-width katakana is Japanese; one alone is an accented capital of Windows-1252.
        (halfWidth >= 2 ? everyday : unlikely) += halfWidth;
        halfWidth = 0;
    };
    const bool afterLetter = from > 0 && isAsciiLetter(bytes[from - 1]);
    for (qsizetype at = from; at < to;) {
        const qsizetype length = textcodecs::characterLength(encoding, bytes, at);
        paced.worked(length);  // a run can be a long line of kanji
        const auto first = static_cast<unsigned char>(bytes[at]);
        const bool isHalfWidth = encoding == Encoding::ShiftJis ? (length == 1 && first >= 0xA1 && first <= 0xDF)
                                                                 : (length == 2 && first == 0x8E);
        if (isHalfWidth) {
            ++halfWidth;
            at += length;
            continue;
        }
        endHalfWidth();
        Likelihood likelihood = Likelihood::Unlikely;  // single bytes that start nothing; JIS X 0212
        if (length == 2) {
            const auto second = static_cast<unsigned char>(bytes[at + 1]);
            likelihood = likelihoodOfRow(jisRow(encoding, first, second));
            const bool apostrophe = encoding == Encoding::ShiftJis && at == from && afterLetter
                && (first == 0x91 || first == 0x92) && isAsciiLetter(char(second));
            if (apostrophe)
                likelihood = Likelihood::Unlikely;
        }
        ++(likelihood == Likelihood::Script ? script : likelihood == Likelihood::Everyday ? everyday : unlikely);
        at += length;
    }
    endHalfWidth();
    if (to - from <= 2 && script == 0 && to < bytes.size() && isAsciiLetter(bytes[to])) {
        unlikely += everyday;
        everyday = 0;
    }
    tally.japanese += kScriptWeight * script + everyday;
    tally.unlikely += unlikely;
}

// Whether the lines, read in EUC-JP or Shift_JIS (in which they decode cleanly), read as Japanese:
// judged from their bytes, by how likely each character is in Japanese text. The detector cannot
// judge a few words (it takes 日本語 in Shift_JIS for Windows-1252). They read as Japanese when more
// of their characters (kana weighed as above) are common in Japanese text than not; a tie goes to
// Windows-1252, which gives any bytes back as they were read.
bool readsAsJapanese(QByteArrayView bytes, const std::vector<ByteRange>& lines, Encoding encoding,
                     platform::PacedStopCheck& paced)
{
    Tally tally;
    qsizetype budget = kSample;  // a telling line can be the whole document
    for (const ByteRange& range : lines) {
        const QByteArrayView stretch = bytes.first(std::min(range.to, range.from + budget));
        for (qsizetype at = range.from; at < stretch.size();) {
            const qsizetype ascii = firstTellingByte(stretch.sliced(at), Telling::HighBytes);
            paced.worked(ascii < 0 ? stretch.size() - at : ascii);
            if (ascii < 0)
                break;
            at += ascii;
            qsizetype end = at;
            while (end < stretch.size() && static_cast<unsigned char>(stretch[end]) >= 0x80)
                end += textcodecs::characterLength(encoding, stretch, end);
            tallyRun(encoding, bytes, at, std::min(end, stretch.size()), tally, paced);
            at = end;
        }
        budget -= stretch.size() - range.from;
        if (budget <= 0)
            break;
    }
    return tally.japanese > tally.unlikely;
}

// ---------------------------------------------------------------------------------------------
// The two-byte Japanese encodings

// The bytes read in EUC-JP or Shift_JIS: the telling lines first, where most bytes that are not in
// the encoding fail and which the Japanese test reads, then the whole from those lines and the rest.
class TwoByteReading {
public:
    TwoByteReading(Encoding encoding, QByteArrayView bytes, const std::vector<ByteRange>& lines,
                   platform::PacedStopCheck& paced)
        : m_encoding(encoding)
        , m_bytes(bytes)
        , m_lines(lines)
        , m_paced(paced)
        , m_decoder(encoding)
    {
        qsizetype space = 0;
        for (const ByteRange& range : lines)
            space += m_decoder.requiredSpace(range.to - range.from);
        m_linesText.resize(space);
        QChar* out = m_linesText.data();
        for (const ByteRange& range : lines) {
            out = m_decoder.appendTo(out, bytes.sliced(range.from, range.to - range.from), m_paced);
            m_lineEnds.push_back(out - m_linesText.constData());
        }
        m_linesText.truncate(out - m_linesText.constData());
    }

    Encoding encoding() const { return m_encoding; }
    bool linesDecode() const { return !m_decoder.failed(); }

    std::optional<QString> whole()
    {
        if (m_lines.size() == 1 && m_lines.front().from == 0 && m_lines.front().to == m_bytes.size())
            return m_linesText;
        const auto gaps = [this](const auto& each) {
            qsizetype from = 0;
            for (const ByteRange& range : m_lines) {
                each(m_bytes.sliced(from, range.from - from));
                from = range.to;
            }
            each(m_bytes.sliced(from));
        };
        qsizetype space = m_linesText.size();
        gaps([&](QByteArrayView gap) { space += m_decoder.requiredSpace(gap.size()); });
        QString text(space, Qt::Uninitialized);
        QChar* out = text.data();
        std::size_t line = 0;
        gaps([&](QByteArrayView gap) {
            out = m_decoder.appendTo(out, gap, m_paced);
            if (line == m_lines.size())
                return;
            const qsizetype from = line == 0 ? 0 : m_lineEnds[line - 1];
            for (const platform::Piece& piece : m_paced.pieces(m_lineEnds[line], from))
                out = std::copy(m_linesText.constBegin() + piece.from, m_linesText.constBegin() + piece.to, out);
            ++line;
        });
        if (m_decoder.failed())
            return std::nullopt;
        text.truncate(out - text.constData());
        return text;
    }

private:
    Encoding m_encoding;
    QByteArrayView m_bytes;
    const std::vector<ByteRange>& m_lines;
    platform::PacedStopCheck& m_paced;
    StrictDecoder m_decoder;
    QString m_linesText;
    std::vector<qsizetype> m_lineEnds;  // where each range's text ends in m_linesText
};

bool offerTwoByteJapanese(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept,
                          platform::PacedStopCheck& paced)
{
    const std::vector<ByteRange> lines = tellingLines(bytes, Telling::HighBytes, paced);
    // EUC-JP first: its bytes often decode cleanly as Shift_JIS too, as half-width kana.
    TwoByteReading readings[] = {{Encoding::EucJp, bytes, lines, paced}, {Encoding::ShiftJis, bytes, lines, paced}};
    bool offered[std::size(readings)] = {};
    const auto offerWhole = [&](std::size_t i) {
        offered[i] = true;
        std::optional<QString> text = readings[i].whole();
        return text && accept({readings[i].encoding(), false, bytes, std::move(*text)});
    };
    // The detector is asked only about bytes that could be in the encoding it would name.
    std::optional<QByteArray> detected;
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        if (!readings[i].linesDecode())
            continue;
        if (!detected)
            detected = detectedCharset(bytes, lines, paced);
        if (*detected == detectorName(readings[i].encoding()) && offerWhole(i))
            return true;
    }
    for (std::size_t i = 0; i < std::size(readings); ++i) {
        if (!offered[i] && readings[i].linesDecode()
            && readsAsJapanese(bytes, lines, readings[i].encoding(), paced) && offerWhole(i)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void EncodingDetector::offer(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept,
                             platform::PacedStopCheck& paced)
{
    for (const auto& [encoding, mark] : kByteOrderMarks) {
        if (!bytes.startsWith(mark))
            continue;
        const QByteArrayView body = QByteArrayView(bytes).sliced(mark.size());
        if (std::optional<QString> text = decodeStrictly(encoding, body, paced)) {
            if (accept({encoding, true, body, std::move(*text)}))
                return;
        }
    }
    // ISO-2022-JP is 7-bit, and so valid UTF-8 as well: its escapes give it away. Its decoder takes no
    // byte above ASCII, so it is tried first on 7-bit bytes alone, before a UTF-8 text is made that
    // it would leave unused.
    const auto find = [&bytes, &paced](Telling telling) {
        return findInPieces(bytes, 0, paced, [telling](QByteArrayView piece) { return firstTellingByte(piece, telling); });
    };
    if (find(Telling::HighBytes) < 0 && find(Telling::Escapes) >= 0
        && detectedCharset(bytes, tellingLines(bytes, Telling::Escapes, paced), paced) == detectorName(Encoding::Iso2022Jp)) {
        std::optional<QString> jis = decodeStrictly(Encoding::Iso2022Jp, bytes, paced);
        if (jis && accept({Encoding::Iso2022Jp, false, bytes, std::move(*jis)}))
            return;
    }
    if (std::optional<QString> text = decodeStrictly(Encoding::Utf8, bytes, paced)) {
        if (accept({Encoding::Utf8, false, bytes, std::move(*text)}))
            return;
    }
    if (offerTwoByteJapanese(bytes, accept, paced))
        return;
    accept({Encoding::Windows1252, false, bytes, decodeWindows1252(bytes, paced)});
}

void EncodingDetector::offer(const QByteArray& bytes, const std::function<bool(EncodingReading&&)>& accept)
{
    platform::PacedStopCheck neverStops;
    offer(bytes, accept, neverStops);
}

EncodingReading EncodingDetector::likeliest(const QByteArray& bytes)
{
    EncodingReading first;
    offer(bytes, [&first](EncodingReading&& reading) {
        first = std::move(reading);
        return true;
    });
    return first;
}
