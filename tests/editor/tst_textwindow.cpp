/*
 * Drives the editor window through the app's menu commands, queued dialog answers and synthetic Qt
 * events, then checks geometry, menu marks, the window list and the bytes that reach disk. Each
 * test builds an AppFixture before touching the app; commands run through AppFixture::choose, and
 * the fixture's dialogs object both supplies queued answers (open paths, save paths,
 * confirmations) and records what was asked (filters, default names, questions, messages). The
 * helpers below find editor windows other than the default one, send a mouse-enter to a text area
 * and walk the menu tree. Data-driven tests pair a _data function with QFETCH columns of the same
 * names and types.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QEnterEvent>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

// Dereferences the pointer App hands back without a check, so it is only called inside a test once
// the fixture has started the app.
platform::MenuBar& menuBar()
{
    return *App::instance().menuBar();
}

// The editor windows other than the default one, newest last.
QList<TextWindow*> furtherEditorWindows()
{
    QList<TextWindow*> out;
    for (platform::Window* w : App::instance().windows()) {
        auto* editor = qobject_cast<TextWindow*>(w);
        // Prepending reverses the order App::windows() gives; the default editor, found through
        // existing(), is left out.
        if (editor && editor != TextWindow::existing())
            out.prepend(editor);
    }
    return out;
}

// Null when only the default editor is open, so every caller QVERIFYs the pointer before using it.
TextWindow* newestEditorWindow()
{
    const QList<TextWindow*> windows = furtherEditorWindows();
    return windows.isEmpty() ? nullptr : windows.last();
}

// Sends a QEnterEvent at local point (5,5) of the text edit, with the global point mapped from it;
// sendEvent delivers it synchronously, so its effects can be checked on the next line.
void moveMouseInto(TextWindow& window)
{
    QWidget* edit = window.TextField->textEdit();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(edit, &enter);
}

// Depth-first walk that visits leaf commands only: items with children are recursed into and
// separators skipped. For a menu of New, a separator and a submenu holding a and b, visit sees
// New, a, b.
void forEachCommand(const platform::MenuItem& item, const std::function<void(const platform::MenuItem&)>& visit)
{
    for (const auto& child : item.children()) {
        if (child->hasChildren())
            forEachCommand(*child, visit);
        else if (!child->isSeparator())
            visit(*child);
    }
}

}  // namespace

// Lets a QTest column hold a std::function, the editing step eachLineKeepsItsBreakThroughEdits
// runs on an opened window.
Q_DECLARE_METATYPE(std::function<void(TextWindow&)>)

// The editor window: its layout and resize rule, its menu enabling, its documents (New, Open, Save,
// Save As, the open-document request) and the events of its text area.
class TextWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newWindowStandsWhereItsOpenPutsIt();
    void resizeRuleKeepsTheMessageLineBelow_data();
    void resizeRuleKeepsTheMessageLineBelow();
    void enablingWithAnEditorInFront_data();
    void enablingWithAnEditorInFront();
    void saveAskSavesAndStopsAsking();
    void saveAsMovesTheWindowToTheNewFile();
    void openAndSaveGiveTheFileBack_data();
    void openAndSaveGiveTheFileBack();
    void editsSavedInTurnKeepTheBytesOfWhatWasNotTouched_data();
    void editsSavedInTurnKeepTheBytesOfWhatWasNotTouched();
    void eachLineKeepsItsBreakThroughEdits_data();
    void eachLineKeepsItsBreakThroughEdits();
    void openedWindowTakesTheSizePreset_data();
    void openedWindowTakesTheSizePreset();
    void openMakesNoWindowWithoutAReadableFile_data();
    void openMakesNoWindowWithoutAReadableFile();
    void failedSaveChangesNothingAndSaysWhy();
    void textTheEncodingCannotHoldIsSavedAsUtf8OnlyWhenAgreed_data();
    void textTheEncodingCannotHoldIsSavedAsUtf8OnlyWhenAgreed();
    void openDocumentRequest();
    void documentsNamedOnTheCommandLineShowTheirText();
    void mouseEnteringClearsTheDefaultMessageLine();
    void fileDropOnlyTakesTheUndoCopy();
    void selectionSetsStyleAndSizeMarks_data();
    void selectionSetsStyleAndSizeMarks();
    void closingAnyEditorClosesClockViewerAndCat();
};

void TextWindowTest::newWindowStandsWhereItsOpenPutsIt()
{
    AppFixture fixture;
    // Gives the EXtools item non-empty text, so the check after the window is created shows that
    // creating it blanks that text.
    menuBar().item(QStringLiteral("EXtools")).Text = QStringLiteral("Extools");
    TextWindow* window = platform::createWindow<TextWindow>();
    // Default geometry: top 45, 545 by 549.
    QCOMPARE(window->Top(), 45);
    QCOMPARE(window->Width(), 545);
    QCOMPARE(window->Height(), 549);
    QCOMPARE(window->Title(), QStringLiteral("Untitled"));
    QCOMPARE(window->TextField->Text(), QString());
    QVERIFY(!window->Document);
    QVERIFY(!window->TextHasChanged);
    QCOMPARE(menuBar().item(QStringLiteral("EXtools")).Text, QString());
    // 519 + 30 = 549: the text area takes the window height less the 30-pixel message line, which
    // starts where the text area ends.
    QCOMPARE(window->TextField->Height(), 519);
    QCOMPARE(window->MessageField->Top(), 519);
    QCOMPARE(window->MessageField->Height(), 30);
    QCOMPARE(window->TextField->Width(), 545);
}

void TextWindowTest::resizeRuleKeepsTheMessageLineBelow_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("textHeight");

    // Text height is the window height less 30: 600 - 30 = 570.
    QTest::newRow("taller") << 600 << 570;
    // 64 - 30 = 34, the smallest text height.
    QTest::newRow("minimum") << 64 << 34;
    // A height of 10 still gives a text height of 34, so the layout acts as if the window were at
    // least 64 tall.
    QTest::newRow("below the minimum") << 10 << 34;
}

void TextWindowTest::resizeRuleKeepsTheMessageLineBelow()
{
    QFETCH(int, height);
    QFETCH(int, textHeight);

    AppFixture fixture;
    TextWindow& window = TextWindow::instance();
    window.setHeight(height);
    // The text area always starts at the top, and the message line sits right below it at a fixed
    // 30 pixels.
    QCOMPARE(window.TextField->Top(), 0);
    QCOMPARE(window.TextField->Height(), textHeight);
    QCOMPARE(window.MessageField->Top(), textHeight);
    QCOMPARE(window.MessageField->Height(), 30);
}

void TextWindowTest::enablingWithAnEditorInFront_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("unchanged text") << false;
    QTest::newRow("changed text") << true;
}

void TextWindowTest::enablingWithAnEditorInFront()
{
    QFETCH(bool, changed);

    // Starts with the open event so the app's usual windows are up, as on a normal launch.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow& window = TextWindow::instance();
    window.Show();
    if (changed)
        QTest::keyClicks(window.TextField->textEdit(), QStringLiteral("x"));
    QCOMPARE(window.TextHasChanged, changed);
    // Recomputes the Enabled flags from the current state before the menu walk reads them.
    App::instance().updateMenus();

    QStringList disabled;
    int fonts = 0;
    // Collects every disabled leaf command and counts the enabled font entries, which all share
    // the name FontFontname.
    forEachCommand(menuBar(), [&](const platform::MenuItem& item) {
        if (!item.Enabled)
            disabled << item.Name;
        if (item.Name == QLatin1String("FontFontname") && item.Enabled)
            ++fonts;
    });
    // Only Undo and EXtools are off in both rows, plus Save while the text is unchanged.
    QStringList expected{QStringLiteral("EditUndo"), QStringLiteral("EXtools")};
    if (!changed)
        expected << QStringLiteral("FileSave");
    // Both lists are sorted so menu order plays no part in the comparison.
    disabled.sort();
    expected.sort();
    QCOMPARE(disabled, expected);
    // Every font entry is enabled: the enabled count equals the platform's font count.
    QCOMPARE(fonts, platform::FontCount());
    QVERIFY(platform::MenuBar::isAvailable(menuBar().item(QStringLiteral("UntitledMenu5"))));
}

void TextWindowTest::saveAskSavesAndStopsAsking()
{
    AppFixture fixture;
    TextWindow& window = TextWindow::instance();
    QVERIFY2(!AppFixture::choose(QStringLiteral("FileSave")), "Save is off until the text changes");

    window.TextField->setText(QStringLiteral("three\nlines\nlast"));
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("a.txt"));
    // Queues the path the save dialog will answer with; an untitled window asks for one on its
    // first Save.
    fixture.dialogs().saveAnswers.push_back(path);
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    // The dialog was offered the single filter "text" and the window's title as the default name.
    QCOMPARE(fixture.dialogs().saveFilters, QStringList{QStringLiteral("text")});
    QCOMPARE(fixture.dialogs().saveDefaultNames, QStringList{QStringLiteral("Untitled")});
    // The text goes out as typed, LF breaks and no trailing newline added.
    QCOMPARE(readFileBytes(path), QByteArray("three\nlines\nlast"));
    QCOMPARE(window.Title(), QStringLiteral("a.txt"));
    QVERIFY(!window.TextHasChanged);
    // Saving clears the changed flag, which turns Save off again.
    QVERIFY(!AppFixture::choose(QStringLiteral("FileSave")));

    // Emptying the text counts as a change, and the window now has a document, so Save writes
    // without a dialog.
    window.TextField->setText(QString());
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    QCOMPARE(fixture.dialogs().saveFilters.size(), 1);  // no second dialog
    // The file is truncated to zero bytes.
    QCOMPARE(readFileBytes(path), QByteArray());
}

void TextWindowTest::saveAsMovesTheWindowToTheNewFile()
{
    AppFixture fixture;
    const QString a = QDir(fixture.folder()).filePath(QStringLiteral("a.txt"));
    const QString b = QDir(fixture.folder()).filePath(QStringLiteral("b.txt"));
    writeFileBytes(a, "from a");
    fixture.dialogs().openAnswers.push_back(a);
    QVERIFY(AppFixture::choose(QStringLiteral("FileOpen")));
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);

    // Cancelled: nothing moves.
    window->TextField->setText(QStringLiteral("edited"));
    // No save answer is queued, so the dialog is cancelled; the command still ran, and title, path
    // and changed flag stay as they were.
    QVERIFY(AppFixture::choose(QStringLiteral("FileSaveAs")));
    QCOMPARE(window->Title(), QStringLiteral("a.txt"));
    QCOMPARE(window->Document->path(), a);
    QVERIFY(window->TextHasChanged);

    fixture.dialogs().saveAnswers.push_back(b);
    QVERIFY(AppFixture::choose(QStringLiteral("FileSaveAs")));
    // The dialog proposes the current file's name.
    QCOMPARE(fixture.dialogs().saveDefaultNames.last(), QStringLiteral("a.txt"));
    QCOMPARE(readFileBytes(b), QByteArray("edited"));
    // Save As leaves the file the window was read from untouched.
    QCOMPARE(readFileBytes(a), QByteArray("from a"));
    QCOMPARE(window->Title(), QStringLiteral("b.txt"));

    window->TextField->setText(QStringLiteral("again"));
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    QCOMPARE(readFileBytes(b), QByteArray("again"));
    // Save after Save As writes to b with no further dialog: two dialogs in all.
    QCOMPARE(fixture.dialogs().saveFilters.size(), 2);
}

void TextWindowTest::openAndSaveGiveTheFileBack_data()
{
    // Columns: bytes on disk, the text shown after opening, text committed at position 0, and the
    // bytes the next Save must produce.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");  // at the start
    QTest::addColumn<QByteArray>("afterTyping");

    QTest::newRow("utf-8") << QByteArray("日本語\nline") << "日本語\nline" << "あ" << QByteArray("あ日本語\nline");
    // The mark and the CRLF breaks are kept on save even though the text area shows LF.
    QTest::newRow("utf-8 with byte-order mark and crlf")
        << QByteArray("\xEF\xBB\xBF" "a\r\nb\r\n") << "a\nb\n" << "あ" << QByteArray("\xEF\xBB\xBF" "あa\r\nb\r\n");
    // Only the first mark is taken as a byte-order mark; the second is shown as a U+FEFF
    // character, so text typed at the start lands between the two.
    QTest::newRow("utf-8 with two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "ab") << QString(QChar(0xfeff)) + QStringLiteral("ab") << "あ"
        << QByteArray("\xEF\xBB\xBF" "あ\xEF\xBB\xBF" "ab");
    // The text area shows every break as LF, yet each goes back out in its own byte form.
    QTest::newRow("mixed breaks and a paragraph separator")
        << QByteArray("a\r\nb\nc\xE2\x80\xA9" "d") << "a\nb\nc\nd" << "あ"
        << QByteArray("\xE3\x81\x82" "a\r\nb\nc\xE2\x80\xA9" "d");
    // The untouched second line keeps the byte form the encoder would not choose.
    QTest::newRow("shift_jis") << QByteArray("\x93\xFA\x96\x7B\r\n\xED\x40") << QString::fromUtf8("日本\n纊") << "あ"
                               << QByteArray("\x82\xA0\x93\xFA\x96\x7B\r\n\xED\x40");
    // The edited line keeps the form of its untouched 纊 (Shift_JIS) and ≒ (EUC-JP).
    QTest::newRow("shift_jis, the line with a second byte form edited")
        << QByteArray("\xED\x40\x82\xA0\r\n\x93\xFA") << QString::fromUtf8("纊あ\n日") << "あ"
        << QByteArray("\x82\xA0\xED\x40\x82\xA0\r\n\x93\xFA");
    QTest::newRow("euc-jp, the line with a second byte form edited")
        << QByteArray("\xAD\xF0\xA4\xA2\r\n\xC6\xFC") << QString::fromUtf8("≒あ\n日") << "あ"
        << QByteArray("\xA4\xA2\xAD\xF0\xA4\xA2\r\n\xC6\xFC");
    const QString japanese = QStringLiteral("吾輩は猫である。\r\n名前はまだ無い。");
    const QString shown = QStringLiteral("吾輩は猫である。\n名前はまだ無い。");
    // The same two-line text in three encodings; the UTF-16LE rows get a leading FF FE that the
    // test adds itself, on both the input and the expected output.
    for (const char* encoding : {"EUC-JP", "ISO-2022-JP", "UTF-16LE"}) {
        const QByteArray mark = qstrcmp(encoding, "UTF-16LE") == 0 ? QByteArray("\xFF\xFE") : QByteArray();
        QTest::newRow(encoding) << mark + encoded(encoding, japanese) << shown << "あ"
                                << mark + encoded(encoding, QStringLiteral("あ") + japanese);
    }
    const QString western = QStringLiteral("Don’t worry, it’s fine.\r\n");
    // The typed characters are outside ASCII but held by the encoding, so saving needs no
    // question.
    QTest::newRow("windows-1252") << encoded("windows-1252", western) << "Don’t worry, it’s fine.\n"
                                  << "“É”" << encoded("windows-1252", QStringLiteral("“É”") + western);
}

void TextWindowTest::openAndSaveGiveTheFileBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QByteArray, afterTyping);

    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("doc.txt"));
    writeFileBytes(path, bytes);
    fixture.dialogs().openAnswers.push_back(path);
    QVERIFY(AppFixture::choose(QStringLiteral("FileOpen")));
    // The open dialog was offered a single empty filter.
    QCOMPARE(fixture.dialogs().openFilters, QStringList{QString()});
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    QCOMPARE(window->TextField->Text(), text);
    QCOMPARE(window->Title(), QStringLiteral("doc.txt"));
    QVERIFY2(!window->TextHasChanged, "loading is not editing");

    // Saving before any edit must give back the very bytes that were read.
    QVERIFY(window->SaveFile(window->Title(), false));
    QCOMPARE(readFileBytes(path), bytes);

    // The caret goes to 0 and an input-method commit inserts the text there, as composed input
    // would.
    window->TextField->setSelStart(0);
    QInputMethodEvent typing;
    typing.setCommitString(typed);
    QCoreApplication::sendEvent(window->TextField->textEdit(), &typing);
    QVERIFY(window->TextHasChanged);
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    // No question was asked, so the typed text fit the file's encoding.
    QVERIFY(fixture.dialogs().questions.isEmpty());
    QCOMPARE(readFileBytes(path), afterTyping);
}

// A step of editsSavedInTurnKeepTheBytesOfWhatWasNotTouched that saves rather than types.
constexpr int kSave = -1;

void TextWindowTest::editsSavedInTurnKeepTheBytesOfWhatWasNotTouched_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("at");  // where each text is typed, or kSave; saved at the end
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("afterTyping");

    // 日本語の文です。 / 纊髙Ⅰ∵㈱￢ⅰ in the NEC-selected and IBM rows, which the encoder writes otherwise.
    const QByteArray common = encoded("Shift_JIS", QStringLiteral("日本語の文です。\n"));
    const QByteArray line("\xED\x40\xEE\xE0\xFA\x4A\xFA\x5B\xFA\x58\xEE\xF9\xEE\xEF");
    // The first line is 8 characters plus a break, so 12 is after the third character of the
    // second line, 6 bytes into it; after X, that line is 8 characters long and 9 + 8 = 17 is its
    // end.
    QTest::newRow("shift_jis: typed after the third character, saved, typed at the end")
        << common + line << QList<int>{12, kSave, 17} << QStringList{"X", {}, "Y"}
        << common + line.first(6) + "X" + line.sliced(6) + "Y";
    // 40 lines added above it and 40 below, saved, and as many again: it moved 80 lines from where
    // it was read, but 40 from where it was last saved.
    const QString lines = QStringLiteral("a\n").repeated(40);
    // Steps: 17 is the start of "b", where 40 lines go; 9 is the start of the tested line, pushing
    // it to 89; save; 177 is the start of "b" again (89 + 7 characters, a break, then 80
    // characters of lines); 89 adds 40 more above the line, now at 169; 171 is after its second
    // character, 4 bytes in.
    QTest::newRow("shift_jis: moved 40 lines twice, saved between, and edited")
        << common + line + "\nb" << QList<int>{17, 9, kSave, 177, 89, 171}
        << QStringList{lines, lines, {}, lines, lines, "X"}
        << common + lines.repeated(2).toLatin1() + line.first(4) + "X" + line.sliced(4) + "\n"
            + lines.repeated(2).toLatin1() + "b";
    // ¦ read as 8F A2 C3 (JIS X 0212), which ICU's encoder has no way to write.
    const QByteArray eucCommon = encoded("EUC-JP", QStringLiteral("日本語の文です。\n"));
    // Only the last line is edited, so the line holding that character must keep its bytes, which
    // the encoder could not produce.
    QTest::newRow("euc-jp: another line than ¦'s edited")
        << eucCommon + "\x8F\xA2\xC3\xA4\xA2\n\xA4\xA4" << QList<int>{14} << QStringList{"う"}
        << eucCommon + "\x8F\xA2\xC3\xA4\xA2\n\xA4\xA4\xA4\xA6";
}

void TextWindowTest::editsSavedInTurnKeepTheBytesOfWhatWasNotTouched()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, at);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, afterTyping);

    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("doc.txt"));
    writeFileBytes(path, bytes);
    const platform::FolderItem file(path);
    // Opens through openDocument, with no dialog involved.
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    // Each step places the caret and commits its text; kSave steps run Save in place of typing.
    for (qsizetype i = 0; i < at.size(); ++i) {
        if (at[i] == kSave) {
            QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
            continue;
        }
        window->TextField->setSelStart(at[i]);
        QInputMethodEvent typing;
        typing.setCommitString(typed[i]);
        QCoreApplication::sendEvent(window->TextField->textEdit(), &typing);
    }
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    QVERIFY2(fixture.dialogs().questions.isEmpty(), "saved in its own encoding");
    // Hex with spaces makes a mismatch print as a readable byte listing.
    QCOMPARE(readFileBytes(path).toHex(' '), afterTyping.toHex(' '));
}

using LineEdit = std::function<void(TextWindow&)>;

void TextWindowTest::eachLineKeepsItsBreakThroughEdits_data()
{
    QTest::addColumn<LineEdit>("edit");
    QTest::addColumn<QByteArray>("written");

    // The file is "l1\r\nl2\nl3\r\nl4\r\n": l2 alone ends with LF, and a line the text gains
    // takes CRLF, the break most lines end with.
    const auto press = [](TextWindow& window, Qt::Key key) { QTest::keyClick(window.TextField->textEdit(), key); };
    const auto type = [](TextWindow& window, const QString& text) {
        QTest::keyClicks(window.TextField->textEdit(), text);
    };
    QTest::newRow("the first line deleted and one added at the end")
        << LineEdit([=](TextWindow& w) {
               // Range (0, 3) is "l1" with its break; a line added at the end then takes CRLF.
               w.TextField->select(0, 3);
               press(w, Qt::Key_Delete);
               w.TextField->setSelStart(static_cast<int>(w.TextField->Text().size()));
               type(w, QStringLiteral("l5"));
               press(w, Qt::Key_Return);
           })
        << QByteArray("l2\nl3\r\nl4\r\nl5\r\n");
    QTest::newRow("return at the end of l2") << LineEdit([=](TextWindow& w) {
        // Position 5 is the end of l2; the split leaves l2 with LF and gives the new line CRLF.
        w.TextField->setSelStart(5);
        press(w, Qt::Key_Return);
        type(w, QStringLiteral("new"));
    }) << QByteArray("l1\r\nl2\nnew\r\nl3\r\nl4\r\n");
    QTest::newRow("return at the start of l2") << LineEdit([=](TextWindow& w) {
        // Position 3 is the start of l2, so the new empty line comes before it and takes CRLF.
        w.TextField->setSelStart(3);
        press(w, Qt::Key_Return);
    }) << QByteArray("l1\r\n\r\nl2\nl3\r\nl4\r\n");
    QTest::newRow("l2 deleted from the end of l1") << LineEdit([=](TextWindow& w) {
        // Range (2, 3) is l1's break and l2's text; the line left after l1 ends with CRLF, not
        // l2's LF.
        w.TextField->select(2, 3);
        press(w, Qt::Key_Delete);
    }) << QByteArray("l1\r\nl3\r\nl4\r\n");
    QTest::newRow("l1 and l2 joined: the joined line ends as l2 did") << LineEdit([=](TextWindow& w) {
        // Backspace at the start of l2 removes l1's break, and the joined line keeps l2's LF.
        w.TextField->setSelStart(3);
        press(w, Qt::Key_Backspace);
    }) << QByteArray("l1l2\nl3\r\nl4\r\n");
    QTest::newRow("l2 pasted again after l3") << LineEdit([=](TextWindow& w) {
        // Copies "l2" with its break; 9 is the start of l4, and the pasted line gets CRLF, not the
        // copied line's LF.
        w.TextField->select(3, 3);
        QVERIFY(AppFixture::choose(QStringLiteral("EditCopy")));
        w.TextField->setSelStart(9);
        QVERIFY(AppFixture::choose(QStringLiteral("EditPaste")));
    }) << QByteArray("l1\r\nl2\nl3\r\nl2\r\nl4\r\n");
    // Undo puts the whole text back (no menu item reaches it; the capitals command leaves the text
    // before it as the undo copy).
    QTest::newRow("capitals over l2 and l3, then undone") << LineEdit([=](TextWindow& w) {
        // Range (3, 5) spans "l2", its break and "l3"; after the undo every line must keep its
        // original break.
        w.TextField->select(3, 5);
        QVERIFY(AppFixture::choose(QStringLiteral("UpperSize")));
        QCOMPARE(w.TextField->Text(), QStringLiteral("l1\nL2\nL3\nl4\n"));
        w._EditUndo_Action();
        QCOMPARE(w.TextField->Text(), QStringLiteral("l1\nl2\nl3\nl4\n"));
    }) << QByteArray("l1\r\nl2\nl3\r\nl4\r\n");
}

void TextWindowTest::eachLineKeepsItsBreakThroughEdits()
{
    QFETCH(LineEdit, edit);
    QFETCH(QByteArray, written);

    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("breaks.txt"));
    writeFileBytes(path, "l1\r\nl2\nl3\r\nl4\r\n");
    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    window->Show();
    edit(*window);
    // Writes straight back to the file the window was opened from.
    QVERIFY(window->SaveFile(window->Title(), false));
    QCOMPARE(readFileBytes(path), written);
}

void TextWindowTest::openedWindowTakesTheSizePreset_data()
{
    QTest::addColumn<bool>("msize");
    // Left is checked only when 0 or more.
    QTest::addColumn<int>("left");  // -1: the platform's
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("large") << true << -1 << 545 << 549;
    QTest::newRow("small") << false << 6 << 450 << 430;
}

void TextWindowTest::openedWindowTakesTheSizePreset()
{
    QFETCH(bool, msize);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, height);

    AppFixture fixture;
    // Chooses which size preset new editor windows take.
    App::instance().Msize = msize;
    TextWindow& opener = TextWindow::instance();
    opener.TextField->setText(QStringLiteral("mine"));
    // The opener has text "mine" and an outdated undo copy, to see which window each command
    // touches.
    opener.pretext = QStringLiteral("stale");
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("doc.txt"));
    writeFileBytes(path, "theirs");

    for (const char* command : {"FileNew", "FileOpen"}) {
        fixture.dialogs().openAnswers.push_back(path);
        // Brings the default window to the front so each command runs from it.
        TextWindow::instance().Show();
        QVERIFY(AppFixture::choose(QString::fromLatin1(command)));
        TextWindow* window = newestEditorWindow();
        QVERIFY(window);
        QCOMPARE(window->Top(), 45);
        if (left >= 0)
            QCOMPARE(window->Left(), left);
        QCOMPARE(window->Width(), width);
        QCOMPARE(window->Height(), height);
        // The new window starts with an empty undo copy.
        QCOMPARE(window->pretext, QString());
        // Closed so the next pass finds its own window as the newest.
        window->Close();
    }
    // The opener's undo copy now holds its own text in place of "stale".
    QCOMPARE(opener.pretext, QStringLiteral("mine"));
}

void TextWindowTest::openMakesNoWindowWithoutAReadableFile_data()
{
    QTest::addColumn<QString>("answer");  // empty: the dialog is cancelled
    QTest::addColumn<bool>("reported");

    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("missing file") << "gone.txt" << true;
    QTest::newRow("a folder") << "sub" << true;
    // No process opens the pipe for writing, so a blocking read would never return; the row
    // expects a report and no window.
    QTest::newRow("a named pipe, which no one writes") << "pipe" << true;
    // QDir::filePath returns an absolute path unchanged, so this row names the device itself.
    QTest::newRow("a device") << "/dev/null" << true;
}

void TextWindowTest::openMakesNoWindowWithoutAReadableFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, reported);

    AppFixture fixture;
    QDir(fixture.folder()).mkdir(QStringLiteral("sub"));
    // mkfifo returns 0 on success; the pipe is made fresh in each run's folder.
    QCOMPARE(mkfifo(QFile::encodeName(QDir(fixture.folder()).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    if (!answer.isEmpty())
        fixture.dialogs().openAnswers.push_back(QDir(fixture.folder()).filePath(answer));
    const int windows = App::instance().WindowCount();
    QVERIFY(AppFixture::choose(QStringLiteral("FileOpen")));
    QCOMPARE(App::instance().WindowCount(), windows);
    QCOMPARE(fixture.dialogs().messages.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(fixture.dialogs().messages.first().contains(QFileInfo(answer).fileName()));
}

void TextWindowTest::failedSaveChangesNothingAndSaysWhy()
{
    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("kept.txt"));
    writeFileBytes(path, "kept");
    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    window->Show();
    window->TextField->setText(QStringLiteral("changed"));

    // The target folder does not exist, so writing the new file fails.
    fixture.dialogs().saveAnswers.push_back(QDir(fixture.folder()).filePath(QStringLiteral("missing/new.txt")));
    QVERIFY(AppFixture::choose(QStringLiteral("FileSaveAs")));
    // One message names the file, and the window keeps its title, document, changed flag and the
    // old file's bytes.
    QCOMPARE(fixture.dialogs().messages.size(), 1);
    QVERIFY(fixture.dialogs().messages.first().contains(QStringLiteral("new.txt")));
    QVERIFY(window->TextHasChanged);
    QCOMPARE(window->Title(), QStringLiteral("kept.txt"));
    QCOMPARE(window->Document->path(), path);
    QCOMPARE(readFileBytes(path), QByteArray("kept"));
}

void TextWindowTest::textTheEncodingCannotHoldIsSavedAsUtf8OnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("agreed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("agreed") << true;
}

void TextWindowTest::textTheEncodingCannotHoldIsSavedAsUtf8OnlyWhenAgreed()
{
    QFETCH(bool, agreed);

    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("latin.txt"));
    // Bytes read as Windows-1252, the encoding the question later names.
    writeFileBytes(path, "caf\xE9\r\n");
    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    window->Show();
    // Appends text that Windows-1252 cannot hold.
    window->TextField->setText(window->TextField->Text() + QStringLiteral("日本"));

    fixture.dialogs().confirmAnswers.push_back(agreed);
    QVERIFY(AppFixture::choose(QStringLiteral("FileSave")));
    QCOMPARE(fixture.dialogs().questions.size(), 1);
    QVERIFY(fixture.dialogs().questions.first().contains(QStringLiteral("Windows-1252")));
    // Cancel is the default, so accepting by pressing Return keeps the file as it was.
    QVERIFY2(fixture.dialogs().questionDefaults.front() == platform::DefaultButton::Cancel, "Return keeps the file");
    QVERIFY(fixture.dialogs().messages.isEmpty());
    // When agreed, the whole file is rewritten as UTF-8 with its CRLF kept; when cancelled, the
    // file is untouched and the text stays marked changed.
    QCOMPARE(readFileBytes(path), agreed ? QByteArray("caf\xC3\xA9\r\n\xE6\x97\xA5\xE6\x9C\xAC") : QByteArray("caf\xE9\r\n"));
    QCOMPARE(window->TextHasChanged, !agreed);
}

void TextWindowTest::openDocumentRequest()
{
    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("handed.txt"));
    writeFileBytes(path, "handed over");
    const int windows = App::instance().WindowCount();

    // A null item opens nothing.
    App::instance().Event_OpenDocument(nullptr);
    QCOMPARE(App::instance().WindowCount(), windows);

    const platform::FolderItem missing(QDir(fixture.folder()).filePath(QStringLiteral("gone.txt")));
    // A missing file opens nothing and shows one message.
    App::instance().Event_OpenDocument(&missing);
    QCOMPARE(App::instance().WindowCount(), windows);
    QCOMPARE(fixture.dialogs().messages.size(), 1);

    const platform::FolderItem item(path);
    App::instance().Event_OpenDocument(&item);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    QCOMPARE(window->TextField->Text(), QStringLiteral("handed over"));
    QCOMPARE(window->Title(), QStringLiteral("handed.txt"));
    QCOMPARE(window->Document->path(), path);
    // A window opened this way takes the default large geometry.
    QCOMPARE(window->Top(), 45);
    QCOMPARE(window->Width(), 545);
    QCOMPARE(window->Height(), 549);
    QVERIFY(!window->TextHasChanged);
}

void TextWindowTest::documentsNamedOnTheCommandLineShowTheirText()
{
    AppFixture fixture;
    const QString text = QStringLiteral("日本語の文書です。\nかな、カナ、漢字。");
    const QDir folder(fixture.folder());
    writeFileBytes(folder.filePath(QStringLiteral("euc.txt")), encoded("EUC-JP", text));
    writeFileBytes(folder.filePath(QStringLiteral("jis.txt")), encoded("ISO-2022-JP", text + QLatin1Char('\n')));
    writeFileBytes(folder.filePath(QStringLiteral("utf16.txt")), "\xFF\xFE" + encoded("UTF-16LE", text));

    // As the program hands on the paths it was started with; the relative one names a file in the
    // folder it was started from.
    const QString startedFrom = QDir::currentPath();
    // The relative "jis.txt" resolves against the current folder, which is restored right after so
    // later tests see the original.
    QDir::setCurrent(fixture.folder());
    App::instance().launch({folder.filePath(QStringLiteral("euc.txt")), QStringLiteral("jis.txt"),
                            folder.filePath(QStringLiteral("utf16.txt"))});
    QDir::setCurrent(startedFrom);

    QStringList shown;
    // Windows without a Document are skipped; the rest come in the order the paths were given.
    for (TextWindow* window : furtherEditorWindows()) {
        if (window->Document)
            shown << window->Title() + QLatin1Char(':') + window->TextField->Text();
    }
    // The ISO-2022-JP file keeps the trailing newline it was written with.
    QCOMPARE(shown, (QStringList{"euc.txt:" + text, "jis.txt:" + text + '\n', "utf16.txt:" + text}));
}

void TextWindowTest::mouseEnteringClearsTheDefaultMessageLine()
{
    AppFixture fixture;
    TextWindow* other = platform::createWindow<TextWindow>();
    other->MessageField->setText(QStringLiteral("own"));

    TextWindow::instance().MessageField->setText(QStringLiteral("kept"));
    moveMouseInto(*other);
    // Without a cat window, entering another editor leaves the default window's message line
    // alone.
    QCOMPARE(TextWindow::instance().MessageField->Text(), QStringLiteral("kept"));  // no cat

    catWindow::instance();
    QVERIFY(App::instance().CatWin);
    moveMouseInto(*other);
    // With the cat open, entering clears the default window's message line but not the entered
    // window's own.
    QCOMPARE(TextWindow::instance().MessageField->Text(), QString());
    QCOMPARE(other->MessageField->Text(), QStringLiteral("own"));

    TextWindow::instance().Close();  // which closes the cat as well
    // Set by hand after the close cleared it, so entering the mouse goes through instance(), which
    // builds a new default window with an empty message line.
    App::instance().CatWin = true;
    moveMouseInto(*other);
    QVERIFY2(TextWindow::existing(), "the message line opens a new default window");
    QCOMPARE(TextWindow::instance().MessageField->Text(), QString());
}

void TextWindowTest::fileDropOnlyTakesTheUndoCopy()
{
    AppFixture fixture;
    TextWindow& window = TextWindow::instance();
    window.TextField->setText(QStringLiteral("text"));
    window.TextHasChanged = false;
    window.pretext = QStringLiteral("stale");

    platform::DragItem nothing = platform::DragItem::fromFiles({});
    // A drop carrying no files leaves the undo copy as it was.
    window.TextField_DropObject(nothing, 0);
    QCOMPARE(window.pretext, QStringLiteral("stale"));

    // The files need not exist; the drop only copies the current text into pretext, changing
    // neither the text nor the changed flag.
    platform::DragItem files = platform::DragItem::fromFiles({fixture.folder() + QStringLiteral("/a.txt"),
                                                              fixture.folder() + QStringLiteral("/b.png")});
    window.TextField_DropObject(files, 0);
    QCOMPARE(window.pretext, QStringLiteral("text"));
    QCOMPARE(window.TextField->Text(), QStringLiteral("text"));
    QVERIFY(!window.TextHasChanged);
}

void TextWindowTest::selectionSetsStyleAndSizeMarks_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("checkedSize");  // empty: none

    QTest::newRow("24") << 24.0 << "24";
    QTest::newRow("11, which no item names") << 11.0 << QString();
    QTest::newRow("128") << 128.0 << "128";
}

void TextWindowTest::selectionSetsStyleAndSizeMarks()
{
    QFETCH(double, size);
    QFETCH(QString, checkedSize);

    AppFixture fixture;
    platform::TextArea& area = *TextWindow::instance().TextField;
    area.setText(QStringLiteral("styled plain"));
    area.select(0, 6);
    area.setSelBold(true);
    area.setSelTextSize(size);
    // Italic is checked by hand so the later check shows that selecting recomputes the mark.
    menuBar().item(QStringLiteral("StyleItalic")).Checked = true;

    // Selecting elsewhere and back makes the marks come from the formatting of the first word.
    area.select(7, 5);
    area.select(0, 6);
    QVERIFY(menuBar().item(QStringLiteral("StyleBold")).Checked);
    QVERIFY(!menuBar().item(QStringLiteral("StyleItalic")).Checked);
    QVERIFY(!menuBar().item(QStringLiteral("StyleUnderline")).Checked);
    // Of the ten Size items, the only one checked is the one whose text equals the size; for 11
    // none is.
    for (int i = 0; i < 10; ++i) {
        const platform::MenuItem& item = menuBar().item(QStringLiteral("Size"), i);
        QCOMPARE(item.Checked, item.Text == checkedSize);
    }
}

void TextWindowTest::closingAnyEditorClosesClockViewerAndCat()
{
    // Starting with the open event brings up the clock and cat; opening the canvas makes all three
    // flags true.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    CanvasWindow::instance();
    QVERIFY(App::instance().ClkWin && App::instance().CatWin && App::instance().CanWin);
    TextWindow* second = platform::createWindow<TextWindow>();
    // Closing any other editor closes the clock, cat and canvas and clears their flags, while the
    // default editor stays.
    second->Close();
    QVERIFY(TextWindow::existing());
    QVERIFY(!Clock1::existing());
    QVERIFY(!catWindow::existing());
    QVERIFY(!CanvasWindow::existing());
    QVERIFY(!App::instance().ClkWin);
    QVERIFY(!App::instance().CatWin);
    QVERIFY(!App::instance().CanWin);
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TextWindowTest)
#include "tst_textwindow.moc"
