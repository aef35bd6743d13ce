/*
 * Exercises platform::TextArea in a single AreaWindow that init builds afresh for every test and
 * data row, and that cleanup destroys, so no state carries over between tests. The window's
 * handlers count text changes, selection changes and drops, and record each key together with the
 * text as it stood at key-down. Tests drive the area through its own API, through QTest key and
 * mouse events on its QPlainTextEdit, or by editing its QTextDocument directly, then read those
 * counters back. Helpers in the anonymous namespace measure what Qt lays out and paints: a
 * paragraph's wrap mode and line count, the screen lines of the first paragraph, and the drawn
 * caret, found by comparing two grabs. Caret tests hold the blink off with steadyCaret and wait
 * for the window to be active before they compare pixels.
 */
#include "platform/TextArea.h"
#include "platform/Window.h"
#include "shell/FileTypes.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWaits.h"

#include <QClipboard>
#include <QMimeData>
#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A window that holds one text area and counts its events.
class AreaWindow : public platform::Window {
public:
    // The area fills the 400 by 300 layout and starts in the 14-point MS明朝 font.
    // stylesOfAMixedSelection reads these back as the size and font of unstyled text.
    AreaWindow()
        : Window(layout())
    {
        area = add<platform::TextArea>(QStringLiteral("Area"), {0, 0, 400, 300}, platform::Locks::all());
        area->setTextStyle(QStringLiteral("MS明朝"), 14);
        area->onTextChange = [this] { ++textChanges; };
        area->onSelChange = [this] { ++selChanges; };
        // The text stored here is the area's text before the key acts. The handler returns false,
        // and in these tests the keys still reach the text.
        area->onKeyDown = [this](const QString& key) {
            keys << key;
            textAtKeyDown << area->Text();
            return false;
        };
        area->onDropObject = [this](platform::DragItem&, int) { ++drops; };
        // Accepting file drops is what lets the drop handler run in fileDropInsertsNothing, which
        // then checks that the text is untouched.
        area->AcceptFileDrop(QStringLiteral("accept/all"));
    }

    static platform::WindowLayout layout()
    {
        platform::WindowLayout l;
        l.width = 400;
        l.height = 300;
        return l;
    }

    platform::TextArea* area = nullptr;
    // Tests reset the counters to 0 just before the action they measure, because setText during a
    // test's setup can already raise changes.
    int textChanges = 0;
    int selChanges = 0;
    int drops = 0;
    // keys and textAtKeyDown grow in step: each key-down adds one entry to both.
    QStringList keys;
    QStringList textAtKeyDown;
};

// The document's own text with its paragraph ends as line feeds: what Text() must always equal.
QString documentText(const platform::TextArea& area)
{
    // toRawText is used rather than toPlainText so that only the block separators are rewritten;
    // toPlainText would also alter other characters, such as non-breaking spaces.
    return area.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Each value is one row of textChangeIsRaisedForRealChangesOnly; the switch there applies it to
// "abc def".
enum class Edit {
    TypeLetter,
    TypeSameLetterOverSelection,
    TypeOtherLetterOverSelection,
    Bold,
    SizeColourFont,
    Alignment,
    SetSameText,
    SetOtherText,
    ReplaceWithSameText,
    ReplaceWithUppercase,
};

// How the paragraph's lines are wrapped as the area shows it, and into how many lines.
struct Wrapping {
    QTextOption::WrapMode mode;
    int lines;
};

// Reads the layout Qt keeps for the block. The line count only counts once the block has been laid
// out, which is why the two steps before the return are needed.
Wrapping wrappingOf(const platform::TextArea& area, int paragraph)
{
    QCoreApplication::processEvents();  // the paint lays out what shows
    const QTextBlock block = area.document()->findBlockByNumber(paragraph);
    area.document()->documentLayout()->blockBoundingRect(block);  // and this what does not
    return {block.layout()->textOption().wrapMode(), block.layout()->lineCount()};
}

// Lines of a text long enough to go into the document in several turns of the event loop, with a
// mark on each break.
struct LongText {
    QString text;
    QByteArray marks;
};

// Numbered lines are added until the text reaches two million characters. Each line ends with a
// line feed and adds exactly one mark, cycling 1, 2, 3, so the number of marks equals the number
// of breaks, as the area's break marks require.
LongText longText()
{
    LongText out;
    for (int line = 0; out.text.size() < 2'000'000; ++line) {
        out.text += QStringLiteral("line %1 of a long text\n").arg(line);
        out.marks += static_cast<char>(1 + line % 3);
    }
    return out;
}

// A change made while a text loads, and the text it must leave.
using ChangeWhileLoading = std::function<QString(platform::TextArea& area, const QString& text)>;

// Where the caret is drawn: the pixels that change when it is hidden.
QRect drawnCaret(QPlainTextEdit& edit)
{
    // Pending events are handled first so the grab shows the current state. The grab with a cursor
    // width of 0 differs from the normal one only at the caret, so the union of the differing
    // pixels is the caret's rectangle. The width is restored afterwards so later grabs show the
    // caret again. An empty result means no caret is drawn, as after the edit loses focus.
    QCoreApplication::processEvents();
    const QImage shown = edit.viewport()->grab().toImage();
    const int width = edit.cursorWidth();
    edit.setCursorWidth(0);
    const QImage hidden = edit.viewport()->grab().toImage();
    edit.setCursorWidth(width);
    QRect caret;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != hidden.pixel(x, y))
                caret |= QRect(x, y, 1, 1);
        }
    }
    return caret;
}

// A screen line of the text's first paragraph, and where it shows in the viewport.
struct ScreenLine {
    QTextLine line;
    QRect shown;  // its top and bottom, and the left of its first character

    int start() const { return line.textStart(); }
    // Where the last character ends; a line wrapped at a space ends before that space.
    int end(const QString& paragraph) const
    {
        // The line must not be empty. Example: in "the quick brown fox jumps", a line "brown fox "
        // starts at 10 with length 10, so end is 20; position 19 is a space, so the result is 19,
        // just after the "x".
        const int end = line.textStart() + line.textLength();
        return paragraph.at(end - 1).isSpace() ? end - 1 : end;
    }
    int xOf(int position) const
    {
        // cursorToX measures from the block layout's origin. Subtracting the line start's x and
        // adding shown.left maps a position to viewport pixels: with shown.left 4, the start at x
        // 0 and the position at 28.4, the result is 32.
        return shown.left() + qRound(line.cursorToX(position) - line.cursorToX(line.textStart()));
    }
    // Only the caret's vertical centre is tested, and it must lie strictly inside the line's
    // rectangle, so the caret's height or a pixel of overlap with the next line does not matter.
    bool holds(const QRect& caret) const { return caret.center().y() > shown.top() && caret.center().y() < shown.bottom(); }
};

// index must be below the block's line count. textStart is relative to the block, so the block's
// position is added before the cursor rectangle is asked for in viewport coordinates.
ScreenLine screenLine(const QPlainTextEdit& edit, int index)
{
    const QTextBlock paragraph = edit.document()->firstBlock();
    const QTextLine line = paragraph.layout()->lineAt(index);
    QTextCursor start(edit.document());
    start.setPosition(paragraph.position() + line.textStart());
    return {line, edit.cursorRect(start)};
}

// Whether the caret drawn is the one reported, give or take a pixel of rounding.
bool sameCaret(const QRect& drawn, const QRect& reported)
{
    // Left edges may differ by one pixel. Vertically, the drawn caret's centre must fall strictly
    // inside the reported rectangle.
    return std::abs(drawn.left() - reported.left()) <= 1 && drawn.center().y() > reported.top()
        && drawn.center().y() < reported.bottom();
}

// The viewport as the screen shows it: what was painted, and not painted over since.
QImage onScreen(QPlainTextEdit& edit)
{
    // Grabbing from the screen, unlike repainting the widget, keeps pixels that were painted
    // earlier and never painted over, such as a caret drawn at an old place. Both this grab and
    // painted() convert to RGB32, so comparing them compares pixels only.
    QCoreApplication::processEvents();
    QWidget* window = edit.window();
    const QRect viewport(edit.viewport()->mapTo(window, QPoint(0, 0)), edit.viewport()->size());
    return window->screen()
        ->grabWindow(window->winId(), viewport.x(), viewport.y(), viewport.width(), viewport.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The viewport painted afresh.
QImage painted(QPlainTextEdit& edit)
{
    return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Keeps the caret from blinking while it lives, so that every picture taken shows it.
[[nodiscard]] auto steadyCaret()
{
    // A flash time of 0 stops the blink. The guard restores the previous time when it goes out of
    // scope, so callers keep it in a named variable; [[nodiscard]] warns if it is dropped.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    return qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
}

// Paragraphs that wrap over several screen lines of the test window, named.
struct WrappedParagraph {
    const char* name;
    QString text;
};

// The caret tests run every row over each of these paragraphs and check that the first paragraph
// spans more than three screen lines.
std::vector<WrappedParagraph> wrappedParagraphs()
{
    return {
        // Wrapped between characters: a line's end is also the next line's start.
        {"Japanese", QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。").repeated(6).left(188)},
        {"letters without a space", QStringLiteral("abcdefghij").repeated(30)},
        {"Japanese with Latin words", QStringLiteral("テキストはUnicodeで保存され、QStringやUTF-8に変換される。").repeated(5)},
        // Wrapped at spaces: the line's end is before the space, as Qt puts it.
        {"English words", QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(8)},
    };
}

// CaretPlace and Selected are the expectations of endAndHomeKeepToTheScreenLine: where the caret
// ends up, and what is selected after the keys.
enum class CaretPlace { Line1End, Line1Start, Line0, Line2, AfterTyping };
enum class Selected { Nothing, ToLine1End, Line1 };

// A paragraph of one character over several screen lines, with End pressed in the second of them.
ScreenLine pressEndInLine1(platform::TextArea& area, const QString& paragraph)
{
    area.setText(paragraph);
    QCoreApplication::processEvents();
    const ScreenLine line1 = screenLine(*area.textEdit(), 1);
    area.setSelStart(line1.start() + 2);
    QTest::keyClick(area.textEdit(), Qt::Key_End);
    return line1;
}

// A move from the end of screen line 1, given where line 2 shows.
using MoveFromLineEnd = std::function<void(platform::TextArea& area, const ScreenLine& next)>;

// Ways onto a screen line right of its last character.
enum class Gesture { DownOntoIt, UpOntoIt, Click, ShiftClick, Drag, ClickOnSelection };

// The number of "字" that fill a screen line of the area.
int wideCharactersPerLine(platform::TextArea& area)
{
    area.setText(QString(200, u'字'));
    QCoreApplication::processEvents();
    return area.document()->firstBlock().layout()->lineAt(0).textLength();
}

}  // namespace

// The enums and function types are registered so they can serve as QTest data columns.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(ChangeWhileLoading)
Q_DECLARE_METATYPE(CaretPlace)
Q_DECLARE_METATYPE(Selected)
Q_DECLARE_METATYPE(MoveFromLineEnd)
Q_DECLARE_METATYPE(Gesture)

// The text area: plain text with "\n" breaks, selections in characters and in UTF-8 bytes, the
// text-change filter, styles of a selection, drops that insert nothing, and the caret at the end of
// a screen line.
class TextAreaTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectionFromBytesCoversTheCharactersMeant_data();
    void selectionFromBytesCoversTheCharactersMeant();
    void lineBreaksAreLineFeedsEverywhere();
    void textChangeIsRaisedForRealChangesOnly_data();
    void textChangeIsRaisedForRealChangesOnly();
    void textStaysTheDocumentsThroughManyEdits();
    void snapshotsKeepTheTextAsItWasWhenTaken();
    void breakMarksStayWithTheirBreaks_data();
    void breakMarksStayWithTheirBreaks();
    void keyDownSeesTheTextBeforeTheKey();
    void stylesOfAMixedSelection();
    void stylesAreDrawn();
    void fileDropInsertsNothing();
    void aParagraphWithoutLineBreaksWrapsAnywhere_data();
    void aParagraphWithoutLineBreaksWrapsAnywhere();
    void aParagraphWrapsAnewAsItGainsOrLosesItsBreaks();
    void endAndHomeKeepToTheScreenLine_data();
    void endAndHomeKeepToTheScreenLine();
    void otherMovesLeaveTheEndOfAScreenLine_data();
    void otherMovesLeaveTheEndOfAScreenLine();
    void aCaretAtALineEndGoesAndComesWithTheFocus();
    void rightOfAScreenLinesLastCharacterIsItsEnd_data();
    void rightOfAScreenLinesLastCharacterIsItsEnd();
    void upAndDownKeepTheirXThroughALineEnd();
    void upAndDownAtTheTextsEdges();
    void aClickOnALinesLastCharacterGoesToItsNearerSide_data();
    void aClickOnALinesLastCharacterGoesToItsNearerSide();
    void loadingPutsTheTextInPiecesAndRefusesEditsMeanwhile();
    void changesWhileLoadingComeAfterTheWholeText_data();
    void changesWhileLoadingComeAfterTheWholeText();

private:
    // init replaces it for every test function and data row. snapshotsKeepTheTextAsItWasWhenTaken
    // resets it early to destroy the area while a snapshot is still held.
    std::unique_ptr<AreaWindow> m_window;
};

// FileTypes::_Initialize runs before the window is built. Focus goes to the edit so that key
// clicks act on it and its caret is drawn.
void TextAreaTest::init()
{
    FileTypes::_Initialize();
    m_window = std::make_unique<AreaWindow>();
    m_window->openAndShow();
    m_window->area->textEdit()->setFocus();
}

void TextAreaTest::cleanup()
{
    // Destroying the window here means each test starts from a fresh area; reset on an already
    // empty pointer does nothing.
    m_window.reset();
}

void TextAreaTest::selectionFromBytesCoversTheCharactersMeant_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byteStart");
    QTest::addColumn<int>("byteLength");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("start");

    QTest::newRow("ascii") << "plain text" << 6 << 4 << "text" << 6;
    // Offsets count UTF-8 bytes. Each of these characters is 3 bytes, so bytes 3 to 8 are
    // characters 1 and 2.
    QTest::newRow("japanese") << "日本語のテキスト" << 3 << 6 << "本語" << 1;
    QTest::newRow("accented") << "café au lait" << 6 << 2 << "au" << 5;
    // setText turns "\r\n" into one "\n" first. Bytes are then 一 at 0 to 2, "\n" at 3 and 二 at 4
    // to 6, so 4 bytes from byte 3 are "\n二".
    QTest::newRow("across a line break") << "一\n二\r\n三" << 3 << 4 << "\n二" << 1;
    QTest::newRow("outside the basic plane") << "a😀b" << 1 << 4 << "😀" << 1;
    // Byte 4 lies inside 本, which occupies bytes 3 to 5, so the selection starts at that character
    // and covers just 本. The last row's length runs past the end and is stopped at it.
    QTest::newRow("offset inside a character") << "日本語" << 4 << 3 << "本" << 1;
    QTest::newRow("length past the end") << "ab日" << 1 << 50 << "b日" << 1;
}

void TextAreaTest::selectionFromBytesCoversTheCharactersMeant()
{
    QFETCH(QString, text);
    QFETCH(int, byteStart);
    QFETCH(int, byteLength);
    QFETCH(QString, selected);
    QFETCH(int, start);

    platform::TextArea& area = *m_window->area;
    area.setText(text);
    area.setSelStartB(byteStart);
    area.setSelLengthB(byteLength);
    QCOMPARE(area.SelText(), selected);
    QCOMPARE(area.SelStart(), start);
    // The byte getters must agree with the character selection. For example, SelStartB is the
    // UTF-8 size of the text before SelStart.
    QCOMPARE(area.SelLength(), selected.size());
    QCOMPARE(area.SelLengthB(), selected.toUtf8().size());
    QCOMPARE(area.SelStartB(), area.Text().left(start).toUtf8().size());
}

void TextAreaTest::lineBreaksAreLineFeedsEverywhere()
{
    platform::TextArea& area = *m_window->area;
    // Carriage returns, CRLF pairs and U+2029 each become a single line feed.
    area.setText(QStringLiteral("one\r\ntwo\rthree") + QChar(QChar::ParagraphSeparator) + QStringLiteral("four\n"));
    QCOMPARE(area.Text(), QStringLiteral("one\ntwo\nthree\nfour\n"));

    // Typed breaks, Shift+Return included, are line feeds too.
    area.setSelStart(3);
    QTest::keyClick(area.textEdit(), Qt::Key_Return);
    QTest::keyClick(area.textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(area.Text(), QStringLiteral("one\n\n\ntwo\nthree\nfour\n"));
    QCOMPARE(documentText(area), area.Text());

    // The selection covers the "e" that ends "one" and the three breaks after it. The copied text
    // must also use line feeds, not paragraph separators.
    area.select(2, 4);
    QCOMPARE(area.SelText(), QStringLiteral("e\n\n\n"));
    area.runEditAction(QStringLiteral("EditCopy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("e\n\n\n"));
}

void TextAreaTest::textChangeIsRaisedForRealChangesOnly_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("textAfter");

    // Typing or writing the same characters over themselves leaves the text equal, and the format
    // edits change no characters, so those rows expect no change event.
    QTest::newRow("typing a letter") << Edit::TypeLetter << 1 << "xabc def";
    QTest::newRow("typing the selected letter over it") << Edit::TypeSameLetterOverSelection << 0 << "abc def";
    QTest::newRow("typing another letter over a selection") << Edit::TypeOtherLetterOverSelection << 1 << "zbc def";
    QTest::newRow("bold") << Edit::Bold << 0 << "abc def";
    QTest::newRow("size, colour and font") << Edit::SizeColourFont << 0 << "abc def";
    QTest::newRow("alignment") << Edit::Alignment << 0 << "abc def";
    QTest::newRow("setting the same text") << Edit::SetSameText << 0 << "abc def";
    QTest::newRow("setting another text") << Edit::SetOtherText << 1 << "other";
    QTest::newRow("replacing a selection with itself") << Edit::ReplaceWithSameText << 0 << "abc def";
    QTest::newRow("replacing a selection in capitals") << Edit::ReplaceWithUppercase << 1 << "ABC def";
}

void TextAreaTest::textChangeIsRaisedForRealChangesOnly()
{
    QFETCH(Edit, edit);
    QFETCH(int, changes);
    QFETCH(QString, textAfter);

    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("abc def"));
    // setText above already raised its own change, so the counter is cleared before the edit being
    // measured.
    m_window->textChanges = 0;
    QWidget* editor = area.textEdit();
    switch (edit) {
    case Edit::TypeLetter:
        area.setSelStart(0);
        QTest::keyClicks(editor, QStringLiteral("x"));
        break;
    case Edit::TypeSameLetterOverSelection:
        area.select(0, 1);
        QTest::keyClicks(editor, QStringLiteral("a"));
        break;
    case Edit::TypeOtherLetterOverSelection:
        area.select(0, 1);
        QTest::keyClicks(editor, QStringLiteral("z"));
        break;
    case Edit::Bold:
        area.select(0, 3);
        area.ToggleSelectionBold();
        break;
    case Edit::SizeColourFont:
        area.select(2, 4);
        area.setSelTextSize(36);
        area.setSelTextColor(platform::RGB(255, 0, 0));
        area.setSelTextFont(QStringLiteral("IPAGothic"));
        break;
    case Edit::Alignment:
        area.setAlignment(platform::TextArea::AlignCenter);
        break;
    case Edit::SetSameText:
        area.setText(QStringLiteral("abc def"));
        break;
    case Edit::SetOtherText:
        area.setText(QStringLiteral("other"));
        break;
    case Edit::ReplaceWithSameText:
        area.select(0, 3);
        area.setSelText(QStringLiteral("abc"));
        break;
    case Edit::ReplaceWithUppercase:
        area.select(0, 3);
        area.setSelText(QStringLiteral("ABC"));
        break;
    }
    // The change count, Text() and the document's text must all match the row after every kind of
    // edit.
    QCOMPARE(m_window->textChanges, changes);
    QCOMPARE(area.Text(), textAfter);
    QCOMPARE(documentText(area), textAfter);
}

void TextAreaTest::textStaysTheDocumentsThroughManyEdits()
{
    // Edits by code straight on the document, as printing or a find would make them, mixed with
    // format changes: the area's own copy of the text must follow every one.
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("第一行\nsecond line\n\nfourth 行"));
    // A fixed seed makes the 300 steps the same on every run, so a failure can be replayed.
    QRandomGenerator random(7);
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("日本"),
                              QStringLiteral("a\nb"), QStringLiteral("😀")};
    for (int step = 0; step < 300; ++step) {
        QTextCursor cursor(area.document());
        // characterCount includes the final paragraph separator, which no cursor can pass, hence
        // the minus one. from may equal length, and to is clamped to it.
        const int length = area.document()->characterCount() - 1;
        const int from = random.bounded(length + 1);
        const int to = std::min(length, from + random.bounded(4));
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // Insertions, removals and a format-only italic change are picked with equal odds, and
        // Text() must match the document after each one.
        switch (random.bounded(3)) {
        case 0:
            cursor.insertText(pieces[random.bounded(5)]);
            break;
        case 1:
            cursor.removeSelectedText();
            break;
        default: {
            QTextCharFormat format;
            format.setFontItalic(true);
            cursor.mergeCharFormat(format);
        }
        }
        QCOMPARE(area.Text(), documentText(area));
    }
}

void TextAreaTest::snapshotsKeepTheTextAsItWasWhenTaken()
{
    // Edits of every kind (typing-sized, whole replacements with and without marks on the breaks, a
    // snapshot put back as the text), with snapshots taken, copied and dropped between them: each one
    // held reads the text, and the marks of its breaks, of its moment.
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("第一行\nsecond line"));
    QRandomGenerator random(11);
    // Each entry holds the text and marks read at the moment its snapshot was taken, to be
    // compared with the snapshot on every later step.
    struct Held {
        platform::TextSnapshot snapshot;
        QString text;
        QByteArray marks;
    };
    std::vector<Held> held;
    for (int step = 0; step < 400; ++step) {
        const int length = static_cast<int>(area.Text().size());
        // Cases 0 and 1 both edit the document directly, so direct edits are twice as likely as
        // each of the other kinds.
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            QTextCursor cursor(area.document());
            cursor.setPosition(random.bounded(length + 1));
            cursor.setPosition(std::min(length, cursor.position() + random.bounded(3)), QTextCursor::KeepAnchor);
            // Inserting an empty string deletes the selected span, if any. Inserting "日\nx" adds a
            // break, which must not change the marks that older snapshots read.
            cursor.insertText(random.bounded(2) ? QStringLiteral("日\nx") : QString());
            break;
        }
        case 2: {
            const int lines = random.bounded(1, 4);
            // Marks are added one per line while a coin keeps coming up. If the run stops short
            // they are cleared, so setText gets either one mark per line or none; for example, 3
            // lines and a stop after 2 marks gives no marks.
            QByteArray marks;
            for (int i = 0; random.bounded(2) && i < lines; ++i)
                marks += static_cast<char>(random.bounded(1, 7));
            if (marks.size() < lines)
                marks.clear();
            // Every repeated line ends with "\n", so lines is also the number of breaks, and
            // BreakMarks must read back exactly what was passed.
            area.setText(QStringLiteral("whole %1\n").arg(step).repeated(lines), marks);
            QCOMPARE(area.BreakMarks(), marks);
            break;
        }
        case 3:
            // Setting a held snapshot back as the text must leave every held snapshot reading as
            // before through the edits that follow.
            if (!held.empty())
                area.setText(held[random.bounded(static_cast<int>(held.size()))].snapshot);
            break;
        case 4:
            held.push_back({area.snapshot(), area.Text(), area.BreakMarks()});
            if (random.bounded(2))
                held.push_back(held.back());  // a copy of the same snapshot
            break;
        default:
            if (!held.empty())
                held.erase(held.begin() + random.bounded(static_cast<int>(held.size())));
        }
        const QByteArray marks = area.BreakMarks();
        // After every kind of step the marks are either absent or one per line feed.
        QVERIFY(marks.isEmpty() || marks.size() == area.Text().count(QLatin1Char('\n')));
        for (const Held& h : held) {
            // Each held snapshot must still compare equal to the text, and report the marks, of
            // the moment it was taken.
            QCOMPARE(h.snapshot, h.text);
            QCOMPARE(h.snapshot.breakMarks(), h.marks);
        }
    }
    // A snapshot outlives its area.
    const platform::TextSnapshot last = area.snapshot();
    const QString lastText = area.Text();
    m_window.reset();
    QCOMPARE(last, lastText);
}

void TextAreaTest::breakMarksStayWithTheirBreaks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("inserted");  // in place of the selection
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QByteArray>("marksAfter");

    // The text is "ab\ncd\nef\ngh", its breaks marked 1, 2 and 3; a break the text gains has 0.
    QTest::newRow("typing in a line") << 4 << 0 << "x" << "ab\ncxd\nef\ngh" << QByteArray("\1\2\3");
    QTest::newRow("a line deleted with its break") << 3 << 3 << "" << "ab\nef\ngh" << QByteArray("\1\3");
    // Deleting "\ncd" removes the break marked 1, yet 1 and 3 remain. A mark stays with the line
    // its break ends, so the mark that goes is that of the removed line "cd", which is 2.
    QTest::newRow("a line deleted with the break before it") << 2 << 3 << "" << "ab\nef\ngh" << QByteArray("\1\3");
    QTest::newRow("two lines joined") << 5 << 1 << "" << "ab\ncdef\ngh" << QByteArray("\1\3");
    // Position 5 lies between "cd" and its break. "cd" keeps 2, and the new empty line's break
    // gets 0.
    QTest::newRow("a break at the end of a line") << 5 << 0 << "\n" << "ab\ncd\n\nef\ngh" << QByteArray("\1\2\0\3", 4);
    // Here the break goes in before "cd", so the new empty line comes first with 0, and "cd" still
    // carries 2.
    QTest::newRow("a break at the start of a line") << 3 << 0 << "\n" << "ab\n\ncd\nef\ngh"
                                                    << QByteArray("\1\0\2\3", 4);
    QTest::newRow("a line pasted at the end of one") << 5 << 0 << "\nxy" << "ab\ncd\nxy\nef\ngh"
                                                     << QByteArray("\1\2\0\3", 4);
    // The replaced span holds two breaks, and so does its replacement, so marks 1 and 2 stay even
    // though "d" became "X".
    QTest::newRow("a selection over two breaks retyped with one letter changed")
        << 1 << 7 << "b\ncX\nef" << "ab\ncX\nef\ngh" << QByteArray("\1\2\3");
    // With no break left in the text, the marks are empty rather than a run of zeros.
    QTest::newRow("everything replaced") << 0 << 11 << "new" << "new" << QByteArray();
}

void TextAreaTest::breakMarksStayWithTheirBreaks()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, inserted);
    QFETCH(QString, textAfter);
    QFETCH(QByteArray, marksAfter);

    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("ab\ncd\nef\ngh"), QByteArray("\1\2\3"));
    area.select(start, length);
    area.setSelText(inserted);
    QCOMPARE(area.Text(), textAfter);
    QCOMPARE(area.BreakMarks(), marksAfter);
}

void TextAreaTest::keyDownSeesTheTextBeforeTheKey()
{
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("ab"));
    area.setSelStart(2);
    QTest::keyClicks(area.textEdit(), QStringLiteral("c"));
    QTest::keyClick(area.textEdit(), Qt::Key_Backspace);
    // Backspace is reported as "\b". Each textAtKeyDown entry is the text before its key: "ab"
    // before the c, "abc" before the backspace.
    QCOMPARE(m_window->keys, (QStringList{QStringLiteral("c"), QStringLiteral("\b")}));
    QCOMPARE(m_window->textAtKeyDown, (QStringList{QStringLiteral("ab"), QStringLiteral("abc")}));

    // Text committed by an input method is typing as well.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QCoreApplication::sendEvent(area.textEdit(), &commit);
    QCOMPARE(m_window->keys.last(), QStringLiteral("日本"));
    // After the backspace the text is "ab" again, and the commit sees that before its characters
    // are inserted.
    QCOMPARE(m_window->textAtKeyDown.last(), QStringLiteral("ab"));
    QCOMPARE(area.Text(), QStringLiteral("ab日本"));
}

void TextAreaTest::stylesOfAMixedSelection()
{
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("bold plain"));
    area.select(0, 4);
    area.setSelBold(true);
    area.setSelTextSize(24);
    area.setSelTextFont(QStringLiteral("IPAGothic"));

    area.select(0, 4);
    QVERIFY(area.SelBold());
    QCOMPARE(area.SelTextSize(), 24.0);
    QCOMPARE(area.SelTextFont(), QStringLiteral("IPAGothic"));

    area.select(2, 6);  // "ld pla": half bold, two sizes, two fonts
    QVERIFY(!area.SelBold());
    // A selection mixing sizes reads 0, and one mixing fonts reads an empty string. Bold reads
    // true only if all of it is bold.
    QCOMPARE(area.SelTextSize(), 0.0);
    QCOMPARE(area.SelTextFont(), QString());
    // Toggling a half-bold selection makes all of it bold first, then all of it plain again.
    area.ToggleSelectionBold();
    QVERIFY(area.SelBold());
    area.ToggleSelectionBold();
    QVERIFY(!area.SelBold());
    area.select(0, 2);
    QVERIFY2(area.SelBold(), "a toggle touches the selection only");

    // Characters 8 and 9, "in", were never styled, so they read the window's defaults: 14 points,
    // MS明朝 and black.
    area.select(8, 2);
    QCOMPARE(area.SelTextSize(), 14.0);
    QCOMPARE(area.SelTextFont(), QStringLiteral("MS明朝"));
    QCOMPARE(area.SelTextColor(), platform::RGB(0, 0, 0));
}

void TextAreaTest::stylesAreDrawn()
{
    // The area lays its text out block by block; every style a selection can take still shows.
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("red\nbig\nx"));
    area.select(0, 3);
    area.setSelTextColor(platform::RGB(255, 0, 0));
    area.select(4, 3);
    area.setSelTextSize(48);
    area.textEdit()->clearFocus();  // no caret among the ink

    const auto isRed = [](platform::Color c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    const auto isBlack = [](platform::Color c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return area.textEdit()->viewport()->grab().toImage();
    };
    QImage image = shown();
    const QRect red = inkBounds(image, image.rect(), isRed);
    const QRect black = inkBounds(image, image.rect(), isBlack);
    QVERIFY(!red.isEmpty());
    // A red line under 16 pixels tall and a black one over 40 show that both sizes reached the
    // drawing, not only the formats.
    QVERIFY2(red.height() < 16, "14 pixels");
    QVERIFY2(black.top() > red.bottom(), "the red line comes first");
    QVERIFY2(black.height() > 40, "48 pixels");
    // Under the default alignment the black ink starts near the left edge. After right alignment
    // both lines must move to the right.
    QVERIFY(black.left() < 20);

    area.setAlignment(platform::TextArea::AlignRight);
    image = shown();
    QVERIFY2(inkBounds(image, image.rect(), isBlack).left() > image.width() / 2, "right-aligned");
    QVERIFY(inkBounds(image, image.rect(), isRed).right() > image.width() - 20);
}

void TextAreaTest::fileDropInsertsNothing()
{
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("keep me"));
    m_window->textChanges = 0;
    QTemporaryFile file;
    QVERIFY(file.open());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    data.setText(file.fileName());
    QWidget* viewport = area.textEdit()->viewport();
    const QPointF at(10, 10);
    // The enter event is sent before the drop, as in a real drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);

    // The handler ran exactly once, and neither the text nor the change counter cleared above
    // moved.
    QCOMPARE(m_window->drops, 1);
    QCOMPARE(area.Text(), QStringLiteral("keep me"));
    QCOMPARE(m_window->textChanges, 0);

    // Pasting the same data inserts nothing either.
    auto* copied = new QMimeData;
    copied->setUrls({QUrl::fromLocalFile(file.fileName())});
    copied->setText(file.fileName());
    // The clipboard takes ownership of the QMimeData given to setMimeData, which is why both
    // objects are created with new and never deleted here.
    QGuiApplication::clipboard()->setMimeData(copied);
    area.runEditAction(QStringLiteral("EditPaste"));
    QCOMPARE(area.Text(), QStringLiteral("keep me"));

    // A web address is text, and pastes as such.
    auto* link = new QMimeData;
    link->setUrls({QUrl(QStringLiteral("http://127.0.0.1/page"))});
    // The text part starts with a space. Pasted at position 7, the end of "keep me", that space
    // joins the address to the text.
    link->setText(QStringLiteral(" http://127.0.0.1/page"));
    QGuiApplication::clipboard()->setMimeData(link);
    area.setSelStart(7);
    area.runEditAction(QStringLiteral("EditPaste"));
    QCOMPARE(area.Text(), QStringLiteral("keep me http://127.0.0.1/page"));
}

void TextAreaTest::loadingPutsTheTextInPiecesAndRefusesEditsMeanwhile()
{
    platform::TextArea& area = *m_window->area;
    QStringList ends;
    // onLoaded receives an empty string on success; the test expects exactly one call, with that
    // empty string.
    area.onLoaded = [&ends](const QString& failure) { ends << failure; };
    const LongText loaded = longText();

    area.startLoading(QStringLiteral("reading"));
    // Typing is refused from startLoading on, even before loadText supplies any text.
    QTest::keyClicks(area.textEdit(), QStringLiteral("typed"));
    QCOMPARE(area.Text(), QString());
    area.loadText(loaded.text, loaded.marks);
    // The text is the area's at once, while its document fills turn by turn.
    QCOMPARE(area.Text(), loaded.text);
    QCOMPARE(area.BreakMarks(), loaded.marks);
    int turns = 0;
    // On each turn the edit must be read-only, the document must still be short of the text, and a
    // typed key must leave no trace. WaitForMoreEvents blocks until the next event arrives, such
    // as the queued next piece.
    while (area.isLoading()) {
        QVERIFY(area.textEdit()->isReadOnly());
        QVERIFY(documentText(area).size() < loaded.text.size());
        QTest::keyClicks(area.textEdit(), QStringLiteral("x"));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++turns;
    }
    QVERIFY2(turns > 1, "the whole text went in at once");
    QCOMPARE(documentText(area), loaded.text);
    QCOMPARE(area.Text(), loaded.text);
    QCOMPARE(area.BreakMarks(), loaded.marks);
    QCOMPARE(ends, QStringList{QString()});
    // The whole load raises a single text change, and none of the keys typed meanwhile reached the
    // final text.
    QCOMPARE(m_window->textChanges, 1);
    QVERIFY(!area.textEdit()->isReadOnly());
}

void TextAreaTest::changesWhileLoadingComeAfterTheWholeText_data()
{
    QTest::addColumn<ChangeWhileLoading>("change");

    QTest::newRow("typing over the last letters") << ChangeWhileLoading([](platform::TextArea& area, const QString& text) {
        // The text ends in "text\n", so the three letters "ext" before the final break become
        // "END".
        area.select(static_cast<int>(text.size()) - 4, 3);
        area.setSelText(QStringLiteral("END"));
        return text.left(text.size() - 4) + QStringLiteral("END") + text.right(1);
    });
    QTest::newRow("cutting the last line") << ChangeWhileLoading([](platform::TextArea& area, const QString& text) {
        // Searching back from size - 2 skips the final line feed, so lastLine is the start of the
        // last line, and the cut takes that line with its break.
        const qsizetype lastLine = text.lastIndexOf(QLatin1Char('\n'), text.size() - 2) + 1;
        area.select(static_cast<int>(lastLine), static_cast<int>(text.size() - lastLine));
        area.runEditAction(QStringLiteral("EditCut"));
        return text.left(lastLine);
    });
    QTest::newRow("bold over the whole text") << ChangeWhileLoading([](platform::TextArea& area, const QString& text) {
        area.select(0, static_cast<int>(text.size()));
        area.setSelBold(true);
        return text;
    });
    // setText during the load replaces the loaded text entirely.
    QTest::newRow("another text") << ChangeWhileLoading([](platform::TextArea& area, const QString&) {
        area.setText(QStringLiteral("other"));
        return QStringLiteral("other");
    });
}

void TextAreaTest::changesWhileLoadingComeAfterTheWholeText()
{
    QFETCH(ChangeWhileLoading, change);

    platform::TextArea& area = *m_window->area;
    int loads = 0;
    area.onLoaded = [&loads](const QString&) { ++loads; };
    const LongText loaded = longText();
    area.startLoading(QString());
    area.loadText(loaded.text, loaded.marks);
    // One turn of the event loop lets a first piece in, so the change below arrives while the area
    // is still loading.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(area.isLoading());

    const QString expected = change(area, loaded.text);
    // The change has to end the load first: loading is over, onLoaded ran once, and the change
    // applied to the whole text.
    QVERIFY(!area.isLoading());
    QCOMPARE(loads, 1);
    QCOMPARE(area.Text(), expected);
    QCOMPARE(documentText(area), expected);
}

void TextAreaTest::aParagraphWithoutLineBreaksWrapsAnywhere_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<bool>("anywhere");

    const QString words = QStringLiteral("the quick brown fox jumps over the lazy dog ");
    // Rows marked true hold a long run with no place to break between words; rows marked false
    // offer breaks often enough for Qt's word wrapping.
    QTest::newRow("letters without a space") << QStringLiteral("abcdefghij").repeated(300) << true;
    QTest::newRow("a long run among words") << words.repeated(20) + QString(2000, u'x') + words.repeated(20) << true;
    QTest::newRow("long vowel marks") << QString(3000, u'ー') << true;
    QTest::newRow("Japanese commas") << QString(3000, u'、') << true;
    QTest::newRow("words") << words.repeated(100) << false;
    QTest::newRow("Japanese prose") << QStringLiteral("吾輩は猫である。名前はまだ無い。").repeated(200) << false;
    QTest::newRow("katakana") << QStringLiteral("コンピュータ").repeated(500) << false;
    QTest::newRow("a web address among words")
        << words.repeated(10) + QStringLiteral("https://example.com/") + QString(300, u'q') + words.repeated(10) << false;
}

void TextAreaTest::aParagraphWithoutLineBreaksWrapsAnywhere()
{
    QFETCH(QString, paragraph);
    QFETCH(bool, anywhere);

    // Wrapping at word boundaries, Qt searches such a paragraph to its end for every line it fills.
    platform::TextArea& area = *m_window->area;
    const QString ordinary = QStringLiteral("an ordinary line of words, wrapped like any other. ").repeated(10);
    // An ordinary paragraph follows, to show that the wrap mode is chosen for each paragraph
    // separately.
    area.setText(paragraph + QLatin1Char('\n') + ordinary);
    const Wrapping wrapping = wrappingOf(area, 0);
    QCOMPARE(wrapping.mode, anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QVERIFY(wrapping.lines > 1);
    // The paragraphs around it wrap as before.
    QCOMPARE(wrappingOf(area, 1).mode, QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TextAreaTest::aParagraphWrapsAnewAsItGainsOrLosesItsBreaks()
{
    platform::TextArea& area = *m_window->area;
    area.setText(QStringLiteral("abcdefghij").repeated(300));
    QCOMPARE(wrappingOf(area, 0).mode, QTextOption::WrapAnywhere);

    // Spaces typed every few hundred letters give Qt places to break.
    for (int at = 2500; at > 0; at -= 500) {
        // Going from 2500 down to 500 means each space typed sits after the offsets still to come,
        // so those offsets do not shift.
        area.setSelStart(at);
        QTest::keyClick(area.textEdit(), Qt::Key_Space);
    }
    QCOMPARE(wrappingOf(area, 0).mode, QTextOption::WrapAtWordBoundaryOrAnywhere);

    // A long run pasted in takes them away again.
    area.setSelStart(1000);
    // Nothing is selected at 1000, so this inserts a 2000-letter run, long enough to switch the
    // paragraph back.
    area.setSelText(QString(2000, u'x'));
    QCOMPARE(wrappingOf(area, 0).mode, QTextOption::WrapAnywhere);
}

void TextAreaTest::endAndHomeKeepToTheScreenLine_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<CaretPlace>("place");
    QTest::addColumn<Selected>("selected");

    const struct {
        const char* name;
        const char* keys;
        CaretPlace place;
        Selected selected;
    } presses[] = {
        {"End", "End", CaretPlace::Line1End, Selected::Nothing},
        {"End, Home", "End, Home", CaretPlace::Line1Start, Selected::Nothing},
        {"End twice", "End, End", CaretPlace::Line1End, Selected::Nothing},
        // Home puts the caret where the line before ends, and shows it at this line's start.
        {"End, Home, End, End", "End, Home, End, End", CaretPlace::Line1End, Selected::Nothing},
        {"Shift+End", "Shift+End", CaretPlace::Line1End, Selected::ToLine1End},
        {"End, Shift+Home", "End, Shift+Home", CaretPlace::Line1Start, Selected::Line1},
        {"End, Up", "End, Up", CaretPlace::Line0, Selected::Nothing},
        {"End, Down", "End, Down", CaretPlace::Line2, Selected::Nothing},
        {"End, a letter typed", "End, X", CaretPlace::AfterTyping, Selected::Nothing},
    };
    for (const WrappedParagraph& p : wrappedParagraphs()) {
        for (const auto& k : presses) {
            // Every key sequence runs over every paragraph: 9 sequences over 4 paragraphs make 36
            // rows.
            QTest::addRow("%s: %s", p.name, k.name)
                << p.text << QKeySequence(QString::fromLatin1(k.keys)) << k.place << k.selected;
        }
    }
}

void TextAreaTest::endAndHomeKeepToTheScreenLine()
{
    QFETCH(QString, paragraph);
    QFETCH(QKeySequence, keys);
    QFETCH(CaretPlace, place);
    QFETCH(Selected, selected);

    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));

    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    area.setText(paragraph + QStringLiteral("\nnext paragraph"));
    QCoreApplication::processEvents();
    QVERIFY(edit.document()->firstBlock().layout()->lineCount() > 3);
    const ScreenLine line0 = screenLine(edit, 0);
    const ScreenLine line1 = screenLine(edit, 1);
    const ScreenLine line2 = screenLine(edit, 2);
    const int from = line1.start() + 3;
    const int end1 = line1.end(paragraph);
    area.setSelStart(from);

    QTest::keySequence(&edit, keys);
    const QTextCursor cursor = edit.textCursor();
    const QRect caret = drawnCaret(edit);
    QVERIFY(!caret.isEmpty());
    // A full-width character's advance: a move up or down lands within it of the column it left.
    const int column = QFontMetrics(edit.document()->defaultFont()).horizontalAdvance(u'日') + 1;
    switch (place) {
    case CaretPlace::Line1End:
        QCOMPARE(cursor.position(), end1);
        QVERIFY2(line1.holds(caret), "drawn in the line it ends");
        QCOMPARE(caret.left(), line1.xOf(end1));
        break;
    case CaretPlace::Line1Start:
        QCOMPARE(cursor.position(), line1.start());
        QVERIFY(line1.holds(caret));
        QCOMPARE(caret.left(), line1.xOf(line1.start()));
        break;
    case CaretPlace::Line0:
    case CaretPlace::Line2: {
        const ScreenLine& to = place == CaretPlace::Line0 ? line0 : line2;
        QVERIFY2(to.holds(caret), "moved from the line End went to the end of");
        // To the column, or as near as the line reaches.
        QVERIFY(std::abs(caret.left() - std::min(line1.xOf(end1), to.xOf(to.end(paragraph)))) <= column);
        QVERIFY(cursor.position() >= to.start() && cursor.position() <= to.start() + to.line.textLength());
        break;
    }
    case CaretPlace::AfterTyping: {
        QCOMPARE(area.Text(), QString(paragraph).insert(end1, u'x') + QStringLiteral("\nnext paragraph"));
        QCOMPARE(cursor.position(), end1 + 1);
        QVERIFY(sameCaret(caret, edit.cursorRect()));
        break;
    }
    }
    switch (selected) {
    case Selected::Nothing:
        QCOMPARE(area.SelLength(), 0);
        break;
    case Selected::ToLine1End:
        QCOMPARE(area.SelStart(), from);
        QCOMPARE(area.SelText(), paragraph.mid(from, end1 - from));
        break;
    case Selected::Line1:
        QCOMPARE(area.SelStart(), line1.start());
        QCOMPARE(area.SelText(), paragraph.mid(line1.start(), end1 - line1.start()));
        break;
    }
    QVERIFY2(sameCaret(caret, edit.inputMethodQuery(Qt::ImCursorRectangle).toRect()),
             "an input method places its candidates by the caret drawn");
}

void TextAreaTest::otherMovesLeaveTheEndOfAScreenLine_data()
{
    QTest::addColumn<MoveFromLineEnd>("move");
    QTest::addColumn<int>("shift");  // of the position, from the end of the line
    QTest::addColumn<int>("removed");  // characters

    // Each leaves the caret where it was or beside it, and shows it where Qt does, at the next line's start.
    QTest::newRow("a click at the next line's start") << MoveFromLineEnd([](platform::TextArea& area, const ScreenLine& next) {
        QTest::mouseClick(area.textEdit()->viewport(), Qt::LeftButton, {}, QPoint(next.shown.left() + 1, next.shown.center().y()));
    }) << 0 << 0;
    QTest::newRow("the program setting the same place") << MoveFromLineEnd([](platform::TextArea& area, const ScreenLine&) {
        area.setSelStart(area.SelStart());
    }) << 0 << 0;
    QTest::newRow("Delete") << MoveFromLineEnd([](platform::TextArea& area, const ScreenLine&) {
        QTest::keyClick(area.textEdit(), Qt::Key_Delete);
    }) << 0 << 1;
    QTest::newRow("Right") << MoveFromLineEnd([](platform::TextArea& area, const ScreenLine&) {
        QTest::keyClick(area.textEdit(), Qt::Key_Right);
    }) << 1 << 0;
    QTest::newRow("Left, and Right back") << MoveFromLineEnd([](platform::TextArea& area, const ScreenLine&) {
        QTest::keyClick(area.textEdit(), Qt::Key_Left);
        QTest::keyClick(area.textEdit(), Qt::Key_Right);
    }) << 0 << 0;
}

void TextAreaTest::otherMovesLeaveTheEndOfAScreenLine()
{
    QFETCH(MoveFromLineEnd, move);
    QFETCH(int, shift);
    QFETCH(int, removed);

    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    const QString paragraph = QString(150, u'字');
    const ScreenLine line1 = pressEndInLine1(area, paragraph);
    const int end1 = line1.end(paragraph);
    QVERIFY(line1.holds(drawnCaret(edit)));
    // Before the move, the screen must show just what a fresh paint shows, so any later difference
    // comes from the move.
    QVERIFY(onScreen(edit) == painted(edit));

    move(area, screenLine(edit, 2));
    // shift and removed come from the row: Right moves one character on, and Delete takes one
    // character away.
    QCOMPARE(area.SelStart(), end1 + shift);
    QCOMPARE(area.Text().size(), paragraph.size() - removed);
    QVERIFY2(onScreen(edit) == painted(edit), "no caret left behind at the line's end");
    const QRect caret = drawnCaret(edit);
    QVERIFY2(sameCaret(caret, edit.cursorRect()), "drawn where Qt draws it");
    QVERIFY(screenLine(edit, 2).holds(caret));
}

void TextAreaTest::aCaretAtALineEndGoesAndComesWithTheFocus()
{
    // Qt repaints where it would show the caret, at the next line's start, as the caret blinks or
    // the area loses its focus; the caret at the line's end must follow.
    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    QPlainTextEdit& edit = *m_window->area->textEdit();
    const ScreenLine line1 = pressEndInLine1(*m_window->area, QString(150, u'字'));
    QVERIFY(line1.holds(drawnCaret(edit)));
    QVERIFY(onScreen(edit) == painted(edit));

    edit.clearFocus();
    QVERIFY(drawnCaret(edit).isEmpty());
    QVERIFY2(onScreen(edit) == painted(edit), "the caret gone from the screen");
    edit.setFocus();
    QVERIFY(line1.holds(drawnCaret(edit)));
    QVERIFY2(onScreen(edit) == painted(edit), "the caret back at the line's end");
}

void TextAreaTest::rightOfAScreenLinesLastCharacterIsItsEnd_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<Gesture>("gesture");

    const struct {
        const char* name;
        Gesture gesture;
    } gestures[] = {
        {"Down onto it", Gesture::DownOntoIt},
        {"Up onto it", Gesture::UpOntoIt},
        {"a click", Gesture::Click},
        {"Shift+click", Gesture::ShiftClick},
        {"a drag", Gesture::Drag},
        {"a click on a selection up to the line's end", Gesture::ClickOnSelection},
    };
    // Six gestures over four paragraphs make 24 rows.
    for (const WrappedParagraph& p : wrappedParagraphs()) {
        for (const auto& g : gestures)
            QTest::addRow("%s: %s", p.name, g.name) << p.text << g.gesture;
    }
}

void TextAreaTest::rightOfAScreenLinesLastCharacterIsItsEnd()
{
    QFETCH(QString, paragraph);
    QFETCH(Gesture, gesture);

    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    QWidget* viewport = edit.viewport();
    const QString next = QStringLiteral("\nnext paragraph");
    area.setText(paragraph + next);
    QCoreApplication::processEvents();
    QVERIFY(edit.document()->firstBlock().layout()->lineCount() > 3);
    const ScreenLine line1 = screenLine(edit, 1);
    const int end1 = line1.end(paragraph);
    const int from = line1.start() + 3;
    const QPoint rightOfLine1(viewport->width() - 2, line1.shown.center().y());

    switch (gesture) {
    case Gesture::DownOntoIt:
    case Gesture::UpOntoIt: {
        // A caret that keeps to an x right of every line, as from a wider line before.
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(screenLine(edit, gesture == Gesture::DownOntoIt ? 0 : 2).start() + 2);
        // This fixes the x that Up and Down aim for at the viewport's width, right of any line's
        // end.
        cursor.setVerticalMovementX(viewport->width());
        edit.setTextCursor(cursor);
        QTest::keyClick(&edit, gesture == Gesture::DownOntoIt ? Qt::Key_Down : Qt::Key_Up);
        break;
    }
    case Gesture::Click:
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rightOfLine1);
        break;
    case Gesture::ShiftClick:
        area.setSelStart(from);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, rightOfLine1);
        break;
    case Gesture::Drag:
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(line1.xOf(from), rightOfLine1.y()));
        QTest::mouseMove(viewport, rightOfLine1);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rightOfLine1);
        break;
    case Gesture::ClickOnSelection:
        // Pressed, a selection may be dragged away; released, the caret goes where it was clicked.
        area.select(from, end1 - from);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rightOfLine1);
        break;
    }
    const bool selects = gesture == Gesture::ShiftClick || gesture == Gesture::Drag;
    const int start = selects ? from : end1;
    QCOMPARE(area.SelStart(), start);
    QCOMPARE(area.SelLength(), end1 - start);
    const QRect caret = drawnCaret(edit);
    QVERIFY2(line1.holds(caret), "drawn in the line it ends");
    QCOMPARE(caret.left(), line1.xOf(end1));
    QVERIFY2(sameCaret(caret, edit.inputMethodQuery(Qt::ImCursorRectangle).toRect()),
             "an input method places its candidates by the caret drawn");

    // Typed, a letter ends the line, or takes the place of what was selected up to its end.
    QTest::keyClick(&edit, Qt::Key_X);
    // For example, after a drag the letter replaces the characters from from to end1; after the
    // other gestures it goes in at end1.
    QCOMPARE(area.Text(), paragraph.left(start) + QLatin1Char('x') + paragraph.mid(end1) + next);
}

void TextAreaTest::upAndDownKeepTheirXThroughALineEnd()
{
    // Screen line 0 ends short of the area's edge: the Latin word too long for the rest of it goes on
    // to line 1, which the wide characters after the word fill.
    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    const int perLine = wideCharactersPerLine(area);
    const QString paragraph =
        QString(perLine - 3, u'字') + QStringLiteral("internationalization") + QString(3 * perLine, u'字');
    area.setText(paragraph);
    QCoreApplication::processEvents();
    const ScreenLine line0 = screenLine(edit, 0);
    const ScreenLine line1 = screenLine(edit, 1);
    QCOMPARE(line1.start(), perLine - 3);
    const int end1 = line1.end(paragraph);

    area.setSelStart(line1.start() + 2);
    QTest::keySequence(&edit, QKeySequence(QStringLiteral("End, Up")));
    QCOMPARE(area.SelStart(), line1.start());
    QRect caret = drawnCaret(edit);
    QVERIFY2(line0.holds(caret), "at the end of the line above");
    QCOMPARE(caret.left(), line0.xOf(line1.start()));

    // Down goes back to the x that End left, not to where line 0 ends.
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(area.SelStart(), end1);
    caret = drawnCaret(edit);
    QVERIFY(line1.holds(caret));
    QCOMPARE(caret.left(), line1.xOf(end1));
}

void TextAreaTest::upAndDownAtTheTextsEdges()
{
    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    const QString text = QString(100, u'字') + QStringLiteral("\nlast");
    area.setText(text);
    QCoreApplication::processEvents();
    const ScreenLine line0 = screenLine(edit, 0);
    const int end0 = line0.line.textLength();

    // Up has nowhere to go from the first line; selecting, it goes to the start.
    area.setSelStart(3);
    QTest::keySequence(&edit, QKeySequence(QStringLiteral("End, Up")));
    QCOMPARE(area.SelStart(), end0);
    QVERIFY(line0.holds(drawnCaret(edit)));
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(area.SelStart(), 0);
    QCOMPARE(area.SelLength(), end0);

    // Down from the last line, selecting, goes to the end.
    area.setSelStart(text.size() - 2);
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    // The anchor stays at size - 2, so SelStart reports the selection's start and the two
    // characters to the end are selected.
    QCOMPARE(area.SelStart(), text.size() - 2);
    QCOMPARE(area.SelLength(), 2);
}

void TextAreaTest::aClickOnALinesLastCharacterGoesToItsNearerSide_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<bool>("rightHalf");

    const QString japanese = QStringLiteral("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。").repeated(6).left(188);
    const QString letters = QStringLiteral("abcdefghij").repeated(30);
    QTest::newRow("Japanese, left half") << japanese << false;
    QTest::newRow("Japanese, right half") << japanese << true;
    QTest::newRow("letters without a space, left half") << letters << false;
    QTest::newRow("letters without a space, right half") << letters << true;
}

void TextAreaTest::aClickOnALinesLastCharacterGoesToItsNearerSide()
{
    QFETCH(QString, paragraph);
    QFETCH(bool, rightHalf);

    const auto steady = steadyCaret();
    QVERIFY(QTest::qWaitForWindowActive(m_window->frameWidget(), testwait::kHangMs));
    platform::TextArea& area = *m_window->area;
    QPlainTextEdit& edit = *area.textEdit();
    area.setText(paragraph);
    QCoreApplication::processEvents();
    const ScreenLine line1 = screenLine(edit, 1);
    const int end1 = line1.end(paragraph);
    const int left = line1.xOf(end1 - 1);
    const int right = line1.xOf(end1);
    // The last character must be at least 4 pixels wide, so that clicks one pixel inside each of
    // its edges fall in different halves.
    QVERIFY(right - left >= 4);

    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(rightHalf ? right - 1 : left + 1, line1.shown.center().y()));
    // A click in the right half goes after the character, to end1; one in the left half goes
    // before it.
    const int expected = rightHalf ? end1 : end1 - 1;
    QCOMPARE(area.SelStart(), expected);
    const QRect caret = drawnCaret(edit);
    QVERIFY(line1.holds(caret));
    QCOMPARE(caret.left(), line1.xOf(expected));
}

QTEST_MAIN(TextAreaTest)
#include "tst_textarea.moc"
