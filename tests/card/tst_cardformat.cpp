/*
 * Drives the Format menu against the card and checks what each command does to the card's TX
 * fields, its three titles and the palette's three fields. Each test builds its own AppFixture and
 * Card, chooses items through AppFixture::choose or types into the palette, then compares. Colour
 * and font reach both the titles and the fields, while size and styles reach only the titles. The
 * Undo tests depend on which commands refresh the pretext copies (the titles' half) and the PREX
 * copies (the fields' half), so the order of typing and choosing in a test decides which texts
 * come back.
 */
#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "platform/Fonts.h"
#include "shell/App.h"
#include "tests/card/CardTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Members are initialised in declaration order, so the card is fetched through
// PowerWindow::instance() before the palette; the constructor then brings the card in front.
struct Card {
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();

    // Title, main and credit, in that order; fields() uses the same order.
    QList<platform::StaticText*> titles() const { return {card.TextTitle, card.TextMain, card.Textcredit}; }
    QList<platform::TextField*> fields() const
    {
        // Reads the palette through ExWindow::instance() at call time, not through the stored
        // reference, so the result follows whichever palette exists when called.
        const ExWindow& p = ExWindow::instance();
        return {p.TitleField, p.MainField, p.CreditField};
    }
    // The card in front, as the Format menu needs it.
    Card() { card.Show(); }
};

// Walks items 0 to count-1 of the menu array `array` and returns the checked indices in rising
// order. After Red is chosen in the six-item colour array, it gives {1}.
QList<int> checkedElements(const QString& array, int count)
{
    QList<int> checked;
    for (int i = 0; i < count; ++i) {
        if (platform::Application::instance()->menuBar()->item(array, i).Checked)
            checked << i;
    }
    return checked;
}

void retype(platform::TextField& field, const QString& text)
{
    // Selecting everything first makes the typed keys replace the field's text rather than add to
    // it.
    field.lineEdit()->selectAll();
    QTest::keyClicks(field.lineEdit(), text);
}

}  // namespace

// The Format menu while the card is in front: colours, colour picker, fonts, sizes, styles, and the
// card's Undo of its texts.
class CardFormatTest : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot feeds rows to the slot of the same name without the suffix, and QtTest runs
    // that slot once per row.
    void colourItemsColourTitlesAndFieldsAndMoveTheMark_data();
    void colourItemsColourTitlesAndFieldsAndMoveTheMark();
    void colourPickerColoursButLeavesTheMark();
    void cancelledColourPickerChangesNothing();
    void fontItemSetsTheFontOfTitlesAndFields();
    void sizeItemsSizeOnlyTheTitles_data();
    void sizeItemsSizeOnlyTheTitles();
    void stylesAreSetNotToggledAndPlainTextClearsThem();
    void undoPutsBackTheTextsOfTheLastSnapshot();
    void undoAfterASizeChangeMixesTheTwoSnapshots();
    void commandsReopenAClosedPaletteOnlyWhenTheyTouchItsFields_data();
    void commandsReopenAClosedPaletteOnlyWhenTheyTouchItsFields();
    void withThePaletteInFrontTheItemsActOnTheCard();
};

void CardFormatTest::colourItemsColourTitlesAndFieldsAndMoveTheMark_data()
{
    // Rows pair an index in the six-item MyTextColor array with the colour that item is expected
    // to give.
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Black") << 0 << QColor(0, 0, 0);
    QTest::newRow("Red") << 1 << QColor(255, 0, 0);
    QTest::newRow("Green") << 2 << QColor(0, 255, 0);
    QTest::newRow("Blue") << 3 << QColor(0, 0, 255);
    QTest::newRow("Purple") << 4 << QColor(192, 64, 192);
    QTest::newRow("Pink") << 5 << QColor(240, 24, 128);
}

void CardFormatTest::colourItemsColourTitlesAndFieldsAndMoveTheMark()
{
    QFETCH(int, index);
    QFETCH(QColor, colour);
    AppFixture fixture;
    Card c;
    // (index + 3) % 6 always picks another of the six items, for example 1 when index is 4, so the
    // last check shows the mark moved rather than stayed.
    QVERIFY(AppFixture::choose("MyTextColor", (index + 3) % 6));  // a mark elsewhere first

    QVERIFY(AppFixture::choose("MyTextColor", index));

    // Converted to platform::Color so that it compares with the card's own colour type.
    const platform::Color expected = platform::Color::fromQColor(colour);
    QCOMPARE(c.card.TXcolor, expected);
    for (platform::StaticText* title : c.titles())
        QCOMPARE(title->TextColor(), expected);
    for (platform::TextField* field : c.fields())
        QCOMPARE(field->TextColor(), expected);
    // Exactly one mark, on the chosen item.
    QCOMPARE(checkedElements("MyTextColor", 6), QList<int>{index});
}

void CardFormatTest::colourPickerColoursButLeavesTheMark()
{
    AppFixture fixture;
    Card c;
    QVERIFY(AppFixture::choose("MyTextColor", 1));
    // Queued for the colour dialog that the ColorPicker item opens.
    fixture.dialogs().colorAnswers.push_back(platform::RGB(10, 120, 30));

    QVERIFY(AppFixture::choose("ColorPicker"));

    // The picker asks once, with this exact prompt.
    QCOMPARE(fixture.dialogs().colorPrompts, QStringList{QStringLiteral("好きな色を選んでください")});
    QCOMPARE(c.card.TXcolor, platform::RGB(10, 120, 30));
    QCOMPARE(c.card.Textcredit->TextColor(), platform::RGB(10, 120, 30));
    QCOMPARE(c.palette.TitleField->TextColor(), platform::RGB(10, 120, 30));
    // The picked colour is applied, but the mark stays on Red from the earlier choice.
    QCOMPARE(checkedElements("MyTextColor", 6), QList<int>{1});
}

void CardFormatTest::cancelledColourPickerChangesNothing()
{
    AppFixture fixture;
    Card c;
    QVERIFY(AppFixture::choose("MyTextColor", 1));
    // Typing and then closing the palette lets the test show that a cancel neither takes a new
    // undo copy nor reopens the palette.
    retype(*c.palette.TitleField, "Spring");
    c.palette.frameWidget()->close();

    QVERIFY(AppFixture::choose("ColorPicker"));  // no answer queued: the user cancels

    QCOMPARE(fixture.dialogs().colorPrompts.size(), 1);
    // Red, from item 1 chosen above, is still in place.
    QCOMPARE(c.card.TXcolor, platform::RGB(255, 0, 0));
    for (platform::StaticText* title : c.titles())
        QCOMPARE(title->TextColor(), platform::RGB(255, 0, 0));
    QCOMPARE(c.card.pretext1, QStringLiteral("Title\r"));  // the undo copy is the one before
    // With nothing applied, the closed palette stays closed.
    QVERIFY(!ExWindow::existing());
}

void CardFormatTest::fontItemSetsTheFontOfTitlesAndFields()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    Card c;
    // The last index in the font list: with N fonts, item N-1.
    const int last = platform::FontCount() - 1;
    // Typed before the font command, so the copies that command takes hold "Summer".
    retype(*c.palette.MainField, "Summer");

    QVERIFY(AppFixture::choose("FontFontname", last));

    for (platform::StaticText* title : c.titles())
        QCOMPARE(title->TextFont(), platform::Font(last));
    for (platform::TextField* field : c.fields())
        QCOMPARE(field->TextFont(), platform::Font(last));
    // Both halves hold the typed text, so the font command refreshes both the titles' copy and the
    // fields' copy.
    QCOMPARE(c.card.pretext2, QStringLiteral("Summer"));
    QCOMPARE(c.card.PREX2, QStringLiteral("Summer"));
}

void CardFormatTest::sizeItemsSizeOnlyTheTitles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    // Rows pair an index in the ten-item Size array with the point size it is expected to give.
    QTest::newRow("9") << 0 << 9;
    QTest::newRow("14") << 3 << 14;
    QTest::newRow("36") << 6 << 36;
    QTest::newRow("128") << 9 << 128;
}

void CardFormatTest::sizeItemsSizeOnlyTheTitles()
{
    QFETCH(int, index);
    QFETCH(int, size);
    AppFixture fixture;
    Card c;
    // 9 - index picks a different item for every row: 0 gives 9, 3 gives 6, 6 gives 3 and 9 gives
    // 0.
    QVERIFY(AppFixture::choose("Size", 9 - index));
    retype(*c.palette.CreditField, "Autumn");

    QVERIFY(AppFixture::choose("Size", index));

    QCOMPARE(c.card.TXsize, size);
    for (platform::StaticText* title : c.titles())
        QCOMPARE(title->TextSize(), double(size));
    // The fields stay at 12 whatever size is chosen.
    for (platform::TextField* field : c.fields())
        QCOMPARE(field->TextSize(), 12.0);
    QCOMPARE(checkedElements("Size", 10), QList<int>{index});
    // Only the titles' half of the undo copy is taken.
    QCOMPARE(c.card.pretext3, QStringLiteral("Autumn"));
    // The fields' copy still holds "Credit" from when the card opened, because the size command
    // leaves that half alone.
    QCOMPARE(c.card.PREX3, QStringLiteral("Credit"));
}

void CardFormatTest::stylesAreSetNotToggledAndPlainTextClearsThem()
{
    AppFixture fixture;
    Card c;

    // Bold is chosen twice: a toggle would end off, so the check below shows the style is set.
    QVERIFY(AppFixture::choose("StyleBold"));
    QVERIFY(AppFixture::choose("StyleBold"));
    QVERIFY(AppFixture::choose("StyleItalic"));
    QVERIFY(AppFixture::choose("StyleUnderline"));

    for (platform::StaticText* title : c.titles())
        QVERIFY(title->Bold() && title->Italic() && title->Underline());
    // Styles do not reach the palette's fields.
    for (platform::TextField* field : c.fields())
        QVERIFY(!field->Bold() && !field->Italic() && !field->Underline());
    // The Bold item shows no check mark even after being chosen.
    QVERIFY(!fixture.app().menuBar()->item("StyleBold").Checked);

    // Plain Text clears all three styles that were set above.
    QVERIFY(AppFixture::choose("StylePlainText"));

    for (platform::StaticText* title : c.titles())
        QVERIFY(!title->Bold() && !title->Italic() && !title->Underline());
}

void CardFormatTest::undoPutsBackTheTextsOfTheLastSnapshot()
{
    AppFixture fixture;
    Card c;
    // Winter and Snow are in place before the colour command takes its copies.
    retype(*c.palette.TitleField, "Winter");
    retype(*c.palette.MainField, "Snow");
    QVERIFY(AppFixture::choose("MyTextColor", 3));  // a full snapshot
    // These changes come after the copies, so Undo should drop them.
    retype(*c.palette.TitleField, "Later");
    retype(*c.palette.CreditField, "Someone");

    // The card never enables its Undo item; only code reaches the command.
    QVERIFY(!AppFixture::choose("EditUndo"));
    c.card._EditUndo_Action();
    c.card._EditUndo_Action();  // the copies stay: a second Undo gives the same card

    QCOMPARE(c.card.TextTitle->Text(), QStringLiteral("Winter"));
    QCOMPARE(c.card.TextMain->Text(), QStringLiteral("Snow"));
    // The credit title was not typed into before the copies were taken, so it returns to the
    // card's opening text, which differs from the field's.
    QCOMPARE(c.card.Textcredit->Text(), QStringLiteral("CREDIT"));
    QCOMPARE(c.palette.TitleField->Text(), QStringLiteral("Winter"));
    QCOMPARE(c.palette.CreditField->Text(), QStringLiteral("Credit"));
    QCOMPARE(c.card.TextTitle->TextColor(), platform::RGB(0, 0, 255));  // only texts come back
}

void CardFormatTest::undoAfterASizeChangeMixesTheTwoSnapshots()
{
    AppFixture fixture;
    Card c;
    retype(*c.palette.TitleField, "Before");
    // The size command refreshes only the titles' copy, which now holds "Before"; the fields' copy
    // keeps the opening texts.
    QVERIFY(AppFixture::choose("Size", 2));
    retype(*c.palette.TitleField, "After");

    // Undo puts the titles back from the titles' copy and the fields back from the fields' copy.
    c.card._EditUndo_Action();

    // The titles as they were at the size change, the fields as they were when the card opened.
    QCOMPARE(c.card.TextTitle->Text(), QStringLiteral("Before"));
    QCOMPARE(c.palette.TitleField->Text(), QStringLiteral("Title"));
    QCOMPARE(c.card.TextTitle->TextSize(), 12.0);
}

void CardFormatTest::commandsReopenAClosedPaletteOnlyWhenTheyTouchItsFields_data()
{
    // Rows give the item, its index (-1 for the single items, which other tests choose with no
    // index) and whether the palette should come back.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("reopens");
    QTest::newRow("colour") << "MyTextColor" << 4 << true;
    QTest::newRow("colour picker") << "ColorPicker" << -1 << true;
    QTest::newRow("font") << "FontFontname" << 0 << true;
    // Size and styles touch only the titles, so they leave the closed palette closed.
    QTest::newRow("size") << "Size" << 5 << false;
    QTest::newRow("bold") << "StyleBold" << -1 << false;
    QTest::newRow("plain text") << "StylePlainText" << -1 << false;
}

void CardFormatTest::commandsReopenAClosedPaletteOnlyWhenTheyTouchItsFields()
{
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(bool, reopens);
    AppFixture fixture;
    Card c;
    c.palette.frameWidget()->close();
    // Used only by the colour-picker row; the other rows never open the dialog.
    fixture.dialogs().colorAnswers.push_back(platform::RGB(1, 2, 3));

    QVERIFY(AppFixture::choose(item, index));

    QCOMPARE(ExWindow::existing() != nullptr, reopens);
    if (reopens) {
        // The palette comes back at its usual place, x 600, with its opening field texts.
        QCOMPARE(ExWindow::instance().Left(), 600);
        QCOMPARE(ExWindow::instance().MainField->Text(), QStringLiteral("Main Text"));
    }
    // No row shows a message.
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

// The card's own strip lies above the screen's edge, so the palette's strip is the one the mouse
// reaches: with the palette in front the Format items act on the card, by menu and by shortcut, as
// with the card in front. They wait for a card that is open.
void CardFormatTest::withThePaletteInFrontTheItemsActOnTheCard()
{
    AppFixture fixture;
    Card c;
    // Shown after the card, so the palette is the front window.
    c.palette.Show();
    QCOMPARE(fixture.app().frontWindow(), &c.palette);

    QVERIFY(AppFixture::choose("MyTextColor", 1));
    QVERIFY(AppFixture::choose("Size", 9));
    QVERIFY(AppFixture::choose("FontFontname", 0));
    QVERIFY(AppFixture::choose("StyleBold"));
    QTest::keyClick(c.palette.TitleField->lineEdit(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!AppFixture::choose("EditUndo"));  // not a Format item: the card does not offer it either

    QCOMPARE(fixture.app().frontWindow(), &c.palette);
    QCOMPARE(c.card.TXcolor, platform::RGB(255, 0, 0));
    for (platform::StaticText* title : c.titles()) {
        QCOMPARE(title->TextColor(), platform::RGB(255, 0, 0));
        QCOMPARE(title->TextSize(), 128.0);
        QCOMPARE(title->TextFont(), platform::Font(0));
        QVERIFY(title->Bold() && title->Italic());
    }
    for (platform::TextField* field : c.fields())
        QCOMPARE(field->TextColor(), platform::RGB(255, 0, 0));
    QCOMPARE(checkedElements("MyTextColor", 6), QList<int>{1});

    // No item brings back a card the user has closed.
    c.card.frameWidget()->close();
    // The palette is put in front again after the card closes.
    c.palette.Show();
    // The choice is refused while no card is open.
    QVERIFY(!AppFixture::choose("MyTextColor", 2));
    // The bold shortcut does nothing either.
    QTest::keyClick(c.palette.TitleField->lineEdit(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!PowerWindow::existing());
    // The mark stays on Red from before the close.
    QCOMPARE(checkedElements("MyTextColor", 6), QList<int>{1});
}

// Expands to the main() that runs every slot of CardFormatTest.
QTEST_MAIN(CardFormatTest)
#include "tst_cardformat.moc"
