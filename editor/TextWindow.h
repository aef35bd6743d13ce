#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The editor window. (The full window comes with the editor; this holds its layout, its Open event and
// the default window's message line.)
class TextWindow : public platform::Window, public platform::ImplicitInstance<TextWindow> {
    Q_OBJECT
public:
    TextWindow();

    platform::TextField* MessageField = nullptr;

    void Event_Open() override;

    // The application's open-document request.
    static void openDocument(const platform::FolderItem* item);
};
