#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Answers the program's dialogs from queues that a test fills, and records what the program showed.
// A dialog asked for with an empty queue is answered as if the user cancelled it.
class ScriptedDialogs : public platform::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<platform::Color>> colorAnswers;
    // Each modal window run is answered by the next function (typically pressing a button);
    // with none queued the window is hidden, as a cancel would.
    std::deque<std::function<void(platform::Window&)>> modalAnswers;

    QStringList messages;
    int beeps = 0;
    QStringList openFilters;
    QStringList saveFilters;
    QStringList saveDefaultNames;
    QStringList colorPrompts;
    int modalRuns = 0;

    void messageBox(const QString& text) override;
    void beep() override;
    std::optional<QString> openFile(const QString& fileTypes) override;
    std::optional<QString> saveFile(const QString& fileTypes, const QString& defaultName) override;
    bool selectColor(platform::Color& color, const QString& prompt) override;
    void runModal(platform::Window& window) override;
};
