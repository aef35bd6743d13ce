/*
 * Answers the platform's dialogs by installing itself as the dialog service for its own lifetime.
 * Each call first records what the program showed, then takes the front of the matching answer
 * queue, so answers are used in the order they were queued. An empty queue gives each dialog's
 * cancel result: false, nullopt, a hidden window or no printer.
 */
#include "tests/support/ScriptedDialogs.h"

#include "platform/Printing.h"
#include "platform/Window.h"

ScriptedDialogs::ScriptedDialogs()
{
    platform::setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::setDialogService(nullptr);
}

void ScriptedDialogs::messageBox(const QString& text)
{
    messages << text;
}

namespace {
// The next queued answer; none queued answers as a cancel would.
std::optional<QString> takeAnswer(std::deque<std::optional<QString>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::optional<QString> answer;
    // Swapping moves the answer out of the front before pop_front destroys it. A queued nullopt
    // comes back as nullopt, the same as a cancel.
    answer.swap(queue.front());
    queue.pop_front();
    return answer;
}
}  // namespace

bool ScriptedDialogs::confirm(const QString& text, const QString& acceptButton, platform::DefaultButton defaultButton)
{
    questions << text;
    questionDefaults.push_back(defaultButton);
    // The question and its default button are recorded even when nothing is queued, so a test sees
    // every question that was asked.
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::beep()
{
    ++beeps;
}

std::optional<QString> ScriptedDialogs::openFile(const QString& fileTypes)
{
    openFilters << fileTypes;
    return takeAnswer(openAnswers);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& fileTypes, const QString& defaultName)
{
    saveFilters << fileTypes;
    saveDefaultNames << defaultName;
    return takeAnswer(saveAnswers);
}

bool ScriptedDialogs::selectColor(platform::Color& color, const QString& prompt)
{
    colorPrompts << prompt;
    // A queued nullopt is used up as a cancel and leaves the color unchanged; an empty queue
    // cancels without popping anything.
    if (colorAnswers.empty() || !colorAnswers.front()) {
        if (!colorAnswers.empty())
            colorAnswers.pop_front();
        return false;
    }
    color = *colorAnswers.front();
    colorAnswers.pop_front();
    return true;
}

void ScriptedDialogs::runModal(platform::Window& window)
{
    ++modalRuns;
    // The window is shown before the answer runs, so the answer acts on a visible window. With
    // nothing queued it is hidden again at once.
    window.Show();
    if (modalAnswers.empty()) {
        window.Hide();
        return;
    }
    auto answer = modalAnswers.front();
    modalAnswers.pop_front();
    // The answer is popped before it runs, so an answer that opens another modal window hands that
    // window the next queued answer.
    answer(window);
}

bool ScriptedDialogs::pageSetup(platform::PrinterSetup& setup)
{
    // The setup string is recorded before the answer can change the setup.
    pageSetupStarts << setup.SetupString();
    if (pageSetupAnswers.empty())
        return false;
    auto answer = pageSetupAnswers.front();
    pageSetupAnswers.pop_front();
    return answer(setup);
}

std::unique_ptr<platform::PrinterGraphics> ScriptedDialogs::openPrinter(const platform::PrinterSetup* setup,
                                                                       int pageCount)
{
    // A null setup is recorded as nullopt, so printerSetups keeps one entry per printer dialog.
    printerSetups.push_back(setup ? std::optional<QString>(setup->SetupString()) : std::nullopt);
    printerPageCounts.push_back(pageCount);
    if (printerAnswers.empty())
        return nullptr;
    const auto answer = printerAnswers.front();
    printerAnswers.pop_front();
    if (!answer)
        return nullptr;
    // The PDF is written by the platform's own printer graphics, limited to the answer's page
    // ranges when it has any.
    return platform::PrinterGraphics::toPdfFile(answer->pdfPath, setup, answer->pages);
}
