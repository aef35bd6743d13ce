/*
 * Routes the platform's dialog calls through one DialogService. dialogs() first shows windows held
 * back at start-up, then returns the service set with setDialogService, or else a Qt-backed one
 * built on first use. MsgBox, Confirm, Beep, the file choosers and SelectColor each forward to it;
 * a cancelled file chooser yields no value, and a chosen path becomes a FolderItem. The Qt service
 * parents each dialog on the active window and keeps user text plain. runModal runs a local event
 * loop until the window hides, closes or is destroyed.
 */
#include "platform/Dialogs.h"

#include "platform/FileTypes.h"
#include "platform/Printing.h"
#include "platform/Window.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

// Builds a Qt name-filter string from the registry's filter: its entries joined with ";;", plus an
// all-files entry when the filter allows any file or has no entries of its own.
QString dialogNameFilter(const QString& fileTypes)
{
    const FileFilter filter = FileTypeRegistry::instance().filter(fileTypes);
    QStringList filters = filter.dialogNameFilters;
    if (filter.anyFile || filters.isEmpty())
        filters << QFileDialog::tr("All Files (*)");  // Qt's own words, in the user's language
    // Runs after the all-files entry is added, so a registry that already lists the same text
    // yields it only once.
    filters.removeDuplicates();
    return filters.join(QStringLiteral(";;"));
}

namespace {

class QtDialogService : public DialogService {
public:
    void messageBox(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);  // user text is never markup
        box.exec();
    }

    bool confirm(const QString& text, const QString& acceptButton, DefaultButton defaultButton) override
    {
        QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        QPushButton* accept = box.addButton(acceptButton, QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        // The caller picks which button Return presses; Escape always maps to cancel.
        box.setDefaultButton(defaultButton == DefaultButton::Accept ? accept : cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Any way of closing other than the accept button, Escape included, gives false.
        return box.clickedButton() == accept;
    }

    void beep() override { QApplication::beep(); }

    std::optional<QString> openFile(const QString& fileTypes) override
    {
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                          dialogNameFilter(fileTypes));
        // An empty path means the dialog was cancelled; it becomes no value.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    std::optional<QString> saveFile(const QString& fileTypes, const QString& defaultName) override
    {
        const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), defaultName,
                                                          dialogNameFilter(fileTypes));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    bool selectColor(Color& color, const QString& prompt) override
    {
        const QColor chosen = QColorDialog::getColor(color.toQColor(), QApplication::activeWindow(), prompt);
        // An invalid colour means the dialog was cancelled; color is then left unchanged.
        if (!chosen.isValid())
            return false;
        color = Color::fromQColor(chosen);
        return true;
    }

    void runModal(Window& window) override
    {
        // Either may be deleted while the loop runs: a closed window goes at a later pass.
        const QPointer<Window> guard(&window);
        const QPointer<QWidget> frame(window.frameWidget());
        // Application modal while the loop runs, so other windows take no input.
        frame->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        QObject::connect(&window, &Window::hidden, &loop, &QEventLoop::quit);
        QObject::connect(&window, &Window::closed, &loop, &QEventLoop::quit);
        QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
        window.Show();
        // If Show leaves the window hidden, the loop is skipped, since none of the signals above
        // would end it.
        if (window.isVisible())
            loop.exec(QEventLoop::DialogExec);
        // Modality is reset only while both objects still exist and the window is open.
        if (guard && frame && !guard->isClosed())
            frame->setWindowModality(Qt::NonModal);
    }

    bool pageSetup(PrinterSetup& setup) override { return runQtPageSetupDialog(setup); }

    std::unique_ptr<PrinterGraphics> openPrinter(const PrinterSetup* setup, int pageCount) override
    {
        return runQtPrinterDialog(setup, pageCount);
    }
};

QtDialogService& qtService()
{
    // Built on first use and kept for the rest of the program.
    static QtDialogService service;
    return service;
}

DialogService* g_service = nullptr;

}  // namespace

DialogService& dialogs()
{
    // A dialog asked for while the program starts runs over the windows shown so far, on the screen.
    showHeldWindows();
    return g_service ? *g_service : qtService();
}

void setDialogService(DialogService* service)
{
    // Null brings back the Qt service; the pointer is stored as is and nothing here deletes it.
    g_service = service;
}

void MsgBox(const QString& text)
{
    dialogs().messageBox(text);
}

bool Confirm(const QString& text, const QString& acceptButton, DefaultButton defaultButton)
{
    return dialogs().confirm(text, acceptButton, defaultButton);
}

void Beep()
{
    dialogs().beep();
}

std::optional<FolderItem> GetOpenFolderItem(const QString& fileTypes)
{
    const auto path = dialogs().openFile(fileTypes);
    if (!path)
        return std::nullopt;
    return FolderItem(*path);
}

std::optional<FolderItem> GetSaveFolderItem(const QString& fileTypes, const QString& defaultName)
{
    const auto path = dialogs().saveFile(fileTypes, defaultName);
    if (!path)
        return std::nullopt;
    return FolderItem(*path);
}

bool SelectColor(Color& color, const QString& prompt)
{
    return dialogs().selectColor(color, prompt);
}

}  // namespace platform
