/*
 * Keeps a tree of menu items and shows it as Qt menus. Each item owns its children through
 * unique_ptr. A MenuBar root keeps a name index, which Append fills in as items join the tree
 * under it, and serves the lookups by name, by array index and by shortcut letter. MenuBarView
 * makes one Qt menu for each top-level child and rebuilds it from the tree each time it opens,
 * after the application has updated the items. Chosen actions are passed back to the application.
 */
#include "platform/Menu.h"

#include "platform/Application.h"
#include "platform/Errors.h"

#include <QAction>
#include <QMenu>

namespace platform {

MenuItem::MenuItem(Kind kind)
    : m_kind(kind)
{
}

MenuItem::~MenuItem() = default;

namespace {
// Climbs to the root and returns it only if that root is a MenuBar. For a subtree not yet attached
// to a bar it returns null, so indexing waits until that subtree is appended under the bar.
MenuBar* barOf(MenuItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return dynamic_cast<MenuBar*>(item);
}
}  // namespace

void MenuItem::Append(MenuItem* item)
{
    item->m_parent = this;
    m_children.emplace_back(item);
    // The pending stack walks the whole appended subtree. Items appended to it while it was
    // detached get indexed here, once it joins the bar.
    if (MenuBar* bar = barOf(this)) {
        // Index the item and everything built under it before it was appended.
        std::vector<MenuItem*> pending{item};
        while (!pending.empty()) {
            MenuItem* next = pending.back();
            pending.pop_back();
            bar->indexItem(next);
            for (const auto& c : next->m_children)
                pending.push_back(c.get());
        }
    }
}

MenuItem* MenuItem::Child(const QString& name) const
{
    for (const auto& c : m_children) {
        if (c->Name == name)
            return c.get();
    }
    return nullptr;
}

// "Cmd+x" has length 5, which is the prefix plus 1, and gives 'X'. "Cmd+F1" is too long and
// "Cmd+1" is not a letter, so both give 0.
char MenuItem::shortcutLetter() const
{
    static const QString prefix = QStringLiteral("Cmd+");
    if (!KeyboardShortcut.startsWith(prefix) || KeyboardShortcut.size() != prefix.size() + 1)
        return 0;
    const QChar letter = KeyboardShortcut.at(prefix.size()).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
        return 0;
    return static_cast<char>(letter.unicode());
}

MenuBar::MenuBar() = default;

void MenuBar::indexItem(MenuItem* item)
{
    m_byName[item->Name].push_back(item);
}

MenuItem* MenuBar::find(const QString& name) const
{
    const auto it = m_byName.constFind(name);
    // Returns the earliest indexed item of that name. For a subtree appended at once, that is the
    // stack's order, not necessarily menu order.
    if (it == m_byName.constEnd() || it->empty())
        return nullptr;
    return it->front();
}

MenuItem* MenuBar::find(const QString& name, int index) const
{
    const auto it = m_byName.constFind(name);
    if (it == m_byName.constEnd())
        return nullptr;
    for (MenuItem* item : *it) {
        if (item->Index == index)
            return item;
    }
    return nullptr;
}

MenuItem& MenuBar::item(const QString& name) const
{
    return deref(find(name), "menu item not found");
}

MenuItem& MenuBar::item(const QString& name, int index) const
{
    return deref(find(name, index), "menu item not found");
}

// Picks the item of that name with the highest non-negative Index. For elements 0, 1 and 2, the
// new one gets 3 and becomes the last child of element 2's parent. Items with Index -1 never count
// as array elements.
void MenuBar::InstallClone(MenuItem* element)
{
    const auto it = m_byName.constFind(element->Name);
    MenuItem* last = nullptr;
    if (it != m_byName.constEnd()) {
        for (MenuItem* item : *it) {
            if (item->Index >= 0 && (!last || item->Index > last->Index))
                last = item;
        }
    }
    // The element stays its maker's: a constructor that installs itself and throws is freed by the
    // failed new, so deleting it here would free it twice.
    if (!last || !last->parent())
        throw NilObjectException(QStringLiteral("no item array named %1").arg(element->Name));
    element->Index = last->Index + 1;
    last->parent()->Append(element);
}

MenuItem* MenuBar::itemForShortcut(char letter) const
{
    // Depth-first, with children pushed in reverse so that they pop in menu order. The first match
    // in menu order wins, and the bar itself is skipped.
    std::vector<const MenuItem*> pending{this};
    while (!pending.empty()) {
        const MenuItem* next = pending.back();
        pending.pop_back();
        if (next != this && next->shortcutLetter() == letter)
            return const_cast<MenuItem*>(next);
        for (auto it = next->children().rbegin(); it != next->children().rend(); ++it)
            pending.push_back(it->get());
    }
    return nullptr;
}

// Separators are never available, and a leaf is available only when enabled. A menu that is not
// enabled is still available when any item inside it is, checked recursively.
bool MenuBar::isAvailable(const MenuItem& item)
{
    if (item.isSeparator())
        return false;
    if (!item.hasChildren())
        return item.Enabled;
    if (item.Enabled)
        return true;
    for (const auto& c : item.children()) {
        if (isAvailable(*c))
            return true;
    }
    return false;
}

MenuBarView::MenuBarView(MenuBar* model, QWidget* parent)
    : QMenuBar(parent)
    , m_model(model)
{
    setNativeMenuBar(false);
    for (const auto& top : model->children()) {
        QMenu* menu = addMenu(top->Text);
        const MenuItem* topItem = top.get();
        // Runs on every opening, so captions, checks and enabled states reflect the application's
        // latest update.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, topItem] {
            if (Application* app = Application::instance())
                app->updateMenus();
            fill(menu, *topItem);
        });
    }
}

namespace {
QString captionFor(const MenuItem& item)
{
    QString caption = item.Text;
    // "Cut & Paste" becomes "Cut && Paste", so Qt shows the ampersand instead of taking it as a
    // mnemonic. The text after the tab is shown as the shortcut column.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));  // captions are plain text
    if (const char letter = item.shortcutLetter())
        caption += QStringLiteral("\tCtrl+") + QLatin1Char(letter);
    return caption;
}
}  // namespace

void MenuBarView::fill(QMenu* menu, const MenuItem& item)
{
    menu->clear();
    // clear() leaves the submenus of the last filling behind as children of the menu.
    for (QMenu* old : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    for (const auto& child : item.children()) {
        if (child->isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (child->hasChildren()) {
            QMenu* sub = menu->addMenu(captionFor(*child));
            sub->setEnabled(MenuBar::isAvailable(*child));
            // Submenus are filled at once, recursively, rather than when they open.
            fill(sub, *child);
            continue;
        }
        // The shortcut is shown in the caption but not registered with Qt: the platform acts on
        // shortcuts itself, once per key press, whichever window shows this view.
        QAction* action = menu->addAction(captionFor(*child));
        action->setEnabled(child->Enabled);
        // Only checked items are made checkable. An unchecked item stays a plain action with no
        // check box.
        if (child->Checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        MenuItem* target = child.get();
        connect(action, &QAction::triggered, this, [target] {
            if (Application* app = Application::instance())
                app->chooseMenuItem(*target);
        });
    }
}

}  // namespace platform
