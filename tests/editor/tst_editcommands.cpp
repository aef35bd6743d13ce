/*
 * Drives the editor window through its menu items and checks what each command does to the text
 * area, to the menu check marks and to the window's pretext and TextHasChanged fields. Every test
 * function, and every data row, starts from a new AppFixture built in init and dropped in cleanup.
 * The text starts as "alpha beta gamma" with "beta" selected. The helpers read a menu array's
 * marks and build the expected pattern, with at most one mark set. The undo tests treat pretext as
 * the undo copy: they check which commands refresh it and what Undo puts back.
 */
#include "editor/TextWindow.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Returns the menu item by name alone when index is negative, and by name and index otherwise, so
// the -1 default picks the one-argument lookup.
platform::MenuItem& item(const QString& name, int index = -1)
{
    return index < 0 ? App::instance().menuBar()->item(name) : App::instance().menuBar()->item(name, index);
}

// Reads Checked from items 0 to count-1 in order, so the result compares directly with
// onlyChecked.
QList<bool> checkMarks(const QString& arrayName, int count)
{
    QList<bool> marks;
    for (int i = 0; i < count; ++i)
        marks << item(arrayName, i).Checked;
    return marks;
}

// Expected mark pattern with only index set. For example, onlyChecked(2,4) gives {false, false,
// true, false}, and a negative index such as -1 gives all false.
QList<bool> onlyChecked(int index, int count)
{
    QList<bool> marks(count, false);
    if (index >= 0)
        marks[index] = true;
    return marks;
}

}  // namespace

// Registering the type lets QTest::addColumn and QFETCH carry platform::Color values in data rows.
Q_DECLARE_METATYPE(platform::Color)

namespace {

// What the user does before choosing Undo.
enum class Edit { TypeLetter, TypeTwoLetters, TypeJapanese, Bold, Size, Paste, Capital };

}  // namespace

// Registered so the undo test's data rows can carry an Edit value.
Q_DECLARE_METATYPE(Edit)

// The formatting and editing commands, chosen through the menus with an editor window in front.
class EditCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sizeItemsSetTheSizeAndTheirMark_data();
    void sizeItemsSetTheSizeAndTheirMark();
    void colourItemsSetTheColourAndTheirMark_data();
    void colourItemsSetTheColourAndTheirMark();
    void colourPicker_data();
    void colourPicker();
    void styleItemsToggleAndMarkTheirStyle_data();
    void styleItemsToggleAndMarkTheirStyle();
    void fontAndAlignmentTakeNoUndoCopy();
    void capitalAndSmallChangeTheSelectionOnly();
    void cutCopyAndPasteGoThroughTheClipboard();
    void selectAllCoversTheWholeText_data();
    void selectAllCoversTheWholeText();
    void undoPutsTheUndoCopyBack();
    void undoRestoresThePlainTextBeforeTheLastEdit_data();
    void undoRestoresThePlainTextBeforeTheLastEdit();

private:
    // Owns the running application for one test function. It is reset in cleanup so that no window
    // state reaches the next test.
    std::unique_ptr<AppFixture> m_fixture;
    // Points into the fixture's application, so it is only valid between init and cleanup.
    TextWindow* m_window = nullptr;
    platform::TextArea* m_area = nullptr;
};

void EditCommandsTest::init()
{
    m_fixture = std::make_unique<AppFixture>(AppFixture::Start::WithOpenEvent);
    m_window = &TextWindow::instance();
    m_window->Show();
    m_area = m_window->TextField;
    m_area->setText(QStringLiteral("alpha beta gamma"));
    m_area->select(6, 4);  // "beta"
    m_window->TextHasChanged = false;
}

void EditCommandsTest::cleanup()
{
    m_fixture.reset();
}

void EditCommandsTest::sizeItemsSetTheSizeAndTheirMark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("size");

    // Sizes in menu order. The row tag is the size as an integer, so row "36" fetches index 6 and
    // size 36.
    const double sizes[] = {9, 10, 12, 14, 18, 24, 36, 48, 72, 128};
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%d", static_cast<int>(sizes[i])) << i << sizes[i];
}

void EditCommandsTest::sizeItemsSetTheSizeAndTheirMark()
{
    QFETCH(int, index);
    QFETCH(double, size);

    // Marks a different item first: index 8 marks item 1. This shows that the command clears every
    // other mark. The stale pretext shows that a size change refreshes the undo copy.
    item(QStringLiteral("Size"), (index + 3) % 10).Checked = true;  // a stale mark elsewhere
    m_window->pretext = QStringLiteral("stale");
    QVERIFY(AppFixture::choose(QStringLiteral("Size"), index));
    QCOMPARE(m_area->SelTextSize(), size);
    QCOMPARE(checkMarks(QStringLiteral("Size"), 10), onlyChecked(index, 10));
    QCOMPARE(m_window->pretext, m_area->Text());
    // Selecting "alpha", which the command did not touch, still reads 14.0. So the size applies
    // only to the selection, and 14 is the starting size.
    m_area->select(0, 5);
    QCOMPARE(m_area->SelTextSize(), 14.0);
}

void EditCommandsTest::colourItemsSetTheColourAndTheirMark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<platform::Color>("colour");

    QTest::newRow("Black") << 0 << platform::Color{0x000000};
    QTest::newRow("Red, pure") << 1 << platform::Color{0xff0000};
    QTest::newRow("Green, pure") << 2 << platform::Color{0x00ff00};
    QTest::newRow("Blue, pure") << 3 << platform::Color{0x0000ff};
    QTest::newRow("Purple") << 4 << platform::Color{0xc040c0};
    QTest::newRow("Pink") << 5 << platform::Color{0xf01880};
}

void EditCommandsTest::colourItemsSetTheColourAndTheirMark()
{
    QFETCH(int, index);
    QFETCH(platform::Color, colour);

    // The stale mark wraps around, so index 5 marks item 0.
    item(QStringLiteral("MyTextColor"), (index + 1) % 6).Checked = true;
    QVERIFY(AppFixture::choose(QStringLiteral("MyTextColor"), index));
    QCOMPARE(m_area->SelTextColor(), colour);
    QCOMPARE(checkMarks(QStringLiteral("MyTextColor"), 6), onlyChecked(index, 6));
    QVERIFY2(!m_window->TextHasChanged, "a colour is no change of the text");
}

void EditCommandsTest::colourPicker_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a colour chosen") << true;
    QTest::newRow("cancelled") << false;
}

void EditCommandsTest::colourPicker()
{
    QFETCH(bool, chosen);

    // Choosing red first makes it the colour a cancelled picker leaves, (255, 0, 0), and marks
    // item 1. The picker's answer must be queued before ColorPicker is chosen, because the
    // scripted dialog takes it from the queue.
    QVERIFY(AppFixture::choose(QStringLiteral("MyTextColor"), 1));
    m_fixture->dialogs().colorAnswers.push_back(chosen ? std::optional(platform::RGB(10, 20, 30)) : std::nullopt);
    QVERIFY(AppFixture::choose(QStringLiteral("ColorPicker")));
    // Exactly one prompt is recorded, with this exact wording.
    QCOMPARE(m_fixture->dialogs().colorPrompts, QStringList{QStringLiteral("好きな色を選んでください")});
    QCOMPARE(m_area->SelTextColor(), chosen ? platform::RGB(10, 20, 30) : platform::RGB(255, 0, 0));
    // Either way the mark stays on item 1: the picker never moves the colour marks.
    QCOMPARE(checkMarks(QStringLiteral("MyTextColor"), 6), onlyChecked(1, 6));
}

void EditCommandsTest::styleItemsToggleAndMarkTheirStyle_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::newRow("bold") << "StyleBold";
    QTest::newRow("italic") << "StyleItalic";
    QTest::newRow("underline") << "StyleUnderline";
}

void EditCommandsTest::styleItemsToggleAndMarkTheirStyle()
{
    QFETCH(QString, itemName);

    const auto styles = [this] {
        return QList<bool>{m_area->SelBold(), m_area->SelItalic(), m_area->SelUnderline()};
    };
    const QStringList names{QStringLiteral("StyleBold"), QStringLiteral("StyleItalic"), QStringLiteral("StyleUnderline")};
    const qsizetype which = names.indexOf(itemName);

    m_window->pretext = QStringLiteral("stale");
    QVERIFY(AppFixture::choose(itemName));
    QCOMPARE(styles(), onlyChecked(static_cast<int>(which), 3));
    QVERIFY(item(itemName).Checked);
    QCOMPARE(m_window->pretext, m_area->Text());

    // Choosing the same item again turns the style off and clears its mark. Across both toggles
    // TextHasChanged stays false.
    QVERIFY(AppFixture::choose(itemName));
    QCOMPARE(styles(), onlyChecked(-1, 3));
    QVERIFY(!item(itemName).Checked);
    QVERIFY(!m_window->TextHasChanged);
}

void EditCommandsTest::fontAndAlignmentTakeNoUndoCopy()
{
    m_window->pretext = QStringLiteral("stale");
    // The last font is looked up before the command, so it can be compared with the selection
    // afterwards.
    const QString font = platform::Font(platform::FontCount() - 1);
    QVERIFY(AppFixture::choose(QStringLiteral("FontFontname"), platform::FontCount() - 1));
    QCOMPARE(m_area->SelTextFont(), font);
    QVERIFY(AppFixture::choose(QStringLiteral("mnuRight")));
    QCOMPARE(m_area->Alignment(), int(platform::TextArea::AlignRight));
    QVERIFY(AppFixture::choose(QStringLiteral("mnuCenter")));
    QCOMPARE(m_area->Alignment(), int(platform::TextArea::AlignCenter));
    // Pretext is still "stale", so font and alignment changes leave the undo copy alone.
    QCOMPARE(m_window->pretext, QStringLiteral("stale"));
    QVERIFY(!m_window->TextHasChanged);
}

void EditCommandsTest::capitalAndSmallChangeTheSelectionOnly()
{
    // Only the selected "beta" changes case. The selection stays on the changed word, and pretext
    // keeps the text from before the change.
    QVERIFY(AppFixture::choose(QStringLiteral("UpperSize")));
    QCOMPARE(m_area->Text(), QStringLiteral("alpha BETA gamma"));
    QCOMPARE(m_window->pretext, QStringLiteral("alpha beta gamma"));
    QCOMPARE(m_area->SelText(), QStringLiteral("BETA"));
    QVERIFY(m_window->TextHasChanged);

    // The copy now holds the capitalised text, because each case change refreshes pretext.
    QVERIFY(AppFixture::choose(QStringLiteral("LowerSize")));
    QCOMPARE(m_area->Text(), QStringLiteral("alpha beta gamma"));
    QCOMPARE(m_window->pretext, QStringLiteral("alpha BETA gamma"));
}

void EditCommandsTest::cutCopyAndPasteGoThroughTheClipboard()
{
    QClipboard& clipboard = *QGuiApplication::clipboard();
    QVERIFY(AppFixture::choose(QStringLiteral("EditCopy")));
    QCOMPARE(App::instance().Copytext, QStringLiteral("beta"));
    QCOMPARE(clipboard.text(), QStringLiteral("beta"));
    QCOMPARE(m_area->Text(), QStringLiteral("alpha beta gamma"));

    // Cutting "alpha " leaves "beta gamma". Then select(4, 6) covers " gamma", so the paste
    // replaces it and gives "betaalpha ".
    m_area->select(0, 6);  // "alpha "
    QVERIFY(AppFixture::choose(QStringLiteral("EditCut")));
    QCOMPARE(App::instance().Copytext, QStringLiteral("alpha "));
    QCOMPARE(clipboard.text(), QStringLiteral("alpha "));
    QCOMPARE(m_area->Text(), QStringLiteral("beta gamma"));

    m_area->select(4, 6);  // " gamma"
    QVERIFY(AppFixture::choose(QStringLiteral("EditPaste")));
    QCOMPARE(m_area->Text(), QStringLiteral("betaalpha "));

    // Cut with nothing selected leaves the text, and a Paste after it inserts nothing.
    m_area->setSelStart(0);
    // With an empty selection, Cut stores an empty Copytext, and the Paste that follows changes
    // nothing.
    QVERIFY(AppFixture::choose(QStringLiteral("EditCut")));
    QCOMPARE(App::instance().Copytext, QString());
    QVERIFY(AppFixture::choose(QStringLiteral("EditPaste")));
    QCOMPARE(m_area->Text(), QStringLiteral("betaalpha "));
}

void EditCommandsTest::selectAllCoversTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    // The empty row covers an empty selection. The second row has a line break and a character
    // outside the Basic Multilingual Plane, so SelText must count the same units as QString to
    // match.
    QTest::newRow("empty") << QString();
    QTest::newRow("japanese over lines") << "日本語の\nテキスト😀";
}

void EditCommandsTest::selectAllCoversTheWholeText()
{
    QFETCH(QString, text);

    m_area->setText(text);
    m_area->setSelStart(0);
    QVERIFY(AppFixture::choose(QStringLiteral("EditSelectAll")));
    QCOMPARE(m_area->SelStart(), 0);
    QCOMPARE(m_area->SelText(), text);
}

void EditCommandsTest::undoPutsTheUndoCopyBack()
{
    m_window->pretext = QStringLiteral("before");
    m_window->_EditUndo_Action();
    QCOMPARE(m_area->Text(), QStringLiteral("before"));
    m_window->_EditUndo_Action();
    QCOMPARE(m_area->Text(), QStringLiteral("before"));
    QVERIFY2(!AppFixture::choose(QStringLiteral("EditUndo")), "no menu item reaches Undo");
}

void EditCommandsTest::undoRestoresThePlainTextBeforeTheLastEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("size");

    // A key takes the copy before it acts, but the caret's move after it takes another; so does the
    // selection's move after a paste. The restored text takes, whole, the style at the caret.
    QTest::newRow("a typed letter") << Edit::TypeLetter << "xalpha beta gamma" << false << 14.0;
    QTest::newRow("two typed letters") << Edit::TypeTwoLetters << "xyalpha beta gamma" << false << 14.0;
    QTest::newRow("text from an input method") << Edit::TypeJapanese << "alpha 日本 gamma" << false << 14.0;
    QTest::newRow("bold") << Edit::Bold << "alpha beta gamma" << true << 14.0;
    QTest::newRow("a size") << Edit::Size << "alpha beta gamma" << false << 24.0;
    QTest::newRow("a paste") << Edit::Paste << "alpha pasted gamma" << false << 14.0;
    QTest::newRow("capitals") << Edit::Capital << "alpha beta gamma" << false << 14.0;
}

// Undo puts back the plain text of the last undo copy; a second Undo gives the same.
void EditCommandsTest::undoRestoresThePlainTextBeforeTheLastEdit()
{
    QFETCH(Edit, edit);
    QFETCH(QString, restored);
    QFETCH(bool, bold);
    QFETCH(double, size);

    // Key and input method events go to the inner text widget, which is the one that receives
    // typing.
    QWidget* typing = m_area->textEdit();
    switch (edit) {
    case Edit::TypeLetter:
        // The caret moves to the start, so "x" lands before "alpha" and "beta" stays in the text.
        m_area->setSelStart(0);
        QTest::keyClicks(typing, QStringLiteral("x"));
        break;
    case Edit::TypeTwoLetters:
        m_area->setSelStart(0);
        QTest::keyClicks(typing, QStringLiteral("xy"));
        break;
    // The committed string replaces the selected "beta", which gives "alpha 日本 gamma".
    case Edit::TypeJapanese: {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本"));
        QCoreApplication::sendEvent(typing, &commit);
        break;
    }
    case Edit::Bold:
        QVERIFY(AppFixture::choose(QStringLiteral("StyleBold")));
        break;
    case Edit::Size:
        QVERIFY(AppFixture::choose(QStringLiteral("Size"), 5));
        break;
    case Edit::Paste:
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        QVERIFY(AppFixture::choose(QStringLiteral("EditPaste")));
        break;
    case Edit::Capital:
        QVERIFY(AppFixture::choose(QStringLiteral("UpperSize")));
        break;
    }

    // Two Undo passes must give the same text, and pretext must match the text after each pass.
    for (int undo = 0; undo < 2; ++undo) {
        m_window->_EditUndo_Action();
        QCOMPARE(m_area->Text(), restored);
        QCOMPARE(m_window->pretext, restored);
    }
    // Selecting the whole restored text checks that bold and size cover all of it, not only part.
    m_area->select(0, static_cast<int>(restored.size()));
    QCOMPARE(m_area->SelBold(), bold);
    QCOMPARE(m_area->SelTextSize(), size);
}

// Builds the application object and runs each slot, calling init before and cleanup after every
// test function and data row.
QTEST_MAIN(EditCommandsTest)
#include "tst_editcommands.moc"
