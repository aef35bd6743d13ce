/*
 * Tests of the find and replace dialog, driven through an AppFixture and the helpers below. Each
 * test puts text in the default editor, fills the dialog's fields, presses a button or key, and
 * then checks the editor's text and selection and that the dialog has closed. It also checks the
 * fixture's count of beeps and its list of messages. The data functions give rows of texts, search
 * strings and expected text positions, and each matching test runs once per row in a fresh
 * fixture.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "drawing/DrawingWindows.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "platform/Menu.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "statistics/C2Window.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The find and replace dialog and the editor's Find.
class FindWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyAndEachButtonFollowsItsOwnField();
    void findSelectsExactlyTheFirstOccurrence_data();
    void findSelectsExactlyTheFirstOccurrence();
    void noMatchBeepsAndSaysSoLiterally_data();
    void noMatchBeepsAndSaysSoLiterally();
    void replacesOnlyWhileTheReplaceButtonIsEnabled_data();
    void replacesOnlyWhileTheReplaceButtonIsEnabled();
    void alwaysSearchesTheDefaultEditorWindow();
    void makesRoomAmongTheAccessoryWindows();
    void escapeCancelsAndReturnFinds();
    void labelsShowTheirWholeText_data();
    void labelsShowTheirWholeText();
};

namespace {

// Sets both fields every time, so the default empty replacement also clears any replacement text
// left over. It presses nothing, so the caller chooses which button to push.
FindWindow& openDialog(const QString& find, const QString& replacement = {})
{
    FindWindow& dialog = FindWindow::instance();
    dialog.FindText->setText(find);
    dialog.ReplaceText->setText(replacement);
    return dialog;
}

// Pushes Find, which stays enabled only while the find field is non-empty.
void findWithDialog(const QString& find, const QString& replacement = {})
{
    openDialog(find, replacement).FindButton->Push();
}

// Always goes through TextWindow::instance(), so searches and checks use the default editor rather
// than the front window; with that window closed, the call yields a new one.
platform::TextArea& editorText()
{
    return *TextWindow::instance().TextField;
}

}  // namespace

void FindWindowTest::opensEmptyAndEachButtonFollowsItsOwnField()
{
    AppFixture fixture;
    App::instance().chooseMenuItem(App::instance().menuBar()->item(QStringLiteral("EditFind")));
    QVERIFY(FindWindow::existing());
    FindWindow& dialog = FindWindow::instance();
    QCOMPARE(dialog.Title(), QString());
    QCOMPARE(dialog.Top(), 250);
    QCOMPARE(dialog.Left(), 50);
    QCOMPARE(dialog.FindText->Text(), QString());
    QVERIFY(dialog.CancelButton->Enabled());
    QVERIFY(!dialog.FindButton->Enabled());
    QVERIFY(!dialog.ReplaceButton->Enabled());

    dialog.FindText->setText(QStringLiteral("猫"));
    QVERIFY(dialog.FindButton->Enabled());
    QVERIFY(!dialog.ReplaceButton->Enabled());
    dialog.FindText->setText({});
    QVERIFY(!dialog.FindButton->Enabled());

    dialog.ReplaceText->setText(QStringLiteral("x"));
    QVERIFY(dialog.ReplaceButton->Enabled());
    QVERIFY(!dialog.FindButton->Enabled());

    // After Cancel the dialog no longer exists; openDialog then builds a new one.
    dialog.CancelButton->Push();
    QVERIFY(!FindWindow::existing());
    // The next use starts afresh.
    QCOMPARE(openDialog({}).ReplaceText->Text(), QString());
    // openDialog has just emptied the replace field itself, so what this checks is that the new
    // dialog's Replace button is disabled, like the first one's.
    QVERIFY(!FindWindow::existing()->ReplaceButton->Enabled());
}

void FindWindowTest::findSelectsExactlyTheFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    // Positions and lengths count UTF-16 units of the QString, not characters.
    QTest::addColumn<int>("start");  // text positions
    QTest::addColumn<int>("length");
    QTest::newRow("ascii, first of two") << QStringLiteral("a cat and a cat") << QStringLiteral("cat") << 2 << 3;
    QTest::newRow("japanese") << QStringLiteral("今日は猫と猫") << QStringLiteral("猫") << 3 << 1;
    QTest::newRow("across scripts") << QStringLiteral("abc日本語def") << QStringLiteral("語d") << 5 << 2;
    // x takes unit 0 and the first emoji takes units 1 and 2 as a surrogate pair, so the match
    // starts at 1 with length 2.
    QTest::newRow("after a character outside the BMP") << QStringLiteral("x😀y😀") << QStringLiteral("😀") << 1 << 2;
    // "one\n" and "two\n" take 8 units, so "th" starts at 8.
    QTest::newRow("on a later line") << QStringLiteral("one\ntwo\nthree") << QStringLiteral("th") << 8 << 2;
    QTest::newRow("whole text") << QStringLiteral("全部") << QStringLiteral("全部") << 0 << 2;
}

void FindWindowTest::findSelectsExactlyTheFirstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, start);
    QFETCH(int, length);
    AppFixture fixture;
    editorText().setText(text);

    // Each pass puts the caret at the end, yet the first occurrence is selected; the second pass
    // searches again from that selection and gets the same result.
    for (int pass = 0; pass < 2; ++pass) {
        editorText().select(text.size(), 0);
        findWithDialog(find);
        QCOMPARE(editorText().SelStart(), start);
        QCOMPARE(editorText().SelLength(), length);
        QCOMPARE(editorText().SelText(), find);
        QCOMPARE(editorText().Text(), text);
        QVERIFY(!FindWindow::existing());
    }
    // A search that finds its text neither beeps nor shows a message.
    QCOMPARE(fixture.dialogs().beeps, 0);
    QVERIFY(fixture.dialogs().messages.isEmpty());
}

void FindWindowTest::noMatchBeepsAndSaysSoLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    // The search is case-sensitive, so "Cat" does not match "cat".
    QTest::newRow("case differs") << QStringLiteral("a cat") << QStringLiteral("Cat") << QString();
    QTest::newRow("markup is only text") << QStringLiteral("a <b>cat</b>") << QStringLiteral("<i>cat</i>") << QString();
    // The find field is empty here, so Replace, enabled by the replacement, is the button that is
    // pushed.
    QTest::newRow("empty text in the field") << QStringLiteral("a cat") << QString() << QStringLiteral("dog");
    QTest::newRow("empty document") << QString() << QStringLiteral("猫") << QString();
}

void FindWindowTest::noMatchBeepsAndSaysSoLiterally()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    AppFixture fixture;
    editorText().setText(text);
    // The caret sits at 1 before the search so that the test can check it is left unchanged.
    editorText().select(1, 0);

    FindWindow& dialog = openDialog(find, replacement);
    // With an empty find text only "置換" can be pressed.
    (find.isEmpty() ? dialog.ReplaceButton : dialog.FindButton)->Push();

    QCOMPARE(fixture.dialogs().beeps, 1);
    // The message quotes the find text literally, so an empty field gives empty brackets.
    QCOMPARE(fixture.dialogs().messages,
             QStringList{QStringLiteral("テキスト「") + find + QStringLiteral("」は見つかりませんでした")});
    QCOMPARE(editorText().Text(), text);
    // In an empty document the caret can only be at 0.
    QCOMPARE(editorText().SelStart(), std::min(1, int(text.size())));
    QCOMPARE(editorText().SelLength(), 0);
    QVERIFY(!FindWindow::existing());
}

void FindWindowTest::replacesOnlyWhileTheReplaceButtonIsEnabled_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("pressReplace");
    QTest::addColumn<QString>("expected");
    // Each row's replacement leaves nothing selected, while a plain Find selects the match.
    QTest::addColumn<bool>("selected");  // the match stays selected (nothing was replaced)
    // Only the first occurrence is replaced.
    QTest::newRow("replace: only the first") << QStringLiteral("cat cat") << QStringLiteral("cat") << QStringLiteral("dog") << true << QStringLiteral("dog cat") << false;
    QTest::newRow("replace japanese, other length") << QStringLiteral("猫と猫") << QStringLiteral("猫") << QStringLiteral("黒い犬") << true << QStringLiteral("黒い犬と猫") << false;
    // Find pressed while a replacement is filled in changes nothing and leaves no selection.
    QTest::newRow("find with a replacement: same text") << QStringLiteral("a cat") << QStringLiteral("cat") << QStringLiteral("dog") << false << QStringLiteral("a cat") << false;
    QTest::newRow("find without a replacement: selects") << QStringLiteral("a cat") << QStringLiteral("cat") << QString() << false << QStringLiteral("a cat") << true;
}

void FindWindowTest::replacesOnlyWhileTheReplaceButtonIsEnabled()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, pressReplace);
    QFETCH(QString, expected);
    QFETCH(bool, selected);
    AppFixture fixture;
    editorText().setText(text);

    FindWindow& dialog = openDialog(find, replacement);
    (pressReplace ? dialog.ReplaceButton : dialog.FindButton)->Push();

    QCOMPARE(editorText().Text(), expected);
    QCOMPARE(editorText().SelText(), selected ? find : QString());
    QVERIFY(!FindWindow::existing());
    QCOMPARE(fixture.dialogs().beeps, 0);
}

void FindWindowTest::alwaysSearchesTheDefaultEditorWindow()
{
    AppFixture fixture;
    editorText().setText(QStringLiteral("the cat"));
    auto* other = platform::createWindow<TextWindow>();
    other->TextField->setText(QStringLiteral("cat"));
    // The new window is in front, but the search still goes to the default editor, where "cat"
    // starts at 4 in "the cat".
    QCOMPARE(fixture.app().frontWindow(), other);

    findWithDialog(QStringLiteral("cat"));
    QCOMPARE(editorText().SelStart(), 4);
    QCOMPARE(other->TextField->SelLength(), 0);

    // With the default window closed, the search makes a new, empty one rather than use another.
    TextWindow::instance().Close();
    findWithDialog(QStringLiteral("cat"));
    QVERIFY(TextWindow::existing() && TextWindow::existing() != other);
    // The new default window is empty, so the search finds nothing and beeps once, leaving the
    // other window's text and selection as they were.
    QCOMPARE(fixture.dialogs().beeps, 1);
    QCOMPARE(other->TextField->Text(), QStringLiteral("cat"));
    QCOMPARE(other->TextField->SelLength(), 0);
}

void FindWindowTest::makesRoomAmongTheAccessoryWindows()
{
    // Started with the open event, so the accessory windows are set up as at launch.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    editorText().setText(QStringLiteral("cat"));
    // At start the cat is shown and the viewer is not; the clock is closed by hand.
    QVERIFY(app.CatWin && !app.CanWin);
    Clock1::instance().Close();

    // This find reopens the closed clock and opens the viewer, and the cat window stays.
    findWithDialog(QStringLiteral("cat"));
    QVERIFY(app.ClkWin && Clock1::existing());
    QVERIFY(app.CanWin && CanvasWindow::existing());
    QVERIFY(app.CatWin);
    QCOMPARE(editorText().SelText(), QStringLiteral("cat"));

    DrawWindow::instance();
    C2Window::instance();
    QVERIFY(app.DrawWin && app.C2Win);
    // With the drawing and statistics windows open, this find closes both.
    findWithDialog(QStringLiteral("cat"));
    QVERIFY(!app.DrawWin && !DrawWindow::existing());
    QVERIFY(!app.C2Win && !C2Window::existing());
    // Closing the statistics window brings the clock and the viewer back.
    QVERIFY(app.ClkWin && app.CanWin);
}

void FindWindowTest::escapeCancelsAndReturnFinds()
{
    AppFixture fixture;
    editorText().setText(QStringLiteral("cat"));

    // Both "キャンセル" and "置換" are marked Cancel; Escape must never replace.
    FindWindow& dialog = openDialog(QStringLiteral("cat"), QStringLiteral("dog"));
    // Escape is sent to the replace field, whose text would enable Replace; the editor text must
    // stay "cat" with nothing selected.
    QTest::keyClick(dialog.ReplaceText->lineEdit(), Qt::Key_Escape);
    QVERIFY(!FindWindow::existing());
    QCOMPARE(editorText().Text(), QStringLiteral("cat"));
    QCOMPARE(editorText().SelLength(), 0);

    FindWindow& again = openDialog(QStringLiteral("cat"));
    // Return in the find field acts as Find and selects the match.
    QTest::keyClick(again.FindText->lineEdit(), Qt::Key_Return);
    QVERIFY(!FindWindow::existing());
    QCOMPARE(editorText().SelText(), QStringLiteral("cat"));
}

void FindWindowTest::labelsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");  // the control to the label's right
    // The label's expected left and top in the dialog.
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("find") << QStringLiteral("StaticText1") << QStringLiteral("FindText") << QPoint(4, 14)
                          << QStringLiteral("検索文字列：");
    QTest::newRow("replace") << QStringLiteral("StaticText2") << QStringLiteral("ReplaceText") << QPoint(4, 49)
                             << QStringLiteral("置換文字列：");
}

void FindWindowTest::labelsShowTheirWholeText()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    AppFixture fixture;
    FindWindow& dialog = FindWindow::instance();
    const auto* control = dialog.findChild<platform::StaticText*>(label);
    const auto* next = dialog.findChild<platform::TextField*>(field);
    QVERIFY(control && next);
    QCOMPARE(control->Text(), text);

    // It keeps its place and height and ends before the field beside it.
    QCOMPARE(QPoint(control->Left(), control->Top()), place);
    QCOMPARE(control->Height(), 21);
    // The label's right edge must not reach past the left edge of the field beside it.
    QVERIFY(control->Left() + control->Width() <= next->Left());

    // The ink of the whole text lies inside the label...
    const auto* shown = qobject_cast<const QLabel*>(control->widget());
    const QFontMetrics metrics(shown->font());
    // boundingRect gives the drawn extent of the whole string in the label's font; its right edge
    // must fall inside the label's contents.
    const QRect ink = metrics.boundingRect(text);
    QVERIFY2(ink.right() < shown->contentsRect().width(),
             qPrintable(QStringLiteral("ink to %1, label %2 wide").arg(ink.right()).arg(shown->contentsRect().width())));
    // ...and the final "：" is on the screen: the cell of the last character, up to the label's right
    // edge, holds pixels of the label's colour (red over the dark blue background).
    const int lastCell = control->Left() + metrics.horizontalAdvance(text.chopped(1));
    // The cell runs from there to the label's right edge across the label's full height.
    const QRect cell(lastCell, control->Top(), control->Left() + control->Width() - lastCell, control->Height());
    // inkBounds returns the bounds of the pixels in that cell of the grabbed client area whose red
    // exceeds 128; an empty rectangle means the final character drew nothing there.
    const QRect colon = inkBounds(grabClient(dialog), cell, [](platform::Color c) { return c.red() > 128; });
    QVERIFY2(!colon.isEmpty(), qPrintable(QStringLiteral("nothing drawn from x %1").arg(lastCell)));
}

QTEST_MAIN(FindWindowTest)
#include "tst_findwindow.moc"
