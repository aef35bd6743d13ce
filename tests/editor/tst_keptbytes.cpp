#include "editor/DocumentFile.h"
#include "editor/TextCodecs.h"
#include "editor/KeptLines.h"
#include "measuring/ThreadCpuTime.h"
#include "tests/support/TestFiles.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <vector>

using Encoding = DocumentFormat::Encoding;

namespace {

// Random edits of a Japanese document whose characters are partly in the forms the encoder does not
// write, saved now and then as the editor saves: what each character was last read or written as,
// so that a save shows every character that was not touched and came out in other bytes.
struct Glyph {
    QChar character;
    QByteArray bytes;  // as last read or written; empty once typed
    // Since the last save: the text of its line when a copy of it was pasted; typed as part of such
    // a copy.
    std::optional<QString> copiedLine;
    bool pasted = false;
    QString savedLine;  // the text of its line when last read or saved
};
using GlyphLine = std::vector<Glyph>;

// The characters of an encoding that it reads in a form its encoder does not write, or cannot write
// at all, each with that form: every code the encoding has, read on its own.
std::vector<Glyph> secondForms(const char* encoding)
{
    std::vector<QByteArray> codes;
    const auto pair = [](int lead, int trail) { return QByteArray(1, char(lead)) + char(trail); };
    if (qstrcmp(encoding, "Shift_JIS") == 0) {
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            for (int trail = 0x40; trail <= 0xFC && (lead <= 0x9F || lead >= 0xE0); ++trail) {
                if (trail != 0x7F)
                    codes.push_back(pair(lead, trail));
            }
        }
    } else {
        for (int lead = 0xA1; lead <= 0xFE; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                codes.push_back(pair(lead, trail));
                codes.push_back('\x8F' + pair(lead, trail));
            }
        }
    }
    std::vector<Glyph> forms;
    for (const QByteArray& code : codes) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        const QString character = decoder.decode(code);
        if (decoder.hasError() || character.size() != 1)
            continue;
        QStringEncoder encoder(encoding);
        const QByteArray written = encoder.encode(character);
        if (encoder.hasError() || written != code)
            forms.push_back({character.at(0), code});
    }
    return forms;
}

struct EditCounts {
    int edits = 0;
    int saves = 0;
    int savesRewriting = 0;        // saves that wrote untouched characters in other bytes, beyond the cases below
    int rewritten = 0;             // untouched characters written in other bytes, beyond the cases below
    int rewrittenCopied = 0;       // in a line with a copy pasted, or whose text other lines had too
    int rewrittenBesideTyped = 0;  // beside the same character typed
    int typedInSecondForm = 0;     // characters typed that were not written in the encoder's form
    int pastedInSecondForm = 0;    // such characters of copies of lines
    int savesFailed = 0;           // saves that could not write the text in the document's encoding
    int readBackOther = 0;         // saves whose bytes read back as another text
};

class RandomEdits {
public:
    RandomEdits(const char* encoding, quint32 seed, bool joins)
        : m_encoding(encoding)
        , m_random(seed)
        , m_joins(joins)
        , m_forms(secondForms(encoding))
    {
        for (const QChar c : QStringLiteral("あいうえお日本語漢字テスト。、abc 1"))
            m_plain.push_back({c, encodedCharacter(c)});
    }

    // A document read, edited and saved by turns, the editor's way.
    void session(EditCounts& counts)
    {
        m_lines.clear();
        const int lineCount = 8 + int(m_random.bounded(30));
        for (int i = 0; i < lineCount; ++i)
            m_lines.push_back(readLine());
        QByteArray bytes;
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            bytes += (i > 0 ? "\n" : "") + bytesOf(m_lines[i]);
        for (GlyphLine& line : m_lines) {
            const QString saved = lineText(line);
            for (Glyph& glyph : line)
                glyph.savedLine = saved;
        }
        DecodedDocument document = DocumentFile::decode(bytes);
        DocumentFormat format = document.format;
        if (qstrcmp(format.encodingName().toLatin1(), m_encoding) != 0)
            return;  // a few characters can read as another encoding
        QCOMPARE(document.text, text());
        m_savedCounts = textCounts();
        const int edits = 1 + int(m_random.bounded(8));
        for (int e = 0; e < edits; ++e) {
            edit();
            ++counts.edits;
            if (e + 1 == edits || m_random.bounded(2) == 0) {
                save(format, counts);
                if (format.encoding == DocumentFormat::Encoding::Utf8)
                    return;  // saved as UTF-8: nothing more to see
            }
        }
    }

private:
    // The encoder's form of a character; for one it has no way to write, the form it is read from.
    QByteArray encodedCharacter(QChar c) const
    {
        QStringEncoder encoder(m_encoding);
        const QByteArray bytes = encoder.encode(QStringView(&c, 1));
        if (!encoder.hasError())
            return bytes;
        const auto form =
            std::find_if(m_forms.begin(), m_forms.end(), [c](const Glyph& g) { return g.character == c; });
        return form == m_forms.end() ? QByteArray() : form->bytes;
    }

    static QByteArray bytesOf(const GlyphLine& line)
    {
        QByteArray bytes;
        for (const Glyph& glyph : line)
            bytes += glyph.bytes;
        return bytes;
    }

    QString text() const
    {
        QString out;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (i > 0)
                out += QLatin1Char('\n');
            for (const Glyph& glyph : m_lines[i])
                out += glyph.character;
        }
        return out;
    }

    // A line of the file: plain characters, and characters in a second form; a third of the lines
    // plain alone.
    GlyphLine readLine()
    {
        GlyphLine line;
        const bool plain = m_random.bounded(3) == 0;
        const int length = int(m_random.bounded(14));
        for (int i = 0; i < length; ++i) {
            if (plain || m_random.bounded(2) == 0)
                line.push_back(m_plain[m_random.bounded(qsizetype(m_plain.size()))]);
            else
                line.push_back(m_forms[m_random.bounded(qsizetype(m_forms.size()))]);
        }
        return line;
    }

    // Characters typed: plain ones, and ones the file has in a second form.
    GlyphLine typed(int count)
    {
        GlyphLine line;
        for (int i = 0; i < count; ++i) {
            const Glyph& from = m_random.bounded(2) == 0 ? m_plain[m_random.bounded(qsizetype(m_plain.size()))]
                                                         : m_forms[m_random.bounded(qsizetype(m_forms.size()))];
            line.push_back({from.character, {}});
        }
        return line;
    }

    int at(std::size_t size) { return int(m_random.bounded(qsizetype(size) + 1)); }  // 0 to size

    void edit()
    {
        const int kinds = m_joins ? 9 : 8;
        const int line = int(m_random.bounded(qsizetype(m_lines.size())));
        GlyphLine& chosen = m_lines[line];
        const int kind = int(m_random.bounded(kinds));
        switch (kind) {
        case 0: {  // typed into a line
            const GlyphLine added = typed(1 + int(m_random.bounded(3)));
            chosen.insert(chosen.begin() + at(chosen.size()), added.begin(), added.end());
            break;
        }
        case 1: {  // a few characters deleted
            const int from = at(chosen.size());
            const int to = std::min(int(chosen.size()), from + 1 + int(m_random.bounded(3)));
            chosen.erase(chosen.begin() + from, chosen.begin() + to);
            break;
        }
        case 2: {  // a selection typed over, up to the whole line
            const int from = at(chosen.size());
            const int to = from + at(chosen.size() - from);
            const GlyphLine added = typed(1 + int(m_random.bounded(6)));
            chosen.erase(chosen.begin() + from, chosen.begin() + to);
            chosen.insert(chosen.begin() + from, added.begin(), added.end());
            break;
        }
        case 3: {  // broken in two
            const int from = at(chosen.size());
            GlyphLine rest(chosen.begin() + from, chosen.end());
            chosen.erase(chosen.begin() + from, chosen.end());
            m_lines.insert(m_lines.begin() + line + 1, rest);
            break;
        }
        case 4: {  // new lines
            const int count = 1 + int(m_random.bounded(3));
            for (int i = 0; i < count; ++i)
                m_lines.insert(m_lines.begin() + line, typed(int(m_random.bounded(8))));
            break;
        }
        case 5:  // a line deleted
            if (m_lines.size() > 1)
                m_lines.erase(m_lines.begin() + line);
            break;
        case 6:  // a copy of a line pasted below it
        case 7: {  // or above it
            // The line, and any that had its text when last saved: the copy may stand for either.
            const QString copied = lineText(chosen);
            for (GlyphLine& other : m_lines) {
                for (Glyph& glyph : other) {
                    if (!glyph.copiedLine && (&other == &chosen || glyph.savedLine == copied))
                        glyph.copiedLine = copied;
                }
            }
            const GlyphLine copy = typedCopy(chosen);
            const int where = kind == 6 ? line + 1 + at(m_lines.size() - line - 1) : at(line);
            m_lines.insert(m_lines.begin() + where, copy);
            break;
        }
        case 8:  // joined to the next line
            if (std::size_t(line) + 1 < m_lines.size()) {
                GlyphLine next = m_lines[line + 1];
                chosen.insert(chosen.end(), next.begin(), next.end());
                m_lines.erase(m_lines.begin() + line + 1);
            }
            break;
        }
    }

    static bool typedBeside(const GlyphLine& line, QChar character)
    {
        return std::any_of(line.begin(), line.end(),
                           [character](const Glyph& g) { return g.bytes.isEmpty() && g.character == character; });
    }

    // How many lines have each text.
    QHash<QString, int> textCounts() const
    {
        QHash<QString, int> counts;
        for (const GlyphLine& line : m_lines)
            ++counts[lineText(line)];
        return counts;
    }

    // Lines that had one text as last saved, now fewer: which of them was edited cannot be told
    // from the text, and one left as it was may take the bytes of another.
    bool fewerHaveItsText(const QString& saved, const QHash<QString, int>& now) const
    {
        return m_savedCounts.value(saved) > 1 && now.value(saved) < m_savedCounts.value(saved);
    }

    static QString lineText(const GlyphLine& line)
    {
        QString text;
        for (const Glyph& glyph : line)
            text += glyph.character;
        return text;
    }

    static GlyphLine typedCopy(const GlyphLine& line)
    {
        GlyphLine copy;
        for (const Glyph& glyph : line)
            copy.push_back({glyph.character, {}, std::nullopt, true, {}});
        return copy;
    }

    void save(DocumentFormat& format, EditCounts& counts)
    {
        ++counts.saves;
        const QString shown = text();
        const EncodedDocument encoded = DocumentFile::encodeForSaving(shown, {}, format);
        if (encoded.fellBackToUtf8) {
            ++counts.savesFailed;
            format = encoded.format;
            return;
        }
        if (textcodecs::decodeStrictly(format.encoding, encoded.bytes) != shown)
            ++counts.readBackOther;
        const QList<QByteArray> lineBytes = encoded.bytes.split('\n');
        if (lineBytes.size() != qsizetype(m_lines.size())) {
            ++counts.readBackOther;
            return;
        }
        bool rewrote = false;
        const QHash<QString, int> now = textCounts();
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const QByteArray& bytes = lineBytes[qsizetype(i)];
            qsizetype offset = 0;
            const QString text = lineText(m_lines[i]);
            const GlyphLine asEdited = m_lines[i];
            // A line edited with a copy of it pasted (before or after): the copy can take its bytes.
            const bool lineCopied = std::any_of(asEdited.begin(), asEdited.end(), [&text](const Glyph& g) {
                return g.copiedLine && g.savedLine != text;
            });
            for (Glyph& glyph : m_lines[i]) {
                const qsizetype length = textcodecs::characterLength(format.encoding, bytes, offset);
                const QByteArray written = bytes.mid(offset, length);
                offset += length;
                if (glyph.bytes.isEmpty()) {
                    if (written != encodedCharacter(glyph.character))
                        ++(glyph.pasted ? counts.pastedInSecondForm : counts.typedInSecondForm);
                } else if (written != glyph.bytes) {
                    // The cases that may still write some untouched characters anew, and a character
                    // typed beside the same one, where which of the two was typed cannot be told.
                    // Lines of one text in several bytes trade them when a copy of one is pasted.
                    if (lineCopied || (glyph.copiedLine && m_savedCounts.value(text) > 1)
                        || fewerHaveItsText(glyph.savedLine, now)) {
                        ++counts.rewrittenCopied;
                    } else if (typedBeside(asEdited, glyph.character)) {
                        ++counts.rewrittenBesideTyped;
                    } else {
                        rewrote = true;
                        ++counts.rewritten;
                        qWarning("%s of %s, now %s: %s written %s", qPrintable(QString(glyph.character)),
                                 qPrintable(glyph.savedLine), qPrintable(text), glyph.bytes.toHex(' ').constData(),
                                 written.toHex(' ').constData());
                    }
                }
                // From now on the file holds what was written.
                glyph.bytes = written;
                glyph.copiedLine.reset();
                glyph.pasted = false;
                glyph.savedLine = text;
            }
        }
        counts.savesRewriting += rewrote ? 1 : 0;
        m_savedCounts = now;
        format = encoded.format;
    }

    const char* m_encoding;
    QRandomGenerator m_random;
    bool m_joins;
    std::vector<Glyph> m_forms;
    std::vector<Glyph> m_plain;
    std::vector<GlyphLine> m_lines;
    QHash<QString, int> m_savedCounts;  // the lines with each text as last read or saved
};

}  // namespace

Q_DECLARE_METATYPE(Encoding)

// Edits of a Japanese document read with characters in their second byte forms: the characters
// that were not touched keep their bytes through edits and saves, and every character read is
// written back in the document's encoding.
class KeptBytesTest : public QObject {
    Q_OBJECT
private slots:
    void untouchedCharactersKeepTheirBytes_data();
    void untouchedCharactersKeepTheirBytes();
    void randomEditsKeepTheBytesOfWhatWasNotTouched_data();
    void randomEditsKeepTheBytesOfWhatWasNotTouched();
    void everyCharacterReadIsWrittenBack_data();
    void everyCharacterReadIsWrittenBack();
    void aCharacterOnlyReadLeavesTheLinesAfterItAlone();
    void editsThatFindNothingStayLinear_data();
    void editsThatFindNothingStayLinear();
};

void KeptBytesTest::untouchedCharactersKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QStringList>("edits");  // the text after each edit, each saved in turn
    QTest::addColumn<QByteArray>("written");

    // 纊髙Ⅰ∵㈱￢ⅰ in the NEC-selected and IBM rows; the encoder writes FA5C FBFC 8754 81E6 878D 81CA FA40.
    const QByteArray line("\xED\x40\xEE\xE0\xFA\x4A\xFA\x5B\xFA\x58\xEE\xF9\xEE\xEF");
    const auto sjis = [&line](int from, int to) { return line.mid(2 * from, 2 * (to - from)); };
    QTest::newRow("typed after the third character and at the end")
        << line << Encoding::ShiftJis << QStringList{"纊髙ⅠX∵㈱￢ⅰY"} << sjis(0, 3) + "X" + sjis(3, 7) + "Y";
    QTest::newRow("the same, saved between the two")
        << line << Encoding::ShiftJis << QStringList{"纊髙ⅠX∵㈱￢ⅰ", "纊髙ⅠX∵㈱￢ⅰY"}
        << sjis(0, 3) + "X" + sjis(3, 7) + "Y";
    QTest::newRow("typed over more than half, to the end")
        << line << Encoding::ShiftJis << QStringList{"纊髙XXXXXXXX"} << sjis(0, 2) + "XXXXXXXX";
    QTest::newRow("typed over more than half, in the middle")
        << line << Encoding::ShiftJis << QStringList{"纊XXXXXXXXⅰ"} << sjis(0, 1) + "XXXXXXXX" + sjis(6, 7);
    QTest::newRow("broken twice") << line << Encoding::ShiftJis << QStringList{"纊髙\nⅠ∵㈱\n￢ⅰ"}
                                  << sjis(0, 2) + "\n" + sjis(2, 5) + "\n" + sjis(5, 7);
    QTest::newRow("broken twice, saved between, typed into the middle")
        << line << Encoding::ShiftJis << QStringList{"纊髙\nⅠ∵㈱￢ⅰ", "纊髙\nⅠX∵㈱\n￢ⅰ"}
        << sjis(0, 2) + "\n" + sjis(2, 3) + "X" + sjis(3, 5) + "\n" + sjis(5, 7);
    QTest::newRow("joined") << sjis(0, 3) + "\n" + sjis(3, 7) << Encoding::ShiftJis << QStringList{"纊髙Ⅰ∵㈱￢ⅰ"}
                            << sjis(0, 7);
    QTest::newRow("three lines joined") << sjis(0, 2) + "\n" + sjis(2, 4) + "\n" + sjis(4, 7) << Encoding::ShiftJis
                                        << QStringList{"纊髙Ⅰ∵㈱￢ⅰ"} << sjis(0, 7);
    QTest::newRow("joined over a line deleted between")
        << sjis(0, 3) + "\n" + sjis(3, 4) + "\n" + sjis(4, 7) << Encoding::ShiftJis << QStringList{"纊髙Ⅰ㈱￢ⅰ"}
        << sjis(0, 3) + sjis(4, 7);
    QTest::newRow("broken, and its second part joined to the next")
        << sjis(0, 4) + "\n" + sjis(4, 7) << Encoding::ShiftJis << QStringList{"纊髙\nⅠ∵㈱￢ⅰ"}
        << sjis(0, 2) + "\n" + sjis(2, 7);
    // A copy of the last line pasted above the first, the lines between edited: the copy takes the
    // bytes of its original too.
    QTest::newRow("lines edited between a line and a copy pasted above it")
        << sjis(0, 2) + "\n" + sjis(2, 4) + "\n" + sjis(4, 7) << Encoding::ShiftJis
        << QStringList{"㈱￢ⅰ\n纊X髙\nⅠ∵Y\n㈱￢ⅰ"}
        << sjis(4, 7) + "\n" + sjis(0, 1) + "X" + sjis(1, 2) + "\n" + sjis(2, 4) + "Y\n" + sjis(4, 7);
    // Moved with the line above it, which stands as it was read.
    const QString plain = QStringLiteral("a\n").repeated(70);
    QTest::newRow("moved 70 lines down with the line above it, and edited")
        << sjis(0, 2) + "\n" + sjis(2, 4) + "\n" + plain.toLatin1() + "b" << Encoding::ShiftJis
        << QStringList{plain + "纊髙\nⅠ∵Y\nb"} << plain.toLatin1() + sjis(0, 2) + "\n" + sjis(2, 4) + "Y\nb";
    // 70 lines added above it and 70 below, and nothing else in the file that holds a second form
    // to tell where it went: beyond reach, it is written anew.
    QTest::newRow("70 lines added above and below an edited line")
        << sjis(2, 4) + "\nb" << Encoding::ShiftJis << QStringList{plain + "Ⅰ∵Y\n" + plain + "b"}
        << plain.toLatin1() + "\x87\x54\x81\xE6Y\n" + plain.toLatin1() + "b";
    // A character beside one in a second form deleted and typed again on its other side: the one
    // in the second form was not touched and keeps its bytes, rather than the plain one. 霳 as
    // EE D1 of the IBM rows (FB ED in the encoder's form), 本 96 7B, 漢 8A BF.
    const QByteArray hon("\x96\x7B");
    const QByteArray kan("\x8A\xBF");
    const QByteArray ryu("\xEE\xD1");
    QTest::newRow("a character typed again after the one in a second form beside it")
        << hon + ryu + kan + sjis(0, 1) << Encoding::ShiftJis << QStringList{"霳本漢纊"}
        << ryu + hon + kan + sjis(0, 1);
    QTest::newRow("a character typed again before the one in a second form beside it")
        << ryu + hon + kan + sjis(0, 1) << Encoding::ShiftJis << QStringList{"本霳漢纊"}
        << hon + ryu + kan + sjis(0, 1);
    QTest::newRow("two characters typed again after the one in a second form beside them")
        << hon + kan + ryu + sjis(0, 1) << Encoding::ShiftJis << QStringList{"霳本漢纊"}
        << ryu + hon + kan + sjis(0, 1);
    QTest::newRow("a character typed again after the one in a second form, the line saved edited and as it was")
        << hon + ryu + kan + sjis(0, 1) << Encoding::ShiftJis
        << QStringList{"本霳漢纊X", "本霳漢纊X\nY", "霳本漢纊X\nY"} << ryu + hon + kan + sjis(0, 1) + "X\nY";
    QTest::newRow("joined, and a character typed again after the one in a second form")
        << hon + ryu + "\n" + kan + sjis(0, 1) << Encoding::ShiftJis << QStringList{"霳本漢纊"}
        << ryu + hon + kan + sjis(0, 1);
    // 纊 is in a second form in the first line and in the encoder's (FA 5C) in the second, where it
    // weighs no more than a plain character.
    QTest::newRow("a character the file has in a second form elsewhere typed again after one in it")
        << sjis(0, 1) + "\n\xFA\x5C" + ryu + kan << Encoding::ShiftJis << QStringList{"纊\n霳纊漢"}
        << sjis(0, 1) + "\n" + ryu + "\xFA\x5C" + kan;
    QTest::newRow("euc-jp: a character typed again after the one in a second form beside it")
        << QByteArray("\xCB\xDC\xAD\xF0\xB4\xC1\xAD\xF0") << Encoding::EucJp << QStringList{"≒本漢≒"}
        << QByteArray("\xAD\xF0\xCB\xDC\xB4\xC1\xAD\xF0");
    // The characters around tell which of two 霳 or 纊 the line's is: the one typed (written FB ED)
    // stands apart from the rest, and 纊 in the encoder's form (FA 5C) stood between Y and 漢.
    QTest::newRow("a character in a second form typed again a character before the one it repeats")
        << "c" + ryu + "def" << Encoding::ShiftJis << QStringList{"霳c霳de"} << "\xFB\xED" "c" + ryu + "de";
    QTest::newRow("a character the line holds in both forms deleted in its second, and another moved")
        << "Z" + sjis(0, 1) + "XY\xFA\x5C" + kan + hon + ryu << Encoding::ShiftJis << QStringList{"AY纊漢霳本"}
        << "AY\xFA\x5C" + kan + ryu + hon;
    // Which kept line an edited line came from, among those as near (the line deleted holds 纊 in
    // the encoder's form), and which of two of one text a line left stands for.
    QTest::newRow("a line deleted, and the line after it, as near, edited")
        << sjis(0, 1) + "\n" + ryu + hon + "\xFA\x5C\n" + ryu + hon + kan + sjis(0, 1) + "\n" + sjis(0, 1)
        << Encoding::ShiftJis << QStringList{"纊\n霳本漢纊X\n纊"}
        << sjis(0, 1) + "\n" + ryu + hon + kan + sjis(0, 1) + "X\n" + sjis(0, 1);
    QTest::newRow("joined to the first of two lines of one text")
        << ryu + "\n" + hon + sjis(0, 1) + "\n" + hon + sjis(0, 1) + "\n" + kan + sjis(0, 1) << Encoding::ShiftJis
        << QStringList{"霳本纊\n本纊\n漢纊"} << ryu + hon + sjis(0, 1) + "\n" + hon + sjis(0, 1) + "\n" + kan + sjis(0, 1);
    QTest::newRow("joined to the next line, the line after them left with the same text nearer its place")
        << hon + sjis(0, 1) + "\n" + ryu + "\nY\n" + hon + sjis(0, 1) + "\n" + kan + sjis(0, 1) << Encoding::ShiftJis
        << QStringList{"本纊霳\n本纊\nい\nう\n漢纊"} << hon + sjis(0, 1) + ryu + "\n" + hon + sjis(0, 1) + "\n"
        + encoded("Shift_JIS", QStringLiteral("い\nう\n")) + kan + sjis(0, 1);
    // A copy of the line above pasted at the end of a line, and the line above edited: the line keeps
    // its own bytes, and the copy is written in the encoder's form (FA 5C FB FC 87 54).
    QTest::newRow("a copy of the line above, edited, pasted at the end of a line")
        << sjis(0, 3) + hon + "\n" + sjis(3, 5) + kan << Encoding::ShiftJis << QStringList{"纊髙Ⅰ本X\n∵㈱漢纊髙Ⅰ本"}
        << sjis(0, 3) + hon + "X\n" + sjis(3, 5) + kan + "\xFA\x5C\xFB\xFC\x87\x54" + hon;
    // A copy takes the bytes of its original (霳 here in the encoder's form), not those of an edited
    // line that holds its characters apart; a part of a broken line or lines joined, the bytes they
    // were read in (纊 and 霳 in the encoder's forms in the lines joined).
    QTest::newRow("a copy pasted above a line whose characters an edited line near it holds")
        << "\xFB\xED" + hon + "\n" + ryu + "X" + hon + "Y" << Encoding::ShiftJis << QStringList{"霳本\n霳本\n霳X本YZ"}
        << "\xFB\xED" + hon + "\n\xFB\xED" + hon + "\n" + ryu + "X" + hon + "YZ";
    QTest::newRow("joined to the next, its text now that of the line below in second forms")
        << hon + "\xFA\x5C\n\xFB\xED\n" + hon + sjis(0, 1) + ryu << Encoding::ShiftJis << QStringList{"本纊霳\n本纊霳"}
        << hon + "\xFA\x5C\xFB\xED\n" + hon + sjis(0, 1) + ryu;
    // ∵ as FA 5B of the IBM rows in the line broken, as 87 9A of NEC's row in the line below.
    QTest::newRow("broken before a character that a line near it holds alone in another second form")
        << ryu + hon + "\xFA\x5B\n" + kan + "\n\x87\x9A" << Encoding::ShiftJis << QStringList{"霳本\n∵\n漢\n∵"}
        << ryu + hon + "\n\xFA\x5B\n" + kan + "\n\x87\x9A";
    // ≒ read as AD F0 of NEC's row, and ¦ as 8F A2 C3 of JIS X 0212, which ICU's encoder has no way to write.
    QTest::newRow("euc-jp: a line with ¦ kept while another is edited")
        << QByteArray("\x8F\xA2\xC3\xA4\xA2\n\xA4\xA4") << Encoding::EucJp << QStringList{"¦あ\nう"}
        << QByteArray("\x8F\xA2\xC3\xA4\xA2\n\xA4\xA6");
    QTest::newRow("euc-jp: ¦ typed") << QByteArray("\xA4\xA2\n\xAD\xF0") << Encoding::EucJp
                                     << QStringList{"あ¦\n≒"} << QByteArray("\xA4\xA2\x8F\xA2\xC3\n\xAD\xF0");
    QTest::newRow("euc-jp: the line with ¦ edited")
        << QByteArray("\xAD\xF0\x8F\xA2\xC3") << Encoding::EucJp << QStringList{"≒X¦"}
        << QByteArray("\xAD\xF0X\x8F\xA2\xC3");
    // ｱ read as half-width katakana (ESC ( I), which ICU's ISO-2022-JP encoder does not write.
    QTest::newRow("iso-2022-jp: a line with half-width katakana kept while another is edited")
        << QByteArray("\x1b(I1\x1b(B\nA") << Encoding::Iso2022Jp << QStringList{"ｱ\nB"}
        << QByteArray("\x1b(I1\x1b(B\nB");
    QTest::newRow("iso-2022-jp: the line with half-width katakana edited")
        << QByteArray("\x1b(I1\x1b(B\nA") << Encoding::Iso2022Jp << QStringList{"ｱX\nA"}
        << QByteArray("\x1b(I1\x1b(BX\nA");
}

void KeptBytesTest::untouchedCharactersKeepTheirBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, written);

    // A line of common text first, so that so short a sample reads in its encoding.
    const QString common = QStringLiteral("日本語の文です。\n");
    if (encoding != Encoding::Iso2022Jp) {
        const QByteArray commonBytes = encoded(encoding == Encoding::ShiftJis ? "Shift_JIS" : "EUC-JP", common);
        file.prepend(commonBytes);
        written.prepend(commonBytes);
        for (QString& text : edits)
            text.prepend(common);
    }
    DocumentFormat format = DocumentFile::decode(file).format;
    QCOMPARE(format.encoding, encoding);
    // Saved in turn after each edit, as the editor saves: each in the format the one before gave.
    QByteArray bytes;
    for (const QString& text : std::as_const(edits)) {
        const EncodedDocument encoded = DocumentFile::encodeForSaving(text, {}, format);
        QVERIFY2(!encoded.fellBackToUtf8, "saved as UTF-8");
        bytes = encoded.bytes;
        format = encoded.format;
    }
    QCOMPARE(bytes.toHex(' '), written.toHex(' '));
    QCOMPARE(textcodecs::decodeStrictly(encoding, bytes), edits.last());
}

void KeptBytesTest::randomEditsKeepTheBytesOfWhatWasNotTouched_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("joins");

    QTest::newRow("shift_jis") << QByteArray("Shift_JIS") << false;
    QTest::newRow("euc-jp") << QByteArray("EUC-JP") << false;
    QTest::newRow("shift_jis, lines joined too") << QByteArray("Shift_JIS") << true;
    QTest::newRow("euc-jp, lines joined too") << QByteArray("EUC-JP") << true;
}

void KeptBytesTest::randomEditsKeepTheBytesOfWhatWasNotTouched()
{
    QFETCH(QByteArray, encoding);
    QFETCH(bool, joins);

    // More sessions for a longer search: LUMOPAD_EDIT_SESSIONS.
    const int sessions = qEnvironmentVariableIsSet("LUMOPAD_EDIT_SESSIONS")
        ? qEnvironmentVariableIntValue("LUMOPAD_EDIT_SESSIONS")
        : 200;
    // Another search: KEPT_BYTES_SEED; the fixed seed otherwise, as in CI.
    bool seedSet = false;
    quint32 seed = qEnvironmentVariable("KEPT_BYTES_SEED").toUInt(&seedSet);
    if (!seedSet)
        seed = 20261215;
    RandomEdits edits(encoding.constData(), seed, joins);
    EditCounts counts;
    for (int i = 0; i < sessions && !QTest::currentTestFailed(); ++i)
        edits.session(counts);
    qInfo("seed %u: %d edits, %d saves: %d saves rewrote %d untouched characters; %d more in lines with a copy "
          "pasted or of a text several lines had, %d beside the same character typed; %d typed characters (%d more "
          "in copies of lines) in a second form; %d saves failed, %d read back otherwise",
          seed, counts.edits, counts.saves, counts.savesRewriting, counts.rewritten,
          counts.rewrittenCopied, counts.rewrittenBesideTyped, counts.typedInSecondForm, counts.pastedInSecondForm,
          counts.savesFailed, counts.readBackOther);
    QCOMPARE(counts.savesFailed, 0);
    QCOMPARE(counts.readBackOther, 0);
    QCOMPARE(counts.rewritten, 0);
}

void KeptBytesTest::everyCharacterReadIsWrittenBack_data()
{
    QTest::addColumn<Encoding>("encoding");

    QTest::newRow("shift_jis") << Encoding::ShiftJis;
    QTest::newRow("euc-jp") << Encoding::EucJp;
    QTest::newRow("iso-2022-jp") << Encoding::Iso2022Jp;
}

void KeptBytesTest::everyCharacterReadIsWrittenBack()
{
    QFETCH(Encoding, encoding);

    // Every code of the encoding, read on its own; ISO-2022-JP's in each of its sets.
    std::vector<QByteArray> codes;
    const auto code = [](std::initializer_list<int> bytes) {
        QByteArray out;
        for (const int byte : bytes)
            out += char(byte);
        return out;
    };
    for (int lead = 0x21; lead <= 0xFE; ++lead) {
        codes.push_back(code({lead}));
        for (int trail = 0x21; trail <= 0xFE; ++trail) {
            codes.push_back(code({lead, trail}));
            if (encoding == Encoding::EucJp)
                codes.push_back(code({0x8F, lead, trail}));
            if (encoding == Encoding::Iso2022Jp && lead <= 0x7E && trail <= 0x7E) {
                for (const char* set : {"\x1b$B", "\x1b$@", "\x1b$(D"})
                    codes.push_back(set + code({lead, trail}) + "\x1b(B");
            }
        }
        if (encoding == Encoding::Iso2022Jp && lead <= 0x7E) {
            for (const char* set : {"\x1b(I", "\x1b(J"})
                codes.push_back(set + code({lead}) + "\x1b(B");
        }
    }
    textcodecs::Encoder encoder(encoding);
    int read = 0;
    for (const QByteArray& bytes : codes) {
        const std::optional<QString> character = textcodecs::decodeStrictly(encoding, bytes);
        if (!character)
            continue;
        ++read;
        const std::optional<QByteArray> written = encoder(*character + QStringLiteral("あ"));
        QVERIFY2(written, qPrintable(QStringLiteral("%1, read from %2, is not written")
                                         .arg(*character, QString::fromLatin1(bytes.toHex(' ')))));
        QCOMPARE(textcodecs::decodeStrictly(encoding, *written), *character + QStringLiteral("あ"));
    }
    QVERIFY(read > 7000);
    // A character the encoding lacks fails its piece alone.
    QVERIFY(!encoder(QStringLiteral("😀")));
    QCOMPARE(encoder(QStringLiteral("あ")), textcodecs::Encoder(encoding)(QStringLiteral("あ")));
}

void KeptBytesTest::aCharacterOnlyReadLeavesTheLinesAfterItAlone()
{
    // ¦ as 8F A2 C3, which ICU's EUC-JP encoder has no way to write, then lines it writes as read:
    // nothing is kept, and a line typed after them is written as the encoder writes it.
    const QString text = QStringLiteral("日本語の文です。\n¦あ\nい\nう");
    const QByteArray bytes = encoded("EUC-JP", QStringLiteral("日本語の文です。\n"))
        + QByteArray("\x8F\xA2\xC3\xA4\xA2\n\xA4\xA4\n\xA4\xA6");
    const DecodedDocument document = DocumentFile::decode(bytes);
    QCOMPARE(document.format.encoding, Encoding::EucJp);
    QCOMPARE(document.text, text);
    QVERIFY(!document.format.keptLines || document.format.keptLines->isEmpty());
    QCOMPARE(DocumentFile::encode(text + QStringLiteral("\nえ"), {}, document.format),
             bytes + "\n" + encoded("EUC-JP", QStringLiteral("え")));
}

void KeptBytesTest::editsThatFindNothingStayLinear_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edited");

    // 纊 in its NEC-selected form (ED 40) and あ, over and over.
    const QByteArray pair("\xED\x40\x82\xA0");
    const QString typedPair = QStringLiteral("纊い");
    QTest::newRow("a line of 200,000 characters, every other one typed over")
        << pair.repeated(100'000) << typedPair.repeated(100'000);
    // Every line replaced by one that shares a character in a second form with each line near it,
    // and little else.
    QByteArray lines;
    QString replaced;
    for (int i = 0; i < 20'000; ++i) {
        lines += pair.repeated(10) + QByteArray::number(i) + "\n";
        replaced +=
            QStringLiteral("かきくけこさしすせそ%1纊たちつてとなにぬねの%2\n").arg(i * 7919 % 100'000).arg(i % 97);
    }
    QTest::newRow("20,000 lines, each replaced") << lines << replaced;
}

void KeptBytesTest::editsThatFindNothingStayLinear()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edited);

    const DecodedDocument document = DocumentFile::decode(file);
    QCOMPARE(document.format.encoding, Encoding::ShiftJis);
    QVERIFY(document.format.keptLines);
    // The thread's own time, not the clock's: a busy machine does not stretch it. A diff of the whole
    // line or of every line against every other takes minutes.
    const ThreadCpuTimer work;
    const EncodedDocument encoded = DocumentFile::encodeForSaving(edited, {}, document.format);
    const double seconds = work.elapsedMilliseconds() / 1000;
    qInfo("%.2f s of the thread's time", seconds);
    QVERIFY(!encoded.fellBackToUtf8);
    QCOMPARE(textcodecs::decodeStrictly(Encoding::ShiftJis, encoded.bytes), edited);
    // Far above what the bounded diff takes, busy or under the sanitizers, and far below what a diff
    // that is not bounded takes.
#if defined(__SANITIZE_ADDRESS__)
    constexpr double kMostSeconds = 30;
#else
    constexpr double kMostSeconds = 1;
#endif
    QVERIFY2(seconds < kMostSeconds, qPrintable(QStringLiteral("%1 s").arg(seconds)));
}

QTEST_GUILESS_MAIN(KeptBytesTest)
#include "tst_keptbytes.moc"
