#pragma once

#include "platform/Color.h"
#include "platform/FolderItem.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {

class PrinterGraphics;
class PrinterSetup;
class Window;

// Which button of a question Return presses. A question before a change that cannot be taken back
// leaves Return to the button that changes nothing.
enum class DefaultButton { Accept, Cancel };

// The name filters of Qt's file dialog for file-type names (see FileTypeRegistry::filter), joined by
// ";;"; any file where the types allow it.
QString dialogNameFilter(const QString& fileTypes);

// Every dialog the program raises goes through one service, so that tests can answer dialogs
// without a modal loop. The program itself only ever uses the Qt implementation.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void messageBox(const QString& text) = 0;
    // A question with two buttons, acceptButton and "キャンセル", the one Return presses given: true
    // when the user chose acceptButton.
    virtual bool confirm(const QString& text, const QString& acceptButton, DefaultButton defaultButton) = 0;
    virtual void beep() = 0;
    // Open and save dialogs filtered by file-type names (see FileTypeRegistry::filter).
    virtual std::optional<QString> openFile(const QString& fileTypes) = 0;
    virtual std::optional<QString> saveFile(const QString& fileTypes, const QString& defaultName) = 0;
    // Writes the chosen colour into `color` and returns true, or leaves it and returns false.
    virtual bool selectColor(Color& color, const QString& prompt) = 0;
    // Runs a window modally until it hides or closes.
    virtual void runModal(Window& window) = 0;
    // The page setup dialog on the setup: true when the user confirms it, the setup then holding the choice.
    virtual bool pageSetup(PrinterSetup& setup) = 0;
    // The printer dialog, starting from the setup when one is given and offering a range within the
    // job's pageCount pages: the started print job, or null when the user cancels.
    virtual std::unique_ptr<PrinterGraphics> openPrinter(const PrinterSetup* setup, int pageCount) = 0;
};

// The service in use. Tests install their own; nothing else does.
DialogService& dialogs();
void setDialogService(DialogService* service);  // nullptr restores the Qt implementation

// The helpers that window code calls.
void MsgBox(const QString& text);
bool Confirm(const QString& text, const QString& acceptButton, DefaultButton defaultButton);
void Beep();
std::optional<FolderItem> GetOpenFolderItem(const QString& fileTypes);
std::optional<FolderItem> GetSaveFolderItem(const QString& fileTypes, const QString& defaultName);
bool SelectColor(Color& color, const QString& prompt);

}  // namespace platform
