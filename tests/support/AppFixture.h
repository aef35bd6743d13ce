#pragma once

#include "tests/support/ScriptedDialogs.h"

#include <QTemporaryDir>

#include <memory>

class App;

// A fresh application for one test case: the start-up routine (file types, the application object
// with its menu bar and handlers, the default editor window), optionally the Open event, dialogs
// answered by a script, the settings in a temporary folder, a fixed random seed.
class AppFixture {
public:
    enum class Start { RoutineOnly, WithOpenEvent };

    explicit AppFixture(Start start = Start::RoutineOnly);
    ~AppFixture();

    App& app() const;
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    QString folder() const { return m_folder.path(); }

    // Chooses a menu item as the user would: the menus are brought up to date first, and an item
    // that is not enabled does nothing. Returns whether it was enabled.
    static bool choose(const QString& itemName, int index = -1);

    // Runs the deletions that closing windows left for the event loop.
    static void flushDeletes();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};
