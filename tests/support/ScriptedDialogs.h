#pragma once

#include "platform/Dialogs.h"

#include <QPageRanges>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Answers the program's dialogs from queues that a test fills, and records what the program showed.
// A dialog asked for with an empty queue is answered as if the user cancelled it.
class ScriptedDialogs : public platform::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<platform::Color>> colorAnswers;
    // Each question is answered by the next value (true: its accepting button); none queued cancels.
    std::deque<bool> confirmAnswers;
    // Each modal window run is answered by the next function (typically pressing a button);
    // with none queued the window is hidden, as a cancel would.
    std::deque<std::function<void(platform::Window&)>> modalAnswers;
    // Each page setup dialog is answered by the next function, which may change the setup and returns
    // whether the user confirmed it; with none queued the dialog is cancelled.
    std::deque<std::function<bool(platform::PrinterSetup&)>> pageSetupAnswers;
    // A printer dialog's answer: print to this PDF file, the chosen pages only when some are given.
    // Made from a bare path without being named, so that a test queues a file name as it is.
    struct PrinterAnswer {
        PrinterAnswer(QString path, QPageRanges chosen = {}) : pdfPath(std::move(path)), pages(std::move(chosen)) {}
        QString pdfPath;
        QPageRanges pages;
    };
    // Each printer dialog prints as the next answer says, as a user choosing to print to a file would;
    // with none queued, or nullopt, it is cancelled.
    std::deque<std::optional<PrinterAnswer>> printerAnswers;

    QStringList messages;
    QStringList questions;
    std::vector<platform::DefaultButton> questionDefaults;  // the button Return would press in each
    int beeps = 0;
    QStringList openFilters;
    QStringList saveFilters;
    QStringList saveDefaultNames;
    QStringList colorPrompts;
    int modalRuns = 0;
    QStringList pageSetupStarts;  // the setup string each page setup dialog started from
    std::vector<std::optional<QString>> printerSetups;  // the setup string given to each printer dialog, if any
    std::vector<int> printerPageCounts;  // the pages each printer dialog offered to choose from

    void messageBox(const QString& text) override;
    bool confirm(const QString& text, const QString& acceptButton, platform::DefaultButton defaultButton) override;
    void beep() override;
    std::optional<QString> openFile(const QString& fileTypes) override;
    std::optional<QString> saveFile(const QString& fileTypes, const QString& defaultName) override;
    bool selectColor(platform::Color& color, const QString& prompt) override;
    void runModal(platform::Window& window) override;
    bool pageSetup(platform::PrinterSetup& setup) override;
    std::unique_ptr<platform::PrinterGraphics> openPrinter(const platform::PrinterSetup* setup, int pageCount) override;
};
