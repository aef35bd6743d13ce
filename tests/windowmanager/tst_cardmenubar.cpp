#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWaits.h"
#include "tests/support/WindowManagerDisplay.h"
#include "tests/support/WindowStack.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QMenu* openPopup()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* actionNamed(const QWidget* owner, const QString& text)
{
    for (QAction* a : owner->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Whether the X server shows the menu. Qt has it visible as soon as it asks the server to map it,
// which on a busy machine can serve a click sent through another connection first: that click
// would land on whatever lies beneath, which closes the menus.
bool onScreen(const QMenu* menu)
{
    return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

const QMenuBar& stripOf(const platform::Window& window)
{
    return *window.frameWidget()->findChild<QMenuBar*>();
}

// Clicks the strip's overflow button, then in each menu that opens the item of the next caption.
// Returns what the last menu opened offers (" (off)" after an item not enabled) and closes the
// menus; when the path ends on a command, which the click chooses, it returns nothing, or
// "<caption> not chosen" when the menus closed without the command's action triggered. The button
// runs its menu in a loop of its own, so the steps inside it run from a timer while the button is
// held there. The program may see the press on the button only after the test has sent the release,
// and the chosen item's action only after the test has sent its click: so the end is waited for as
// the menus being walked and closed again, not as no menu being open.
QStringList clickThroughOverflow(const WindowStack& stack, const QMenuBar& strip, const QStringList& captions)
{
    const auto* more = strip.findChild<QToolButton*>();
    if (!more || !more->isVisible())
        return {QStringLiteral("no overflow button")};
    QStringList offers;
    bool walked = false;
    std::unique_ptr<QSignalSpy> chosen;
    QTimer inside;
    inside.setInterval(20);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        QMenu* menu = openPopup();
        if (!menu || !onScreen(menu))
            return;
        inside.stop();
        walked = true;
        for (const QString& caption : captions) {
            QAction* item = actionNamed(menu, caption);
            if (!item) {
                offers = {QStringLiteral("no item ") + caption};
                break;
            }
            if (!item->menu()) {
                chosen = std::make_unique<QSignalSpy>(item, &QAction::triggered);
                offers = {caption + QStringLiteral(" not chosen")};
            }
            stack.click(menu->mapToGlobal(menu->actionGeometry(item).center()));
            if (!item->menu())
                return;  // chosen: the menus close themselves
            if (!QTest::qWaitFor([&] { return onScreen(item->menu()); }, testwait::kHangMs))
                break;
            menu = item->menu();
        }
        for (const QAction* item : menu->actions())
            offers << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    inside.start();
    stack.click(more->mapToGlobal(more->rect().center()));
    if (!QTest::qWaitFor([&] { return walked && !openPopup(); }, testwait::kHangMs))
        return {walked ? QStringLiteral("the menus stayed open") : QStringLiteral("no menu opened")};
    if (chosen && !chosen->isEmpty())
        return {};
    return offers;
}

}  // namespace

// In card mode the card stands at the screen's top-left corner with its own menu strip above the
// screen's edge, so the user reaches the menus through the palette's strip; the palette floats
// above the card, as tool palettes do.
class CardMenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void thePalettesMenusOpenUnderTheMouse();
    void thePaletteStaysAboveTheCardAndItsFormatItemsActOnIt_data();
    void thePaletteStaysAboveTheCardAndItsFormatItemsActOnIt();
};

using Steps = std::function<void()>;
Q_DECLARE_METATYPE(Steps)

void CardMenuBarTest::thePalettesMenusOpenUnderTheMouse()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    stack.settle();
    QVERIFY(AppFixture::choose("Expower"));
    ExWindow& palette = ExWindow::instance();
    const PowerWindow& card = PowerWindow::instance();
    QVERIFY2(stack.settle([&] { return stack.isActive(palette); }), qPrintable(stack.describe()));
    const QRect screen = QApplication::primaryScreen()->geometry();
    QVERIFY2(stack.screenRect(card).top() < screen.top(), "the card's strip is on the screen after all");

    // The palette's content stays where it was, with the strip on the screen above it.
    const QMenuBar& bar = stripOf(palette);
    const QRect barOnScreen(bar.mapToGlobal(QPoint(0, 0)), bar.size());
    QVERIFY2(screen.contains(barOnScreen), qPrintable(QStringLiteral("strip at %1,%2").arg(barOnScreen.x()).arg(barOnScreen.y())));
    QCOMPARE(stack.screenRect(palette), QRect(600, 45 - bar.height(), 115, 405 + bar.height()));
    QCOMPARE(QRect(palette.widget()->mapToGlobal(QPoint(0, 0)), palette.widget()->size()), QRect(600, 45, 115, 405));

    // "Edit" fits on the strip; the other menus are behind its overflow button.
    QAction* edit = actionNamed(&bar, QStringLiteral("Edit"));
    QVERIFY(edit);
    stack.click(bar.mapToGlobal(bar.actionGeometry(edit).center()));
    QTRY_VERIFY_WITH_TIMEOUT(openPopup() && openPopup() == edit->menu(), testwait::kHangMs);
    QVERIFY(actionNamed(openPopup(), QStringLiteral("Cut\tCtrl+X"))->isEnabled());
    QTest::keyClick(openPopup(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!openPopup(), testwait::kHangMs);

    // With the palette in front the card's Format items are offered as with the card in front.
    const QStringList expected{QStringLiteral("Font"),  QStringLiteral("Style"),       QStringLiteral("Size"),
                               QStringLiteral("Color"), QStringLiteral("TextAllined"), QStringLiteral("Letter")};
    QCOMPARE(clickThroughOverflow(stack, bar, {QStringLiteral("Format")}), expected);
}

void CardMenuBarTest::thePaletteStaysAboveTheCardAndItsFormatItemsActOnIt_data()
{
    QTest::addColumn<bool>("managerLate");
    QTest::addColumn<Steps>("afterEntering");
    QTest::newRow("entering card mode") << false << Steps([] {});
    // The palette is shown before its card: a manager that takes both only then reads the palette's
    // relation to a card it does not manage yet.
    QTest::newRow("entering card mode, the window manager taking both windows late") << true << Steps([] {});
    QTest::newRow("a palette brought back by its item after its close box") << false << Steps([] {
        ExWindow::instance().frameWidget()->close();
        AppFixture::choose("EXtools");
    });
    QTest::newRow("a card opened anew by the palette after its close box") << false << Steps([] {
        PowerWindow::instance().frameWidget()->close();
        ExWindow::instance().PushButton1->Push();
    });
}

void CardMenuBarTest::thePaletteStaysAboveTheCardAndItsFormatItemsActOnIt()
{
    QFETCH(bool, managerLate);
    QFETCH(Steps, afterEntering);
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    stack.settle();
    bool entered = false;
    const Steps enter = [&] { entered = AppFixture::choose("Expower"); };
    if (managerLate)
        WindowManagerDisplay::whileManagerHeld(enter);
    else
        enter();
    QVERIFY(entered);
    stack.settle();
    afterEntering();
    ExWindow& palette = ExWindow::instance();
    PowerWindow& card = PowerWindow::instance();
    stack.settle();

    // A click on the card, away from the palette, brings the card forward, under its palette.
    stack.click(card.widget()->mapToGlobal(QPoint(300, 300)));
    const bool paletteAbove = stack.settle([&] { return stack.isActive(card) && stack.isAbove(palette, card); });
    QVERIFY2(paletteAbove, qPrintable(stack.describe()));
    QCOMPARE(stack.screenRect(card).topLeft(), QPoint(0, -stripOf(card).height()));

    // First that the click chose the item, then that the item acted on the card.
    const QStringList left = clickThroughOverflow(stack, stripOf(palette), {"Format", "Color", "Red"});
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    for (const platform::StaticText* title : {card.TextTitle, card.TextMain, card.Textcredit})
        QCOMPARE(title->TextColor(), platform::RGB(255, 0, 0));
    QVERIFY2(stack.settle([&] { return stack.isAbove(palette, card); }), qPrintable(stack.describe()));
}

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(CardMenuBarTest)
#include "tst_cardmenubar.moc"
