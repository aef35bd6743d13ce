// The editor's documents: File New, File Open, saving, and the open-document request.
#include "editor/TextWindow.h"

#include "editor/DocumentReading.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "shell/App.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

void TextWindow::placeAsNewWindow()
{
    if (App::instance().Msize) {
        setTop(45);
        setWidth(545);
        setHeight(549);
    } else {
        setTop(45);
        setLeft(6);
        setWidth(450);
        setHeight(430);
    }
}

bool TextWindow::_FileNew_Action()
{
    platform::createWindow<TextWindow>()->placeAsNewWindow();
    return false;
}

void TextWindow::reportUnreadable(const QString& fileName, const QString& reason)
{
    platform::MsgBox(QStringLiteral("「%1」を開けませんでした。\n%2").arg(fileName, reason));
}

TextWindow* TextWindow::openInNewWindow(const platform::FolderItem& file)
{
    if (DocumentReading::readsInBackground(file.path())) {
        auto* window = platform::createWindow<TextWindow>();
        window->Document = file;
        window->setTitle(file.name());
        window->readInBackground(file);
        return window;
    }
    const auto refuse = [&file](const QString& reason) { reportUnreadable(file.name(), reason); };
    DocumentFile::ReadResult read = DocumentFile::read(file.path());
    if (!read.document) {
        refuse(read.error);
        return nullptr;
    }
    auto* window = platform::createWindow<TextWindow>();
    try {
        window->Document = file;
        window->setTitle(file.name());
        window->documentFormat = read.document->format;
        // Loading is not editing: the text is as the file holds it, and the undo copy stays the one
        // the window's Open took.
        const platform::TextSnapshot undoCopy = window->pretext;
        window->TextField->setText(read.document->text, read.document->lineBreaks);
        window->TextHasChanged = false;
        window->pretext = undoCopy;
    } catch (const std::exception& e) {
        // The commands' catch-all would drop this without a word and leave a window without its text.
        window->Close();
        refuse(QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
    return window;
}

void TextWindow::readInBackground(const platform::FolderItem& file)
{
    TextField->startLoading(QStringLiteral("「%1」を読み込んでいます…").arg(file.name()));
    m_undoCopyBeforeLoading = pretext;
    m_reading = new DocumentReading(
        file.path(), [this](DocumentFile::ReadResult read) { documentRead(std::move(read)); }, this);
}

void TextWindow::documentRead(DocumentFile::ReadResult read)
{
    m_reading->deleteLater();
    m_reading = nullptr;
    if (isClosed())
        return;
    if (!read.document) {
        withdraw(read.error);
        return;
    }
    try {
        documentFormat = read.document->format;
        TextField->loadText(read.document->text, read.document->lineBreaks);
    } catch (const std::exception& e) {
        withdraw(QString::fromLocal8Bit(e.what()));
    }
}

void TextWindow::TextField_Loaded(const QString& failure)
{
    if (isClosed())
        return;
    if (!failure.isEmpty()) {
        withdraw(failure);
        return;
    }
    // Loading is not editing: the text is as the file holds it, and the undo copy the one taken
    // before (keys pressed meanwhile changed nothing).
    TextHasChanged = false;
    pretext = std::exchange(m_undoCopyBeforeLoading, {});
}

void TextWindow::withdraw(const QString& reason)
{
    const QString fileName = Document ? Document->name() : Title();
    m_withdrawn = true;
    Close();
    reportUnreadable(fileName, reason);
}

bool TextWindow::isLoading() const
{
    return m_reading || TextField->isLoading();
}

void TextWindow::waitUntilLoaded()
{
    const QPointer<TextWindow> window(this);
    while (window && !window->isClosed() && window->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TextWindow::_FileOpen_Action()
{
    platform::silently([this] {
        const auto file = platform::GetOpenFolderItem(QString());
        if (!file)
            return;
        TextWindow* window = openInNewWindow(*file);
        if (!window)
            return;
        window->placeAsNewWindow();
        takeUndoCopy();
    });
    return false;
}

void TextWindow::openDocument(const platform::FolderItem* item)
{
    if (!item)
        return;
    platform::silently([item] { openInNewWindow(*item); });
}

bool TextWindow::_FileSave_Action()
{
    SaveFile(Title(), false);
    return false;
}

bool TextWindow::_FileSaveAs_Action()
{
    SaveFile(Title(), true);
    return false;
}

bool TextWindow::SaveFile(const QString& name, bool saveAs)
{
    bool written = false;
    platform::silently([&] {
        platform::FolderItem target;
        const bool askForFile = !Document || saveAs;
        if (askForFile) {
            const auto chosen = platform::GetSaveFolderItem(QStringLiteral("text"), name);
            if (!chosen)
                return;
            target = *chosen;
        } else {
            target = *Document;
        }
        const EncodedDocument encoded = DocumentFile::encodeForSaving(TextField->Text(), TextField->BreakMarks(),
                                                                      documentFormat);
        // Asked before anything is written: the old file stays as it is unless the user agrees, and
        // Return keeps it, as the document may have been read in the wrong encoding.
        if (encoded.fellBackToUtf8
            && !platform::Confirm(QStringLiteral("「%1」には %2 で書けない文字があります。UTF-8 で保存しますか？")
                                      .arg(target.name(), documentFormat.encodingName()),
                                  QStringLiteral("UTF-8 で保存"), platform::DefaultButton::Cancel)) {
            return;
        }
        const QString error = DocumentFile::write(target.path(), encoded.bytes);
        if (!error.isEmpty()) {
            // The window keeps its file, its title and its changed state: nothing was saved.
            platform::MsgBox(QStringLiteral("「%1」を保存できませんでした。\n%2").arg(target.name(), error));
            return;
        }
        documentFormat = encoded.format;
        if (askForFile) {
            setTitle(target.name());
            Document = target;
        }
        TextHasChanged = false;
        written = true;
    });
    return written;
}
