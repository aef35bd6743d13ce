#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The find and replace dialog. One find or replace per use: it acts on the default editor window's
// text and then closes.
class FindWindow : public platform::Window, public platform::ImplicitInstance<FindWindow> {
    Q_OBJECT
public:
    FindWindow();

    platform::TextField* FindText = nullptr;
    platform::PushButton* CancelButton = nullptr;
    platform::PushButton* FindButton = nullptr;
    platform::TextField* ReplaceText = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::PushButton* ReplaceButton = nullptr;

    void FindText_TextChange();
    void CancelButton_Action();
    void FindButton_Action();
    void ReplaceText_TextChange();
    void ReplaceButton_Action();
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;

private:
    // Brings back the clock and the viewer and closes the drawing and statistics windows, so that
    // the editor's text is in view when the match is selected.
    static void arrangeAccessoryWindows();
    void findInDefaultEditor(const QString& find, const QString& replacement);
};
