#pragma once

#include <QHash>
#include <QMenuBar>
#include <QString>

#include <memory>
#include <vector>

class QMenu;

namespace platform {

// One item of the menu tree: a menu of the bar, a submenu, a command or a separator (caption "-").
class MenuItem {
public:
    enum class Kind { Plain, Quit, ApplicationMenu };

    explicit MenuItem(Kind kind = Kind::Plain);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name;
    QString Text;
    int Index = -1;  // position within an item array; -1 outside arrays
    QString KeyboardShortcut;  // "Cmd+X" or empty
    bool AutoEnable = false;
    bool Enabled = false;
    bool Checked = false;

    Kind kind() const { return m_kind; }
    bool isSeparator() const { return Text == QLatin1String("-"); }
    bool hasChildren() const { return !m_children.empty(); }
    const std::vector<std::unique_ptr<MenuItem>>& children() const { return m_children; }
    MenuItem* parent() const { return m_parent; }

    // Adds the item as the last child and takes it over.
    void Append(MenuItem* item);
    // The first direct child with that name, or null.
    MenuItem* Child(const QString& name) const;
    // The shortcut letter ('X' for "Cmd+X"), or 0.
    char shortcutLetter() const;

private:
    friend class MenuBar;
    Kind m_kind;
    MenuItem* m_parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> m_children;
};

// The root of the one menu tree that every window shares.
class MenuBar : public MenuItem {
public:
    MenuBar();

    // First item with that name anywhere in the tree, or null.
    MenuItem* find(const QString& name) const;
    // The element of an item array by its index, or null.
    MenuItem* find(const QString& name, int index) const;
    // As find, but a missing item raises the nil-object error.
    MenuItem& item(const QString& name) const;
    MenuItem& item(const QString& name, int index) const;

    // Installs a newly made array element as the array's next one: after its last element, in the
    // same submenu, with the next index, and takes it over. Without such an array it raises the
    // nil-object error and leaves the element to its maker.
    void InstallClone(MenuItem* element);

    // The item whose shortcut is Cmd + letter, or null.
    MenuItem* itemForShortcut(char letter) const;

    // Whether the item can be chosen: its own state, or for a menu, any enabled item inside it.
    static bool isAvailable(const MenuItem& item);

    // Called by MenuItem::Append so that lookups stay fast.
    void indexItem(MenuItem* item);

private:
    QHash<QString, std::vector<MenuItem*>> m_byName;
};

// A view of the shared bar shown in one window. Its menus are rebuilt from the tree each time one
// opens, after the platform has brought the enabled states up to date, so every window shows the
// same captions, check marks and enabled states.
class MenuBarView : public QMenuBar {
    Q_OBJECT
public:
    MenuBarView(MenuBar* model, QWidget* parent);

private:
    void fill(QMenu* menu, const MenuItem& item);
    MenuBar* m_model;
};

}  // namespace platform
