/*
 * Tests the platform Application with a RecordingApp that writes its events into g_log and Doc
 * windows that log their close requests and can refuse them or enable Undo. init builds fresh
 * ScriptedDialogs, a small bar from makeBar and the app with that bar. cleanup closes every
 * window, flushes deferred deletions, then frees the app, the bar and the dialogs. Each test
 * drives the app through launch, Quit, updateMenus, chooseMenuItem or real key clicks, then checks
 * the log, the menu flags, which handlers ran or the state of the field. The data-driven tests run
 * once per row.
 */
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "platform/QtTranslations.h"
#include "platform/Window.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestWaits.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest>

using namespace platform;

namespace {

// The order of entries is what the tests compare, so the app and every Doc append to this one
// list, and init clears it so that each test sees only its own events.
QStringList g_log;

// An application that records its events.
class RecordingApp : public Application {
public:
    void Event_Open() override { g_log << QStringLiteral("App.Open"); }
    void Event_Close() override
    {
        g_log << QStringLiteral("App.Close");
        // The entry is logged before the throw, so a test can see that Close was reached even when
        // it fails.
        if (failInClose)
            throw NilObjectException();
    }
    void Event_OpenDocument(const FolderItem* item) override { g_log << QStringLiteral("App.OpenDocument ") + item->name(); }
    void Event_EnableMenuItems() override
    {
        // EditFind has AutoEnable off, so this event is the only thing in these tests that turns
        // it on during an enabling pass.
        if (enableFind)
            menuBar()->item(QStringLiteral("EditFind")).Enabled = true;
    }
    bool failInClose = false;
    bool enableFind = false;
};

// A document window with a one-line field, its own menu handlers and enabling, and a close request
// that can refuse.
class Doc : public Window {
public:
    // The window's title is the name it is given, and every log entry from this window is prefixed
    // with that title.
    explicit Doc(const QString& name)
        : Window(layout(name))
    {
        // Tests cast this control's widget to QLineEdit to type into it and read back its text,
        // selection and clipboard effects.
        Field = add<TextField>(QStringLiteral("Field"), Bounds{10, 10, 150, 24}, Locks{});
    }
    static WindowLayout layout(const QString& name)
    {
        WindowLayout l;
        l.title = name;
        l.menuBarVisible = true;
        return l;
    }
    bool Event_CancelClose(bool appQuitting) override
    {
        g_log << Title() + QStringLiteral(".CancelClose");
        // Returning true keeps this window open and, as refusalStopsTheQuit shows, stops the whole
        // quit at this window.
        return refuse;
    }
    void Event_Close() override { g_log << Title() + QStringLiteral(".Close"); }
    void Event_EnableMenuItems() override
    {
        if (enableUndo)
            App()->menuBar()->item(QStringLiteral("EditUndo")).Enabled = true;
    }
    static Application* App() { return Application::instance(); }
    TextField* Field;
    bool refuse = false;
    bool enableUndo = false;
};

// Index stays -1 for single items. The two "Size" items share one name and differ only by Index,
// which makes them an array that item(name, index) and array handlers address.
MenuItem* item(const char* name, const char* caption, bool autoEnable, const char* shortcut = "", int index = -1,
               MenuItem::Kind kind = MenuItem::Kind::Plain)
{
    auto* i = new MenuItem(kind);
    i->Name = QString::fromUtf8(name);
    i->Text = QString::fromUtf8(caption);
    i->AutoEnable = autoEnable;
    i->KeyboardShortcut = QString::fromUtf8(shortcut);
    i->Index = index;
    return i;
}

// A small bar with the kinds of item the program's bar has.
std::unique_ptr<MenuBar> makeBar()
{
    // Cut, Copy, Paste, SelectAll and Quit are auto-enabled, so each update turns them on. Undo,
    // Find and the Size items stay off unless an Event_EnableMenuItems sets them. Shortcuts are
    // written with Cmd and appear in the view as Ctrl.
    auto bar = std::make_unique<MenuBar>();
    bar->Append(item("EditMenu", "Edit", false));
    MenuItem* edit = bar->Child(QStringLiteral("EditMenu"));
    edit->Append(item("EditUndo", "Undo", false, "Cmd+Z"));
    edit->Append(item("Sep", "-", false));
    edit->Append(item("EditCut", "Cut", true, "Cmd+X"));
    edit->Append(item("EditCopy", "Copy", true, "Cmd+C"));
    edit->Append(item("EditPaste", "Paste", true, "Cmd+V"));
    edit->Append(item("EditSelectAll", "SelectAll", true, "Cmd+A"));
    edit->Append(item("EditFind", "Find", false, "Cmd+F"));
    edit->Append(item("FileQuit", "Quit", true, "Cmd+Q", -1, MenuItem::Kind::Quit));
    edit->Append(item("Sizes", "Size", false));
    MenuItem* sizes = edit->Child(QStringLiteral("Sizes"));
    sizes->Append(item("Size", "9", false, "", 0));
    sizes->Append(item("Size", "10", false, "", 1));
    return bar;
}

}  // namespace

// The application object's rules: start, quit, the enabling rule, the routing of commands and
// shortcuts, and the report of an error that escapes a handler.
class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void launchRaisesOpenThenOneOpenDocumentPerPath();
    void quitAsksFrontToBackThenClosesEverything();
    void refusalStopsTheQuit();
    void quitExitsWithZeroEvenWhenCloseFails();
    void enablingRule();
    void routing_data();
    void routing();
    void arrayHandlerReceivesTheIndex();
    void shortcutsWinOverTheFieldsOwnKeys_data();
    void shortcutsWinOverTheFieldsOwnKeys();
    void disabledShortcutDoesNothing();
    void focusedFieldEditsWhenNoWindowHandles();
    void modalDialogKeepsItsOwnKeys();
    void quitItemQuitsUnlessAHandlerSaysHandled();
    void refusedQuitFromAQuitHandlerIsNotAskedAgain();
    void escapedErrorIsReportedAndTheAppGoesOn();
    void menuBarViewShowsTheSharedBar();
    void standardDialogsSpeakTheLocalesLanguage_data();
    void standardDialogsSpeakTheLocalesLanguage();

private:
    // The last window shown is the front one. Windows made here are closed in cleanup, not by the
    // test.
    Doc* newDoc(const QString& name);
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MenuBar> m_bar;
    std::unique_ptr<RecordingApp> m_app;
};

void ApplicationTest::init()
{
    g_log.clear();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_bar = makeBar();
    m_app = std::make_unique<RecordingApp>();
    // The app keeps only a pointer to the bar, so the bar is made first here and freed after the
    // app in cleanup.
    m_app->setMenuBar(m_bar.get());
}

void ApplicationTest::cleanup()
{
    for (Window* w : m_app->windows())
        w->Close();
    // No event loop runs between tests, so pending deleteLater requests from the closed windows
    // are processed here, while the app they belong to still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app.reset();
    m_bar.reset();
    m_dialogs.reset();
}

Doc* ApplicationTest::newDoc(const QString& name)
{
    auto* doc = new Doc(name);
    doc->openAndShow();
    return doc;
}

void ApplicationTest::launchRaisesOpenThenOneOpenDocumentPerPath()
{
    // Each path becomes a FolderItem that is named by its last component, whether the path is
    // absolute or relative. Open is raised before any document.
    m_app->launch({QStringLiteral("/tmp/a.txt"), QStringLiteral("b.txt")});
    QCOMPARE(g_log, (QStringList{"App.Open", "App.OpenDocument a.txt", "App.OpenDocument b.txt"}));
}

void ApplicationTest::quitAsksFrontToBackThenClosesEverything()
{
    newDoc(QStringLiteral("C"));
    newDoc(QStringLiteral("B"));
    newDoc(QStringLiteral("A"));  // shown last, so in front
    m_app->Quit();
    // Close requests go front to back, A then B then C, and App.Close comes before any window
    // closes. The three window Close entries follow in an order the test leaves open, so only
    // their count and one name are checked.
    QCOMPARE(g_log.mid(0, 4), (QStringList{"A.CancelClose", "B.CancelClose", "C.CancelClose", "App.Close"}));
    QCOMPARE(g_log.mid(4).size(), 3);
    QVERIFY(g_log.mid(4).contains(QStringLiteral("B.Close")));
    QCOMPARE(m_app->WindowCount(), 0);
    QVERIFY(m_app->hasQuit());
}

void ApplicationTest::refusalStopsTheQuit()
{
    newDoc(QStringLiteral("C"));
    newDoc(QStringLiteral("B"))->refuse = true;
    newDoc(QStringLiteral("A"));
    m_app->Quit();
    // B refuses, so C is never asked and nothing is closed.
    QCOMPARE(g_log, (QStringList{"A.CancelClose", "B.CancelClose"}));
    QCOMPARE(m_app->WindowCount(), 3);
    QVERIFY(!m_app->hasQuit());
    QVERIFY(!m_app->isQuitting());

    // The user may quit again once the window agrees.
    static_cast<Doc*>(m_app->WindowAt(1))->refuse = false;
    m_app->Quit();
    QVERIFY(m_app->hasQuit());
}

void ApplicationTest::quitExitsWithZeroEvenWhenCloseFails()
{
    newDoc(QStringLiteral("A"));
    m_app->failInClose = true;
    // Quit is posted with a zero delay so that it runs inside the loop started by exec below.
    QTimer::singleShot(0, m_app.get(), [this] { m_app->Quit(); });
    // A quit that never comes ends the loop; the guard goes with this test, so it ends no later one.
    QObject hangGuard;
    QTimer::singleShot(testwait::kHangMs, &hangGuard, [] { QCoreApplication::exit(99); });
    // exec returns the code the quit ended with: 0 even though App.Close threw, and 99 only if the
    // guard fired.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(g_log.contains(QStringLiteral("A.Close")));
    QCOMPARE(m_app->WindowCount(), 0);
}

void ApplicationTest::enablingRule()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    // The enabling pass turns auto-enabled items on and all others off, then lets the front window
    // and the app enable more.
    m_app->updateMenus();
    QVERIFY(m_bar->item(QStringLiteral("EditCut")).Enabled);
    QVERIFY(m_bar->item(QStringLiteral("FileQuit")).Enabled);
    QVERIFY(!m_bar->item(QStringLiteral("EditUndo")).Enabled);
    QVERIFY(!m_bar->item(QStringLiteral("EditFind")).Enabled);
    QVERIFY(!m_bar->item(QStringLiteral("Size"), 1).Enabled);
    // Sizes has AutoEnable off and both of its items are disabled, so the menu is not available.
    QVERIFY(!MenuBar::isAvailable(m_bar->item(QStringLiteral("Sizes"))));

    doc->enableUndo = true;
    m_app->enableFind = true;
    m_app->updateMenus();
    QVERIFY(m_bar->item(QStringLiteral("EditUndo")).Enabled);
    QVERIFY(m_bar->item(QStringLiteral("EditFind")).Enabled);

    // An item an event enabled once and not again is disabled at the next update.
    doc->enableUndo = false;
    m_app->updateMenus();
    QVERIFY(!m_bar->item(QStringLiteral("EditUndo")).Enabled);

    // A menu is available while any item inside it is, whatever its own flags.
    m_bar->item(QStringLiteral("Size"), 1).Enabled = true;
    QVERIFY(MenuBar::isAvailable(m_bar->item(QStringLiteral("Sizes"))));
    // Sep has no items inside it and is not enabled itself.
    QVERIFY(!MenuBar::isAvailable(m_bar->item(QStringLiteral("Sep"))));

    // Only the front window's enabling runs.
    Doc* back = doc;
    back->enableUndo = true;
    newDoc(QStringLiteral("B"));
    m_app->updateMenus();
    // B is now in front, and B does not enable Undo, so A's setting no longer counts.
    QVERIFY(!m_bar->item(QStringLiteral("EditUndo")).Enabled);
}

void ApplicationTest::routing_data()
{
    QTest::addColumn<bool>("frontHandles");
    QTest::addColumn<bool>("backHandles");
    QTest::addColumn<bool>("appHandles");
    QTest::addColumn<QString>("ran");
    // The "front window first" row shows that, although every handler returns false, only the
    // front one runs: a false return does not pass the command on to the app or to a window
    // behind.
    QTest::newRow("front window first") << true << true << true << "front";
    QTest::newRow("never a window behind") << false << true << false << "";
    QTest::newRow("else the application") << false << true << true << "app";
    QTest::newRow("nobody") << false << false << false << "";
}

void ApplicationTest::routing()
{
    QFETCH(bool, frontHandles);
    QFETCH(bool, backHandles);
    QFETCH(bool, appHandles);
    QFETCH(QString, ran);
    Doc* back = newDoc(QStringLiteral("back"));
    Doc* front = newDoc(QStringLiteral("front"));
    QString who;
    if (frontHandles)
        front->addMenuHandler(QStringLiteral("EditFind"), [&] { who += "front"; return false; });
    if (backHandles)
        back->addMenuHandler(QStringLiteral("EditFind"), [&] { who += "back"; return false; });
    if (appHandles)
        m_app->addMenuHandler(QStringLiteral("EditFind"), [&] { who += "app"; return false; });
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("EditFind")));
    QCOMPARE(who, ran);
}

void ApplicationTest::arrayHandlerReceivesTheIndex()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    QList<int> received;
    // Both array items are handled by one handler registered under the shared name, and each call
    // receives the Index of the chosen item, 1 and then 0 here.
    doc->addMenuHandler(QStringLiteral("Size"), MenuHandler([&](int index) {
                            received << index;
                            return false;
                        }));
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("Size"), 1));
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("Size"), 0));
    QCOMPARE(received, (QList<int>{1, 0}));
}

void ApplicationTest::shortcutsWinOverTheFieldsOwnKeys_data()
{
    // Each of these Ctrl keys is also one of the line edit's built-in keys, so the field would act
    // on it if the menu did not take it.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("itemName");
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "EditSelectAll";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "EditCopy";
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "EditPaste";
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << "EditCut";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << "EditUndo";
}

void ApplicationTest::shortcutsWinOverTheFieldsOwnKeys()
{
    QFETCH(int, key);
    QFETCH(QString, itemName);
    Doc* doc = newDoc(QStringLiteral("A"));
    // Undo is not auto-enabled, so its shortcut reaches the handler only because this window
    // enables it. The test never calls updateMenus itself.
    doc->enableUndo = true;
    int runs = 0;
    doc->addMenuHandler(itemName, [&] { ++runs; return false; });
    // With known clipboard text, a Copy, Cut or Paste done by the field itself would show in the
    // clipboard or in the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    auto* edit = qobject_cast<QLineEdit*>(doc->Field->widget());
    QVERIFY(edit);
    edit->setText(QStringLiteral("typed"));
    // Selects the characters from index 1 to 2, "yp", so a Select All done by the field would
    // change the selection.
    edit->setSelection(1, 2);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(runs, 1);
    // The field did nothing of its own.
    QCOMPARE(edit->text(), QStringLiteral("typed"));
    QCOMPARE(edit->selectedText(), QStringLiteral("yp"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("on the clipboard"));
}

void ApplicationTest::disabledShortcutDoesNothing()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    int runs = 0;
    doc->addMenuHandler(QStringLiteral("EditUndo"), [&] { ++runs; return false; });
    auto* edit = qobject_cast<QLineEdit*>(doc->Field->widget());
    edit->setText(QStringLiteral("typed"));
    edit->setFocus();
    // Backspace gives the field an edit of its own to undo, so an unchanged "type" afterwards
    // shows that the field's undo did not run.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);  // "Undo" is not enabled by anyone
    QCOMPARE(runs, 0);
    QCOMPARE(edit->text(), QStringLiteral("type"));  // nor did the field undo by itself
}

void ApplicationTest::focusedFieldEditsWhenNoWindowHandles()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    auto* edit = qobject_cast<QLineEdit*>(doc->Field->widget());
    edit->setText(QStringLiteral("field text"));
    QVERIFY(QTest::qWaitForWindowActive(doc->frameWidget(), testwait::kHangMs));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // No window has a handler for SelectAll or Copy, so both keys fall through to the field, which
    // selects all of its text and then copies it.
    QCOMPARE(edit->selectedText(), QStringLiteral("field text"));
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("field text"));
}

void ApplicationTest::modalDialogKeepsItsOwnKeys()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    int runs = 0;
    doc->addMenuHandler(QStringLiteral("EditSelectAll"), [&] { ++runs; return false; });
    QDialog dialog;  // a file dialog, say: its name field must still select and paste
    auto* name = new QLineEdit(QStringLiteral("untitled.txt"), &dialog);
    dialog.setModal(true);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    // The document's handler never runs while the modal dialog is active, and the dialog's field
    // selects all of its text itself.
    QCOMPARE(runs, 0);
    QCOMPARE(name->selectedText(), QStringLiteral("untitled.txt"));
}

void ApplicationTest::quitItemQuitsUnlessAHandlerSaysHandled()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    bool handledResult = true;
    doc->addMenuHandler(QStringLiteral("FileQuit"), [&] { return handledResult; });
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("FileQuit")));
    // A handler that returns true counts as having handled the item, so the Quit item's own
    // quitting does not follow.
    QVERIFY(!m_app->hasQuit());
    handledResult = false;
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("FileQuit")));
    QVERIFY(m_app->hasQuit());
}

void ApplicationTest::refusedQuitFromAQuitHandlerIsNotAskedAgain()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    doc->refuse = true;
    doc->addMenuHandler(QStringLiteral("FileQuit"), [this] {
        m_app->Quit();
        return false;
    });
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("FileQuit")));
    // Only one close request is logged: the quit that the handler started and A refused is not
    // tried again after the handler returns false.
    QCOMPARE(g_log, QStringList{"A.CancelClose"});
    QVERIFY(!m_app->hasQuit());
}

void ApplicationTest::escapedErrorIsReportedAndTheAppGoesOn()
{
    Doc* doc = newDoc(QStringLiteral("A"));
    int runs = 0;
    doc->addMenuHandler(QStringLiteral("EditFind"), [&]() -> bool {
        ++runs;
        doc->controlNamed<PushButton>(QStringLiteral("NoSuchButton"));  // raises the nil-object error
        return false;
    });
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("EditFind")));
    // The escaped error is shown as one message that names the exception class and the control
    // that was missing.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages.first().contains(QStringLiteral("NilObjectException")));
    QVERIFY(m_dialogs->messages.first().contains(QStringLiteral("NoSuchButton")));

    // Choosing the item again runs the same handler again. The app keeps going, and the window
    // stays open.
    m_app->chooseMenuItem(m_bar->item(QStringLiteral("EditFind")));
    QCOMPARE(runs, 2);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QVERIFY(doc->isVisible());

    // A handler's own catch-all reports nothing.
    silently([] { throw NilObjectException(); });
    QCOMPARE(m_dialogs->messages.size(), 2);
}

void ApplicationTest::menuBarViewShowsTheSharedBar()
{
    Doc* a = newDoc(QStringLiteral("A"));
    Doc* b = newDoc(QStringLiteral("B"));
    auto* viewA = a->frameWidget()->findChild<MenuBarView*>();
    auto* viewB = b->frameWidget()->findChild<MenuBarView*>();
    QVERIFY(viewA && viewB);
    // The bar's single top-level item, Edit, is the only action the view shows.
    QCOMPARE(viewA->actions().size(), 1);
    QCOMPARE(viewA->actions().first()->text(), QStringLiteral("Edit"));

    // A check mark and a caption set through the model show in every view once its menu opens.
    m_bar->item(QStringLiteral("Size"), 1).Checked = true;
    m_bar->item(QStringLiteral("EditCut")).Text = QStringLiteral("Cut & keep");
    for (MenuBarView* view : {viewA, viewB}) {
        QMenu* edit = view->actions().first()->menu();
        // The view's menus are refreshed from the shared model when they are about to show, so the
        // signal is emitted by hand on each view.
        emit edit->aboutToShow();
        QStringList captions;
        for (QAction* action : edit->actions())
            captions << action->text();
        // The ampersand is doubled so that Qt shows it as a literal character rather than as a
        // mnemonic, and the shortcut written as Cmd+X shows as Ctrl+X after the tab.
        QVERIFY(captions.contains(QStringLiteral("Cut && keep\tCtrl+X")));
        // Sizes was the last item appended to Edit, so its submenu is the last action.
        QMenu* sizes = edit->actions().last()->menu();
        QVERIFY(sizes);
        QVERIFY(sizes->actions().at(1)->isChecked());
        QVERIFY(!sizes->actions().at(0)->isChecked());
    }
}

void ApplicationTest::standardDialogsSpeakTheLocalesLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("fileName");  // the start of the file dialog's label
    QTest::addColumn<QString>("allFiles");  // the filter of an open dialog that takes any file

    QTest::newRow("japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << QStringLiteral("キャンセル")
                              << QStringLiteral("ファイル名") << QStringLiteral("すべてのファイル(*)");
    QTest::newRow("english: qt's own") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("Cancel")
                                       << QStringLiteral("File name") << QStringLiteral("All Files (*)");
}

void ApplicationTest::standardDialogsSpeakTheLocalesLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, cancel);
    QFETCH(QString, fileName);
    QFETCH(QString, allFiles);

    const std::unique_ptr<QTranslator> translations(installQtTranslations(locale, nullptr));
    // English needs no translator, so none is installed for it. The unique_ptr destroys the
    // translator when the test ends.
    QCOMPARE(translations != nullptr, locale.language() != QLocale::English);
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // Qt's button text may carry a mnemonic ampersand, so it is removed before the compare.
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
    // Made, not shown: the labels are set as the dialog is built.
    QFileDialog open;
    // Only Qt's own dialog widgets hold a QLabel named fileNameLabel, so the native dialog is
    // turned off before the label is looked up.
    open.setOption(QFileDialog::DontUseNativeDialog);
    const auto* label = open.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    QVERIFY(label);
    QVERIFY2(label->text().remove(QLatin1Char('&')).startsWith(fileName), qPrintable(label->text()));
    QCOMPARE(dialogNameFilter(QString()), allFiles);
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
