#include "platform/Application.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WindowManagerDisplay.h"
#include "tests/support/WindowStack.h"

#include <QApplication>
#include <QWindow>
#include <QtTest>

// The activation that waits until every window the program has shown is on the screen, under a
// real window manager, which maps windows in its own time and some not at all.
class DeferredActivationTest : public QObject {
    Q_OBJECT
private slots:
    void aWindowNeverMappedHoldsTheActivationBackOnlyAMoment();
};

namespace {

platform::WindowLayout documentWindow(const char* title)
{
    platform::WindowLayout l;
    l.title = QString::fromLatin1(title);
    l.width = 200;
    l.height = 150;
    return l;
}

}  // namespace

void DeferredActivationTest::aWindowNeverMappedHoldsTheActivationBackOnlyAMoment()
{
    platform::Application app;
    WindowStack stack;

    // Shown minimised, the first window is one the window manager never maps; the second, shown
    // after it, asks for the activation last and so is to have it.
    TestWindow minimised(documentWindow("minimised"));
    minimised.frameWidget()->setWindowState(Qt::WindowMinimized);
    minimised.openAndShow();
    TestWindow shownLast(documentWindow("shown last"));
    shownLast.openAndShow();

    const bool active = QTest::qWaitFor([&] { return stack.isActive(shownLast); }, testwait::kHangMs);
    QVERIFY2(active, qPrintable(stack.describe()));
    QVERIFY2(!minimised.frameWidget()->windowHandle()->isExposed(), "the window manager mapped the minimised window");
    QTRY_VERIFY_WITH_TIMEOUT(shownLast.frameWidget()->isActiveWindow(), testwait::kHangMs);
}

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(DeferredActivationTest)
#include "tst_deferredactivation.moc"
