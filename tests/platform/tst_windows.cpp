/*
 * Exercises the platform Window class through small window classes that derive from Window and
 * ImplicitInstance. On first use instance() constructs the window, registers it, runs Open and
 * shows it; later calls return the same object, and existing() reports it without creating one.
 * init gives each test a fresh Application. cleanup closes every window, delivers the deferred
 * deletes and then destroys the Application, so no window outlives it. g_log collects the order of
 * Open and Close events. The tests cover the accessor, Close and deferred deletion, edge locks
 * under code and user resizes, size and position limits, the front window, held start-up shows,
 * popup Change events and the modal loop.
 */
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/PopupMenu.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestWaits.h"

#include <QComboBox>
#include <QtTest>

using namespace platform;

namespace {

// Event record shared by the test windows; init clears it, so each test reads only its own lines.
QStringList g_log;

// Every test window starts at 200 x 100 and is held between 100 x 50 and 400 x 300. The size tests
// rely on those limits: asking for 10 gives 100 x 50, and asking for 5000 gives 400 x 300. The
// title is read back in the Closer test as "closer".
WindowLayout layoutOf(const char* title, FrameKind frame = FrameKind::Document, bool resizable = true)
{
    WindowLayout l;
    l.title = QString::fromUtf8(title);
    l.width = 200;
    l.height = 100;
    l.minWidth = 100;
    l.minHeight = 50;
    l.maxWidth = 400;
    l.maxHeight = 300;
    l.resizable = resizable;
    l.liveResize = true;
    l.frame = frame;
    return l;
}

// Records its Open order and reaches its own accessor from inside Open.
class SelfReaching : public Window, public ImplicitInstance<SelfReaching> {
public:
    // The test expects the buttons' Open events first, in the order they were added, and then the
    // window's own Event_Open, all before the window is visible.
    SelfReaching()
        : Window(layoutOf("self"))
    {
        first = add<PushButton>(QStringLiteral("First"), Bounds{0, 0, 10, 10}, Locks{}, QStringLiteral("1"));
        second = add<PushButton>(QStringLiteral("Second"), Bounds{0, 20, 10, 10}, Locks{}, QStringLiteral("2"));
        // arg(bool) writes 0 or 1, which gives the "visible=0" strings the test compares.
        first->onOpen = [this] { g_log << QStringLiteral("First.Open visible=%1").arg(isVisible()); };
        second->onOpen = [] { g_log << QStringLiteral("Second.Open"); };
    }
    void Event_Open() override
    {
        // Calling the accessor from inside Open must return this same object rather than build a
        // second one. That holds only if the window is registered before Open runs.
        reachedInOpen = &SelfReaching::instance();
        g_log << QStringLiteral("Open visible=%1").arg(isVisible());
    }
    // After Close() the test expects this line to be the last one in the log.
    void Event_Close() override { g_log << QStringLiteral("Close"); }
    PushButton* first;
    PushButton* second;
    // Stays null unless Event_Open ran.
    SelfReaching* reachedInOpen = nullptr;
};

// Declared ahead because Leader::Event_Open calls Partner's accessor, and its body is defined once
// Partner is complete.
class Partner;

// Two windows that reach each other in their Open events, as the card window and its palette do.
class Leader : public Window, public ImplicitInstance<Leader> {
public:
    // The test resets made and expects exactly one of each class, whichever is reached first. So
    // reaching back into a window that is still opening must return that window, not construct
    // another.
    Leader()
        : Window(layoutOf("leader"))
    {
        ++made;
    }
    void Event_Open() override;
    static inline int made = 0;
    Window* partnerSeen = nullptr;
};

class Partner : public Window, public ImplicitInstance<Partner> {
public:
    Partner()
        : Window(layoutOf("partner"))
    {
        ++made;
    }
    void Event_Open() override { leaderSeen = &Leader::instance(); }
    static inline int made = 0;
    Window* leaderSeen = nullptr;
};

// Defined after Partner so that Partner::instance() is a complete call.
void Leader::Event_Open()
{
    partnerSeen = &Partner::instance();
}

// Controls with every kind of edge lock, and a record of what the resize events saw.
class Locked : public Window, public ImplicitInstance<Locked> {
public:
    // From the expected bounds, the lock order is left, top, right, bottom. A control locked only
    // on the right keeps its distance to the right edge. One locked left and right keeps both
    // distances and so stretches. One with no lock keeps its place.
    Locked()
        : Window(layoutOf("locked"))
    {
        topLeft = add<Canvas>(QStringLiteral("TopLeft"), Bounds{10, 10, 20, 20}, Locks{true, true, false, false});
        right = add<Canvas>(QStringLiteral("Right"), Bounds{150, 10, 20, 20}, Locks{false, true, true, false});
        bottom = add<Canvas>(QStringLiteral("Bottom"), Bounds{10, 70, 20, 20}, Locks{true, false, false, true});
        stretch = add<Canvas>(QStringLiteral("Stretch"), Bounds{10, 40, 180, 20}, Locks{true, true, true, false});
        all = add<Canvas>(QStringLiteral("All"), Bounds{50, 10, 100, 80}, Locks::all());
        none = add<Canvas>(QStringLiteral("None"), Bounds{5, 5, 5, 5}, Locks{false, false, false, false});
    }
    // Code-driven size changes leave this at 0; only resizes coming through the frame widget raise
    // it.
    void Event_Resizing() override { ++resizing; }
    // Records Stretch's width so a test can prove the locks were applied before Resized ran.
    // Widening from 200 to 300 makes it 280.
    void Event_Resized() override
    {
        ++resized;
        stretchWidthSeen = stretch->Width();
    }
    Canvas* topLeft;
    Canvas* right;
    Canvas* bottom;
    Canvas* stretch;
    Canvas* all;
    Canvas* none;
    int resizing = 0;
    int resized = 0;
    int stretchWidthSeen = 0;
};

// A floating window: the test expects it to be visible without ever becoming the front window.
class Floater : public Window, public ImplicitInstance<Floater> {
public:
    Floater()
        : Window(layoutOf("floater", FrameKind::Floating))
    {
    }
};

class Closer : public Window, public ImplicitInstance<Closer> {
public:
    Closer()
        : Window(layoutOf("closer"))
    {
        // The handler closes its own window and then reads its title. The test expects "closer",
        // so Close must leave the object alive until the handler returns.
        addMenuHandler(QStringLiteral("EditCut"), [this] {
            Close();
            // The window is still whole while its own handler runs on.
            stillReadable = Title();
            return false;
        });
    }
    QString stillReadable;
};

// A question as the save-before-close dialog is one: hidden until ShowModal, a button that hides it.
class Question : public Window, public ImplicitInstance<Question> {
public:
    // A non-resizable movable-modal layout with visible set false, so instance() leaves it hidden
    // until ShowModal.
    Question()
        : Window(questionLayout())
    {
        Answer = add<PushButton>(QStringLiteral("Answer"), Bounds{10, 10, 60, 20}, Locks{}, QStringLiteral("OK"));
        // Hiding is one of the three endings the modal loop test drives.
        Answer->onAction = [this] { Hide(); };
    }
    PushButton* Answer;

private:
    static WindowLayout questionLayout()
    {
        WindowLayout l = layoutOf("question", FrameKind::MovableModal, false);
        l.visible = false;
        return l;
    }
};

// Delivers pending DeferredDelete events at once, so objects scheduled for later deletion are
// destroyed here. The tests use it to show that a closed window disappears only at this point,
// after which a QPointer to it reads null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// The window rules every window class relies on: its accessor, its Open and Close, its size and
// position, and the edge locks of its controls.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void accessorRegistersBeforeOpenAndOpensInOrder();
    void closeForgetsAtOnceAndDeletesLater();
    void handlerMayCloseItsOwnWindow();
    void windowsReachingEachOtherInOpen_data();
    void windowsReachingEachOtherInOpen();
    void createWindowMakesFurtherInstances();
    void locksFollowCodeResizes_data();
    void locksFollowCodeResizes();
    void locksFollowUserResizes();
    void sizesStayWithinTheLayoutLimits_data();
    void sizesStayWithinTheLayoutLimits();
    void positionsAreTheClientArea();
    void floatingWindowDoesNotTakeTheFront();
    void windowsShownWhileStartingReachTheScreenPlaced();
    void dialogWhileStartingShowsTheWindowsFirst();
    void popupChoiceOfTheShownRow_data();
    void popupChoiceOfTheShownRow();
    void modalLoopEndsWhateverBecomesOfTheDialog_data();
    void modalLoopEndsWhateverBecomesOfTheDialog();

private:
    // Rebuilt by init and destroyed in cleanup after every window has been closed and deleted.
    std::unique_ptr<Application> m_app;
};

void WindowsTest::init()
{
    g_log.clear();
    m_app = std::make_unique<Application>();
}

// Each pass closes the windows listed at its start. The repeated passes give windows that appear
// meanwhile a later sweep. Flushing deferred deletes before reset means every window is destroyed
// before the Application.
void WindowsTest::cleanup()
{
    for (int pass = 0; pass < 4; ++pass) {
        for (Window* w : m_app->windows())
            w->Close();
    }
    flushDeletes();
    m_app.reset();
}

// Covers the first accessor call: no window exists before it, and Open reaches the accessor and
// gets this object. Open events run in order, and the window is shown only afterwards. A second
// call returns the open window with no further Open.
void WindowsTest::accessorRegistersBeforeOpenAndOpensInOrder()
{
    QVERIFY(!SelfReaching::existing());
    SelfReaching& w = SelfReaching::instance();
    QCOMPARE(w.reachedInOpen, &w);
    QCOMPARE(g_log, (QStringList{"First.Open visible=0", "Second.Open", "Open visible=0"}));
    QVERIFY(w.isVisible());
    QCOMPARE(&SelfReaching::instance(), &w);
    QCOMPARE(g_log.size(), 3);  // an open window is returned as it is: no second Open
}

void WindowsTest::closeForgetsAtOnceAndDeletesLater()
{
    // A QPointer shows whether the closed window has actually been destroyed yet.
    QPointer<SelfReaching> first = &SelfReaching::instance();
    first->Close();
    QCOMPARE(g_log.last(), QStringLiteral("Close"));
    // Close unregisters the window and drops it from windows() at once, while the object itself
    // waits for the deferred delete.
    QVERIFY(!SelfReaching::existing());
    QVERIFY(first);  // still there until the running handler has returned
    QVERIFY(!m_app->windows().contains(first.data()));

    // With the first window forgotten, the accessor builds a new object even though the old one
    // still exists.
    SelfReaching& second = SelfReaching::instance();
    QVERIFY(&second != first.data());
    flushDeletes();
    QVERIFY(!first);
    QCOMPARE(SelfReaching::existing(), &second);
}

void WindowsTest::handlerMayCloseItsOwnWindow()
{
    // Index -1 is passed for an item that is not part of an array. The handler sets handled, reads
    // its title after closing, and leaves no registered instance.
    Closer& w = Closer::instance();
    bool handled = false;
    w.runMenuHandler(QStringLiteral("EditCut"), -1, handled);
    QVERIFY(handled);
    QCOMPARE(w.stillReadable, QStringLiteral("closer"));
    QVERIFY(!Closer::existing());
}

void WindowsTest::windowsReachingEachOtherInOpen_data()
{
    QTest::addColumn<bool>("leaderFirst");
    QTest::newRow("leader first") << true;
    QTest::newRow("partner first") << false;
}

// Whichever window is reached first, each Open reaches the other. The other window must be built
// and opened inside that first Open, with no second construction of either.
void WindowsTest::windowsReachingEachOtherInOpen()
{
    QFETCH(bool, leaderFirst);
    Leader::made = 0;
    Partner::made = 0;
    if (leaderFirst)
        Leader::instance();
    else
        Partner::instance();
    QCOMPARE(Leader::made, 1);
    QCOMPARE(Partner::made, 1);
    QCOMPARE(Leader::instance().partnerSeen, &Partner::instance());
    QCOMPARE(Partner::instance().leaderSeen, &Leader::instance());
}

void WindowsTest::createWindowMakesFurtherInstances()
{
    SelfReaching& implicit = SelfReaching::instance();
    // createWindow makes another shown window of the same class without replacing the registered
    // one. Closing it leaves existing() pointing at the implicit instance.
    SelfReaching* further = createWindow<SelfReaching>();
    QVERIFY(further != &implicit);
    QVERIFY(further->isVisible());
    QCOMPARE(SelfReaching::existing(), &implicit);
    further->Close();
    QCOMPARE(SelfReaching::existing(), &implicit);
}

void WindowsTest::locksFollowCodeResizes_data()
{
    QTest::addColumn<QString>("control");
    // The window grows by 100 wide and 60 high. Right: 150 + 100 = 250. Bottom: 70 + 60 = 130.
    // Stretch: 180 + 100 = 280 wide. All: 100 + 100 = 200 by 80 + 60 = 140. None is locked on no
    // edge and stays.
    QTest::addColumn<QRect>("after");  // bounds once the window is 300 x 160 (from 200 x 100)
    QTest::newRow("left and top stay") << "TopLeft" << QRect(10, 10, 20, 20);
    QTest::newRow("right moves") << "Right" << QRect(250, 10, 20, 20);
    QTest::newRow("bottom moves") << "Bottom" << QRect(10, 130, 20, 20);
    QTest::newRow("left and right stretch") << "Stretch" << QRect(10, 40, 280, 20);
    QTest::newRow("all four stretch both ways") << "All" << QRect(50, 10, 200, 140);
    QTest::newRow("no lock stays") << "None" << QRect(5, 5, 5, 5);
}

void WindowsTest::locksFollowCodeResizes()
{
    QFETCH(QString, control);
    QFETCH(QRect, after);
    Locked& w = Locked::instance();
    // Width and height are set separately, so Resized runs twice and Resizing not at all.
    w.setWidth(300);
    QCOMPARE(w.stretchWidthSeen, 280);  // the locks were applied before Resized ran
    w.setHeight(160);
    QCOMPARE(w.resized, 2);
    QCOMPARE(w.resizing, 0);  // Resizing belongs to the user's live resizing
    const Control* c = w.control(control);
    // Checks the control's stored bounds and the Qt widget's geometry, so the two cannot drift
    // apart.
    QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()), after);
    QCOMPARE(c->widget()->geometry(), after);

    // Back to the first size: every control is where it started.
    w.setWidth(200);
    w.setHeight(100);
    // Shrinking back undoes the arithmetic exactly: 280 - 100 = 180 and 130 - 60 = 70.
    QCOMPARE(w.control(QStringLiteral("Stretch"))->Width(), 180);
    QCOMPARE(w.control(QStringLiteral("Bottom"))->Top(), 70);
}

void WindowsTest::locksFollowUserResizes()
{
    Locked& w = Locked::instance();
    // A drag resize only arrives through the window system, so the test waits until the window
    // reports the new size.
    w.frameWidget()->resize(260, 130);  // as the window system does when the user drags the frame
    QTRY_COMPARE_WITH_TIMEOUT(w.Width(), 260, testwait::kHangMs);
    QCOMPARE(w.Height(), 130);
    // The frame grew by 60 x 30. Right moves to 150 + 60 = 210, and All becomes 80 + 30 = 110
    // high.
    QCOMPARE(w.right->Left(), 210);
    QCOMPARE(w.all->Height(), 110);
    // A frame resize raises both events, unlike the code resizes, which raise only Resized.
    QVERIFY(w.resizing >= 1);
    QVERIFY(w.resized >= 1);
}

void WindowsTest::sizesStayWithinTheLayoutLimits_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Width and height are clamped separately: width to 100..400, height to 50..300. So 250 stays
    // 250 both ways, and int's maximum lands on 400 x 300.
    QTest::newRow("inside") << 250 << 250 << 250;
    QTest::newRow("below the minimum") << 10 << 100 << 50;
    QTest::newRow("zero") << 0 << 100 << 50;
    QTest::newRow("negative") << -500 << 100 << 50;
    QTest::newRow("above the maximum") << 5000 << 400 << 300;
    QTest::newRow("Int32 limit") << std::numeric_limits<int>::max() << 400 << 300;
}

void WindowsTest::sizesStayWithinTheLayoutLimits()
{
    QFETCH(int, asked);
    QFETCH(int, width);
    QFETCH(int, height);
    Locked& w = Locked::instance();
    // The same value is asked for both sides; the widget's size must match the clamped values.
    w.setWidth(asked);
    w.setHeight(asked);
    QCOMPARE(w.Width(), width);
    QCOMPARE(w.Height(), height);
    QCOMPARE(w.widget()->size(), QSize(width, height));
}

void WindowsTest::positionsAreTheClientArea()
{
    Locked& w = Locked::instance();
    // Top and Left are the client area's position, and the frame widget's top-left must equal
    // them.
    w.setTop(45);
    w.setLeft(-60);  // partly off screen is a place like any other
    QCOMPARE(w.Top(), 45);
    QCOMPARE(w.Left(), -60);
    QCOMPARE(w.frameWidget()->geometry().topLeft(), QPoint(-60, 45));

    // The extremes of int are clamped, giving -32000 and 32000 as the expected results.
    w.setLeft(std::numeric_limits<int>::min());
    w.setTop(std::numeric_limits<int>::max());
    QCOMPARE(w.Left(), -32000);
    QCOMPARE(w.Top(), 32000);
}

// A floating window can show without taking the front. The document window shown after it does
// take the front, and hiding that window hands the front back to the earlier document.
void WindowsTest::floatingWindowDoesNotTakeTheFront()
{
    Locked& document = Locked::instance();
    QCOMPARE(m_app->frontWindow(), &document);
    Floater& floating = Floater::instance();
    QVERIFY(floating.isVisible());
    QCOMPARE(m_app->frontWindow(), &document);
    SelfReaching& later = SelfReaching::instance();
    QCOMPARE(m_app->frontWindow(), &later);
    later.Hide();
    QCOMPARE(m_app->frontWindow(), &document);
}

void WindowsTest::windowsShownWhileStartingReachTheScreenPlaced()
{
    // While start-up shows are held, windows count as visible to the program but their frames stay
    // off screen.
    holdShowsUntilStarted();
    Locked& document = Locked::instance();
    Floater& floating = Floater::instance();
    SelfReaching& later = SelfReaching::instance();
    // Visible to the program at once, in front in the order shown, yet not on the screen.
    for (Window* w : std::initializer_list<Window*>{&document, &floating, &later}) {
        QVERIFY(w->isVisible());
        QVERIFY(!w->frameWidget()->isVisible());
    }
    QCOMPARE(m_app->frontWindow(), &later);
    // The position set while held must still be applied when the frame finally appears.
    document.setLeft(70);
    document.setTop(90);
    // A window hidden while held must not reach the screen when the held windows are shown.
    later.Hide();
    QCOMPARE(m_app->frontWindow(), &document);

    showHeldWindows();
    QVERIFY(document.frameWidget()->isVisible());
    QVERIFY(floating.frameWidget()->isVisible());
    QVERIFY(!later.isVisible());
    QVERIFY(!later.frameWidget()->isVisible());
    QCOMPARE(document.frameWidget()->geometry().topLeft(), QPoint(70, 90));
    QCOMPARE(QPoint(document.Left(), document.Top()), QPoint(70, 90));
    QCOMPARE(m_app->frontWindow(), &document);

    // The start is over: a window shown now goes on the screen at once.
    later.Show();
    QVERIFY(later.frameWidget()->isVisible());
}

// A message box raised during start-up must first put the held windows on screen. The subclass
// records the watched frame's visibility at the moment the box is asked for, then answers as the
// scripted dialogs do.
void WindowsTest::dialogWhileStartingShowsTheWindowsFirst()
{
    class WatchingDialogs : public ScriptedDialogs {
    public:
        Window* watched = nullptr;
        bool watchedOnScreen = false;
        void messageBox(const QString& text) override
        {
            watchedOnScreen = watched->frameWidget()->isVisible();
            ScriptedDialogs::messageBox(text);
        }
    } dialogs;
    holdShowsUntilStarted();
    dialogs.watched = &Locked::instance();
    platform::MsgBox(QStringLiteral("a message at start"));
    QVERIFY(dialogs.watchedOnScreen);
    showHeldWindows();  // nothing is left to show
    QVERIFY(dialogs.watched->frameWidget()->isVisible());
}

void WindowsTest::popupChoiceOfTheShownRow_data()
{
    QTest::addColumn<bool>("changeOnSameRow");
    QTest::newRow("by default nothing changed") << false;
    QTest::newRow("rows that act each time") << true;
}

// chooseRow stands for a user's choice. Choosing the row already shown raises Change again only
// with changeOnSameRow. setListIndex raises Change once. Emitting activated(2) on the combo box is
// the user picking the shown row. The counts run 1, 1, 2, 2 without the flag and 1, 2, 3, 4 with
// it.
void WindowsTest::popupChoiceOfTheShownRow()
{
    QFETCH(bool, changeOnSameRow);
    // A plain Window rather than an implicit instance; openAndShow opens and shows it directly.
    auto* window = new Window(layoutOf("popup"));
    auto* popup = new PopupMenu(window, QStringLiteral("Rows"), {0, 0, 80, 20}, {}, {"a", "b", "c"});
    popup->setChangeOnSameRow(changeOnSameRow);
    int changes = 0;
    popup->onChange = [&] { ++changes; };
    window->openAndShow();
    // 1 when a repeated choice counts, 0 otherwise.
    const int again = changeOnSameRow ? 1 : 0;

    popup->chooseRow(1);
    QCOMPARE(changes, 1);
    popup->chooseRow(1);
    QCOMPARE(changes, 1 + again);
    // Code that sets the row raises Change once, and the user's choice of that row afterwards is
    // a choice of the shown row.
    popup->setListIndex(2);
    QCOMPARE(changes, 2 + again);
    emit qobject_cast<QComboBox*>(popup->widget())->activated(2);
    QCOMPARE(changes, 2 + 2 * again);
    QCOMPARE(popup->ListIndex(), 2);
}

void WindowsTest::modalLoopEndsWhateverBecomesOfTheDialog_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("its button hides it") << "hide";
    QTest::newRow("it closes") << "close";
    QTest::newRow("it closes and a later pass deletes it") << "delete";
}

// The platform's own modal loop, not a scripted answer.
void WindowsTest::modalLoopEndsWhateverBecomesOfTheDialog()
{
    QFETCH(QString, ending);

    // A QPointer shows whether the dialog has been destroyed once ShowModal returns.
    QPointer<Question> dialog = &Question::instance();
    bool modalWhileRunning = false;
    // ShowModal blocks in its loop, so this zero-delay timer fires from inside that loop. There it
    // sees the modal state, then ends the loop by hiding, closing, or closing and deleting the
    // dialog.
    QTimer::singleShot(0, qApp, [&] {
        // The dialog must report its loop as running, and Qt's active modal widget must be its
        // frame.
        modalWhileRunning = dialog->isModalRunning() && QApplication::activeModalWidget() == dialog->frameWidget();
        if (ending == QLatin1String("hide")) {
            QTest::mouseClick(dialog->Answer->widget(), Qt::LeftButton);
            return;
        }
        dialog->Close();
        // Deletes the dialog while ShowModal is still on the stack; ShowModal must still return.
        if (ending == QLatin1String("delete"))
            flushDeletes();
    });
    dialog->ShowModal();

    QVERIFY(modalWhileRunning);
    // The dialog survives unless it was deleted, and a surviving dialog is neither modal-running
    // nor visible.
    QCOMPARE(bool(dialog), ending != QLatin1String("delete"));
    if (dialog) {
        QVERIFY(!dialog->isModalRunning());
        QVERIFY(!dialog->isVisible());
    }
    // Hiding leaves the dialog registered, and its frame goes back to non-modal.
    if (ending == QLatin1String("hide")) {
        QCOMPARE(dialog->frameWidget()->windowModality(), Qt::NonModal);
        QCOMPARE(Question::existing(), dialog.data());
    }
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
