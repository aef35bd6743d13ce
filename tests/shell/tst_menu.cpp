/*
 * Compares the menu bar that the application builds with a table of rows. The built tree is
 * flattened depth-first into describe strings, and the table goes through the same function. The
 * tests then cover shortcut lookup, NilObjectException for missing items, elements that install
 * themselves into an array, the Font submenu's growth at start-up, enabling with the editor in
 * front, and the editor showing the shared bar. cleanup clears the test font list so the installed
 * fonts return.
 */
#include "editor/TextWindow.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "shell/App.h"
#include "shell/Menu.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

using platform::MenuItem;

namespace {

// One line per item in the order of display: depth, name, caption, shortcut, AutoEnable, index.
struct Row {
    // Nesting level: 0 for a title on the bar, 1 for its items, 2 for submenu items.
    int depth;
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnable;
    // Position within a control array sharing one name, or -1 for an item outside any array.
    int index;
};

// clang-format off
const Row kTree[] = {
    {0, "UntitledMenu9", "Edit", "", false, -1},
    {1, "EditUndo", "Undo", "Cmd+Z", false, -1},
    {1, "UntitledMenu12", "-", "", false, -1},
    {1, "EditCut", "Cut", "Cmd+X", true, -1},
    {1, "EditCopy", "Copy", "Cmd+C", true, -1},
    {1, "EditPaste", "Paste", "Cmd+V", true, -1},
    {1, "UntitledMenu11", "-", "", false, -1},
    {1, "EditSelectAll", "SelectAll", "Cmd+A", true, -1},
    {1, "UntitledMenu10", "-", "", false, -1},
    {1, "EditFind", "Find", "Cmd+F", false, -1},
    {0, "UntitledMenu6", "File", "", false, -1},
    {1, "FileNew", "NewFile", "Cmd+N", false, -1},
    {1, "FileOpen", "Open", "Cmd+O", false, -1},
    {1, "FileSave", "Save", "Cmd+S", false, -1},
    {1, "FileSaveAs", "SaveAs", "", false, -1},
    {1, "UntitledMenu8", "-", "", false, -1},
    {1, "FilePageSetUp", "PageSetUp", "", false, -1},
    {1, "FilePrint", "Print", "Cmd+P", false, -1},
    {1, "UntitledMenu7", "-", "", false, -1},
    {1, "FileQuit", "Quit", "Cmd+Q", true, -1},
    {0, "UntitledMenu3", "Format", "", false, -1},
    {1, "UntitledMenu5", "Font", "", false, -1},
    {2, "FontFontname", "Fontname", "", false, 0},
    {1, "Style", "Style", "", false, -1},
    {2, "StylePlainText", "プレーンテキスト", "Cmd+T", false, -1},
    {2, "StyleBold", "ボールド", "Cmd+B", false, -1},
    {2, "StyleItalic", "イタリック", "Cmd+I", false, -1},
    {2, "StyleUnderline", "アンダーライン", "Cmd+U", false, -1},
    {1, "MySize", "Size", "", false, -1},
    {2, "Size", "9", "", false, 0},
    {2, "Size", "10", "", false, 1},
    {2, "Size", "12", "", false, 2},
    {2, "Size", "14", "", false, 3},
    {2, "Size", "18", "", false, 4},
    {2, "Size", "24", "", false, 5},
    {2, "Size", "36", "", false, 6},
    {2, "Size", "48", "", false, 7},
    {2, "Size", "72", "", false, 8},
    {2, "Size", "128", "", false, 9},
    {1, "MyColor", "Color", "", false, -1},
    {2, "MyTextColor", "Black", "", false, 0},
    {2, "MyTextColor", "Red", "", false, 1},
    {2, "MyTextColor", "Green", "", false, 2},
    {2, "MyTextColor", "Blue", "", false, 3},
    {2, "MyTextColor", "Purple", "", false, 4},
    {2, "MyTextColor", "Pink", "", false, 5},
    {2, "ColorPicker", "ColorPicker", "", false, -1},
    {1, "UntitledMenu4", "TextAllined", "", true, -1},
    {2, "mnuLeft", "Left", "", true, -1},
    {2, "mnuCenter", "Center", "", true, -1},
    {2, "mnuRight", "Ringht", "", true, -1},
    {1, "menuTextSize", "Letter", "", false, -1},
    {2, "UpperSize", "CAPITAL", "", false, -1},
    {2, "LowerSize", "small", "", false, -1},
    {0, "UntitledMenu0", "EX-functions", "", false, -1},
    {1, "mnuBrowser", "Lumo-Browser", "", true, -1},
    {1, "mnuCalc", "Lumo-Calculator", "", true, -1},
    {1, "Expower", "Lumo-Card", "Cmd+R", false, -1},
    {1, "Aclock", "Lumo-Clock", "", false, -1},
    {1, "mnuDraw", "Lumo-Draw", "", false, -1},
    {1, "mnuC2", "Lumo-Statistics", "", false, -1},
    {1, "UntitledMenu1", "-", "", false, -1},
    {1, "mnuCat", "CAT", "", true, -1},
    {1, "mnuZOZEV", "ZOZEV", "", true, -1},
    {1, "EXtools", "", "", false, -1},
    {1, "mnuApple", "About...", "", false, -1},
};
// clang-format on

QString describe(int depth, const MenuItem& item)
{
    // The three-string arg() fills %2 to %4 in a single pass, so a "%" inside a caption is not
    // taken as a later placeholder.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(depth)
        .arg(item.Name, item.Text, item.KeyboardShortcut)
        .arg(item.AutoEnable)
        .arg(item.Index);
}

// Pre-order walk: each child's line comes before its descendants', which matches the table's
// display order.
void flatten(const MenuItem& item, int depth, QStringList& out)
{
    for (const auto& child : item.children()) {
        out << describe(depth, *child);
        flatten(*child, depth + 1, out);
    }
}

}  // namespace

// The one menu bar: its whole tree as built, the Font submenu's growth at start-up, and the
// enabling and routing that the application object takes part in.
class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { platform::setFontFamiliesForTesting({}); }
    void treeIsBuiltAsTabled();
    void itemKindsAndShortcuts();
    void lookupsOfMissingItemsRaise();
    void elementInstallingItselfJoinsItsArrayOrRaises();
    void fontSubmenuHoldsOneElementPerFont_data();
    void fontSubmenuHoldsOneElementPerFont();
    void enablingWithTheEditorInFront();
    void editorWindowsShowTheSharedBar();
};

void MenuTest::treeIsBuiltAsTabled()
{
    AppFixture fixture;
    QStringList expected;
    // Expected lines go through describe on probe items, so both sides are formatted identically.
    for (const Row& r : kTree) {
        MenuItem probe;
        probe.Name = QString::fromUtf8(r.name);
        probe.Text = QString::fromUtf8(r.caption);
        probe.KeyboardShortcut = QString::fromUtf8(r.shortcut);
        probe.AutoEnable = r.autoEnable;
        probe.Index = r.index;
        expected << describe(r.depth, probe);
    }
    QStringList actual;
    flatten(*fixture.app().menuBar(), 0, actual);
    QCOMPARE(actual, expected);
    // The application's menu bar and Menu::instance() are one object.
    QCOMPARE(fixture.app().menuBar(), &Menu::instance());

    // Nothing is checked or enabled until the menus are first brought up to date.
    const MenuItem& cut = fixture.app().menuBar()->item(QStringLiteral("EditCut"));
    QVERIFY(!cut.Enabled);
    QVERIFY(!cut.Checked);
}

void MenuTest::itemKindsAndShortcuts()
{
    AppFixture fixture;
    platform::MenuBar& bar = *fixture.app().menuBar();
    QCOMPARE(bar.item(QStringLiteral("FileQuit")).kind(), MenuItem::Kind::Quit);
    QCOMPARE(bar.item(QStringLiteral("mnuApple")).kind(), MenuItem::Kind::ApplicationMenu);
    QCOMPARE(bar.item(QStringLiteral("EditCut")).kind(), MenuItem::Kind::Plain);

    // Sixteen shortcuts, all distinct, each found by its letter.
    QString letters;
    for (const Row& r : kTree) {
        // Shortcuts read "Cmd+" plus a letter, so index 4 is the letter.
        if (*r.shortcut)
            letters += QLatin1Char(r.shortcut[4]);
    }
    QCOMPARE(letters, QStringLiteral("ZXCVAFNOSPQTBIUR"));
    for (QChar letter : letters) {
        MenuItem* item = bar.itemForShortcut(static_cast<char>(letter.unicode()));
        QVERIFY(item);
        QCOMPARE(item->KeyboardShortcut, QStringLiteral("Cmd+") + letter);
    }
    // A letter with no item gives null.
    QVERIFY(!bar.itemForShortcut('W'));
}

void MenuTest::lookupsOfMissingItemsRaise()
{
    AppFixture fixture;
    platform::MenuBar& bar = *fixture.app().menuBar();
    // find() returns null for a missing name, while item() throws NilObjectException. It also
    // throws for an index outside an array: Size runs 0..9, so 10 fails, and -1 fails too.
    QVERIFY(!bar.find(QStringLiteral("DoURL")));
    // True only when NilObjectException was thrown; any other exception escapes the lambda.
    auto raisesNilObject = [](const std::function<void()>& lookup) {
        try {
            lookup();
        } catch (const platform::NilObjectException&) {
            return true;
        }
        return false;
    };
    QVERIFY(raisesNilObject([&] { bar.item(QStringLiteral("DoURL")); }));
    QVERIFY(raisesNilObject([&] { bar.item(QStringLiteral("Size"), 10); }));
    QVERIFY(raisesNilObject([&] { bar.item(QStringLiteral("MyTextColor"), -1); }));
    QCOMPARE(bar.item(QStringLiteral("MyTextColor"), 5).Text, QStringLiteral("Pink"));
}

// An array element that installs itself as it is made, as the Font submenu's elements do.
class SelfInstalling : public MenuItem {
public:
    // Installs itself from its own constructor. InstallClone gives it the next index of the named
    // array and the array's parent: Size holds 0..9, so it becomes 10.
    explicit SelfInstalling(const QString& arrayName)
    {
        Name = arrayName;
        App::instance().menuBar()->InstallClone(this);
    }
};

void MenuTest::elementInstallingItselfJoinsItsArrayOrRaises()
{
    AppFixture fixture;
    platform::MenuBar& bar = *fixture.app().menuBar();
    auto* element = new SelfInstalling(QStringLiteral("Size"));
    QCOMPARE(element->Index, 10);
    QCOMPARE(&bar.item(QStringLiteral("Size"), 10), element);
    QCOMPARE(element->parent(), bar.item(QStringLiteral("Size"), 9).parent());

    // The failed new frees the element; the bar must not free it as well.
    try {
        // Construction throws from inside new, and the failed new-expression then releases the
        // memory.
        new SelfInstalling(QStringLiteral("NoSuchArray"));
        QFAIL("an element without its array must raise");
    } catch (const platform::NilObjectException& e) {
        // The message names the array that was not found.
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("NoSuchArray")));
    }
}

void MenuTest::fontSubmenuHoldsOneElementPerFont_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::newRow("one font") << QStringList{"IPAGothic"};
    QTest::newRow("three fonts") << QStringList{"IPAGothic", "IPAMincho", "DejaVu Sans"};
    // An empty list leaves the installed fonts in use; at least one is required.
    QTest::newRow("installed fonts") << QStringList{};
}

void MenuTest::fontSubmenuHoldsOneElementPerFont()
{
    QFETCH(QStringList, fonts);
    platform::setFontFamiliesForTesting(fonts);
    // The Open event is the point at start-up where the Font submenu is grown to hold one element
    // per font.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const int count = platform::FontCount();
    QVERIFY(count >= 1);
    const MenuItem& submenu = fixture.app().menuBar()->item(QStringLiteral("UntitledMenu5"));
    QCOMPARE(int(submenu.children().size()), count);
    for (int i = 0; i < count; ++i) {
        const MenuItem& element = *submenu.children().at(i);
        QCOMPARE(element.Name, QStringLiteral("FontFontname"));
        QCOMPARE(element.Index, i);
        // Each element's caption is the font at the same index.
        QCOMPARE(element.Text, platform::Font(i));
        QVERIFY(!element.AutoEnable);
        QCOMPARE(&fixture.app().menuBar()->item(QStringLiteral("FontFontname"), i), &element);
    }

    // Choosing the k-th element hands index k - 1 to the handler registered under the array's name.
    QList<int> received;
    // Registered under the array's name; the handler receives the chosen element's index.
    TextWindow::instance().addMenuHandler(QStringLiteral("FontFontname"), platform::MenuHandler([&](int index) {
                                              received << index;
                                              return false;
                                          }));
    TextWindow::instance().Show();
    fixture.app().chooseMenuItem(fixture.app().menuBar()->item(QStringLiteral("FontFontname"), count - 1));
    QCOMPARE(received, QList<int>{count - 1});
}

void MenuTest::enablingWithTheEditorInFront()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow::instance().Show();
    // Applies the enabling rules with the editor in front. Expower is enabled even though its
    // table row is not AutoEnable. EditUndo stays off, and so does EXtools, whose caption is
    // empty.
    fixture.app().updateMenus();
    const platform::MenuBar& bar = *fixture.app().menuBar();
    for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditSelectAll", "mnuLeft", "mnuCenter", "mnuRight",
                             "mnuBrowser", "mnuCalc", "mnuCat", "mnuZOZEV", "FileQuit", "Expower"})
        QVERIFY2(bar.item(QString::fromUtf8(name)).Enabled, name);
    QVERIFY(!bar.item(QStringLiteral("EditUndo")).Enabled);
    QVERIFY(!bar.item(QStringLiteral("EXtools")).Enabled);
    QCOMPARE(bar.item(QStringLiteral("EXtools")).Text, QString());
}

void MenuTest::editorWindowsShowTheSharedBar()
{
    AppFixture fixture;
    // Searches the editor frame's descendants for the bar's view; its actions are the four
    // top-level titles in table order.
    auto* view = TextWindow::instance().frameWidget()->findChild<platform::MenuBarView*>();
    QVERIFY(view);
    QStringList titles;
    for (QAction* action : view->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{"Edit", "File", "Format", "EX-functions"}));
}

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
