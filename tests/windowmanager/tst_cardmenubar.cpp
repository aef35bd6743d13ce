#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WindowManagerDisplay.h"
#include "tests/support/WindowStack.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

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

}  // namespace

// In card mode the card stands at the screen's top-left corner with its own menu strip above the
// screen's edge, so the user reaches the menus through the palette's strip.
class CardMenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void thePalettesMenusOpenUnderTheMouse();
};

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
    const auto* bar = palette.frameWidget()->findChild<QMenuBar*>();
    QVERIFY(bar);
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY2(screen.contains(barOnScreen), qPrintable(QStringLiteral("strip at %1,%2").arg(barOnScreen.x()).arg(barOnScreen.y())));
    QCOMPARE(stack.screenRect(palette), QRect(600, 45 - bar->height(), 115, 405 + bar->height()));
    QCOMPARE(QRect(palette.widget()->mapToGlobal(QPoint(0, 0)), palette.widget()->size()), QRect(600, 45, 115, 405));

    // "Edit" fits on the strip; the other menus are behind its overflow button.
    QAction* edit = actionNamed(bar, QStringLiteral("Edit"));
    QVERIFY(edit);
    stack.click(bar->mapToGlobal(bar->actionGeometry(edit).center()));
    QTRY_VERIFY(openPopup() && openPopup() == edit->menu());
    QVERIFY(actionNamed(openPopup(), QStringLiteral("Cut\tCtrl+X"))->isEnabled());
    QTest::keyClick(openPopup(), Qt::Key_Escape);
    QTRY_VERIFY(!openPopup());

    // The overflow button runs its menu in a loop of its own, so the steps inside it run from a
    // timer while the button is held in that loop.
    const auto* more = bar->findChild<QToolButton*>();
    QVERIFY(more && more->isVisible());
    QStringList formatOffers;
    QTimer inside;
    inside.setInterval(20);
    connect(&inside, &QTimer::timeout, this, [&] {
        QMenu* overflow = openPopup();
        if (!overflow)
            return;
        inside.stop();
        if (QAction* format = actionNamed(overflow, QStringLiteral("Format"))) {
            stack.click(overflow->mapToGlobal(overflow->actionGeometry(format).center()));
            if (QTest::qWaitFor([&] { return format->menu()->isVisible(); })) {
                for (const QAction* item : format->menu()->actions())
                    formatOffers << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)"));
            }
        }
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    inside.start();
    stack.click(more->mapToGlobal(more->rect().center()));

    // With the palette in front the card's Format items are not offered: only the card serves them.
    const QStringList expected{QStringLiteral("Font (off)"),  QStringLiteral("Style (off)"), QStringLiteral("Size (off)"),
                               QStringLiteral("Color (off)"), QStringLiteral("TextAllined"), QStringLiteral("Letter (off)")};
    QCOMPARE(formatOffers, expected);
}

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(CardMenuBarTest)
#include "tst_cardmenubar.moc"
