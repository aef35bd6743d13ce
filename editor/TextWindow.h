#pragma once

#include "editor/DocumentFile.h"
#include "platform/Controls.h"
#include "platform/FolderItem.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

#include <QPointer>

#include <optional>

class DocumentReading;

namespace platform {
class MenuItem;
}

// The editor window: one plain-text document, styled on screen, and the message line below it. The
// default editor window is the implicit instance; File New, File Open and the open-document request
// make further ones.
class TextWindow : public platform::Window, public platform::ImplicitInstance<TextWindow> {
    Q_OBJECT
public:
    TextWindow();

    // The file the text was read from or last saved to.
    std::optional<platform::FolderItem> Document;
    bool TextHasChanged = false;
    QString PageSetup;
    // The one-level undo copy of the whole plain text. A snapshot of the text area: taking it at
    // every key costs nothing, however large the text.
    platform::TextSnapshot pretext;
    // How the document's bytes stand for its text; a save writes it back the same way.
    DocumentFormat documentFormat;

    platform::TextArea* TextField = nullptr;
    platform::TextField* MessageField = nullptr;
    // Writes the default editor window's message line, the one other windows talk on. It is reached
    // through the accessor, so a closed default window opens again to show the text.
    static void writeMessageLine(const QString& text);

    void TextField_DropObject(platform::DragItem& item, int action);
    void TextField_Open();
    void TextField_MouseEnter();
    void TextField_TextChange();
    void TextField_SelChange();
    bool TextField_KeyDown(const QString& key);
    void TextField_Loaded(const QString& failure);

    void AddMenuHandlers();
    void Event_Resizing() override;
    void Event_Open() override;
    void Event_Resized() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;

    // The command table, in the order it is registered.
    bool _EditSelectAll_Action();
    bool _FileNew_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileOpen_Action();
    bool _StyleBold_Action();
    bool _StyleItalic_Action();
    bool _StyleUnderline_Action();
    bool _Size_Action(int index);
    bool _FontFontname_Action(int index);
    bool _EditFind_Action();
    bool _mnuApple_Action();
    bool _Aclock_Action();
    bool _FilePageSetUp_Action();
    bool _FilePrint_Action();
    bool _OpenGRF_Action();
    bool _CanFull_Action();
    bool _CanDefolt_Action();
    bool _CanOriginal_Action();
    bool _mnuC2_Action();
    bool _mnuQT_Action();
    bool _mnuDraw_Action();
    bool _MyTextColor_Action(int index);
    bool _UpperSize_Action();
    bool _LowerSize_Action();
    bool _ColorPicker_Action();
    bool _EditUndo_Action();
    bool _EditPaste_Action();
    bool _EditCut_Action();
    bool _mnuZOZEV_Action();
    bool _mnuBrowser_Action();
    bool _mnuCalc_Action();
    bool _mnuCat_Action();
    bool _mnuCenter_Action();
    bool _mnuLeft_Action();
    bool _mnuRight_Action();
    bool _mnuZOZEV2_Action();
    bool _EditCopy_Action();
    bool _StyleStyled_Action();

    // Selects the first occurrence of find in the whole text, counted in bytes from its start, and
    // replaces it by replacement while the find dialog's replace button is enabled; beeps and says so
    // when there is none.
    void Find(const QString& find, const QString& replacement);
    // Checks the "Size" item that names the size (none when no item does).
    void SetSizeMenu(int size);
    // Writes the text to Document, asking for a file first when there is none or saveAs is set.
    // Returns whether the text was written.
    bool SaveFile(const QString& name, bool saveAs);

    // The application's open-document request: a window with the file's text.
    static void openDocument(const platform::FolderItem* item);
    // Whether the window's document is still being read into it. Its text area then refuses edits,
    // and the commands that would save, print or change the text are not offered.
    bool isLoading() const;
    // Runs the event loop until the document is in, or the window gone: for tests and benchmarks
    // that need the text.
    void waitUntilLoaded();

protected:
    bool TextStyled = false;

private:
    static platform::MenuItem& menuItem(const QString& name);
    static platform::MenuItem& menuItem(const QString& name, int index);
    // A small file is read whole first, and a file that cannot be read is reported without making
    // a window. A large one is read on a worker thread: the window shows at once with the file's
    // name, and its text follows (see readInBackground).
    static TextWindow* openInNewWindow(const platform::FolderItem& file);
    // Says why a file could not be opened.
    static void reportUnreadable(const QString& fileName, const QString& reason);
    // The program goes on while the file is read and its text put in. The window holds no text
    // meanwhile that a save could write over the file.
    void readInBackground(const platform::FolderItem& file);
    void documentRead(DocumentFile::ReadResult read);
    // Closes a window whose document could not be read after all, and says why: as though it had
    // never been made.
    void withdraw(const QString& reason);
    void placeAsNewWindow();
    void applyResizeRule();
    // The save-before-close question; true when the window may close.
    bool askToSaveBeforeClosing();
    // Toggles a style of the selection and marks its item as the selection now stands.
    void toggleStyle(void (platform::TextArea::*toggle)(), bool (platform::TextArea::*isOn)() const,
                     const QString& itemName);
    // Replaces the selection with its text in another case, and keeps it selected.
    void changeCaseOfSelection(QString (*changeCase)(const QString&));
    void takeUndoCopy();

    QPointer<DocumentReading> m_reading;
    // The undo copy as loading found it: the text's arrival moves the selection, which takes a new
    // copy, and loading is not editing.
    platform::TextSnapshot m_undoCopyBeforeLoading;
    bool m_withdrawn = false;
};
