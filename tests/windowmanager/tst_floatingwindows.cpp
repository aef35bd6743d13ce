#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "calculator/CalcWindow.h"
#include "editor/TextWindow.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WindowManagerDisplay.h"
#include "tests/support/WindowStack.h"

#include <QApplication>
#include <QtTest>

#include <functional>

// Floating windows under a real window manager: they stay above the program's document windows
// when the user brings a document window forward and drags it over them.
class FloatingWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void staysAboveTheEditorDraggedOverIt_data();
    void staysAboveTheEditorDraggedOverIt();
    void staysAboveANewDocumentWindow();
};

using OpenFloating = std::function<platform::Window&()>;
Q_DECLARE_METATYPE(OpenFloating)

void FloatingWindowsTest::staysAboveTheEditorDraggedOverIt_data()
{
    QTest::addColumn<OpenFloating>("open");
    // Each through its accessor, as start-up and the menu items reach it.
    QTest::newRow("clock") << OpenFloating([]() -> platform::Window& { return Clock1::instance(); });
    QTest::newRow("calculator") << OpenFloating([]() -> platform::Window& { return CalcWindow::instance(); });
    QTest::newRow("viewer") << OpenFloating([]() -> platform::Window& { return CanvasWindow::instance(); });
}

void FloatingWindowsTest::staysAboveTheEditorDraggedOverIt()
{
    QFETCH(OpenFloating, open);
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    platform::Window& floating = open();
    platform::Window& editor = TextWindow::instance();
    // Beside the editor, level with its middle, wherever the window's own placement put it.
    floating.setLeft(700);
    floating.setTop(200);
    const QPoint target = QRect(floating.Left(), floating.Top(), floating.Width(), floating.Height()).center();
    QVERIFY(stack.settle([&] { return stack.screenRect(floating).contains(target); }));

    // Grab the editor by its title bar (which also brings it forward) and drag it sideways over
    // the floating window.
    const QPoint title = stack.titleBarOf(editor);
    const int editorMiddle = editor.Left() + editor.Width() / 2;
    stack.drag(title, title + QPoint(target.x() - editorMiddle, 0));

    const bool draggedOver = stack.settle([&] { return stack.screenRect(editor).contains(target); });
    QVERIFY2(draggedOver, "the editor was not dragged over the floating window");
    const bool floatsAbove = stack.settle([&] { return stack.isActive(editor) && stack.isAbove(floating, editor); });
    QVERIFY2(floatsAbove, qPrintable(stack.describe()));
}

void FloatingWindowsTest::staysAboveANewDocumentWindow()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    platform::Window& clock = Clock1::instance();
    TextWindow::instance().Show();  // the editor's File menu serves while it is in front
    stack.settle();

    QVERIFY(AppFixture::choose("FileNew"));

    platform::Window* newEditor = platform::Application::instance()->frontWindow();
    QVERIFY(newEditor && newEditor != &TextWindow::instance());
    const bool floatsAbove = stack.settle([&] { return stack.isActive(*newEditor) && stack.isAbove(clock, *newEditor); });
    QVERIFY2(floatsAbove, qPrintable(stack.describe()));
}

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(FloatingWindowsTest)
#include "tst_floatingwindows.moc"
