#pragma once

#include "platform/Controls.h"
#include "platform/HTMLViewer.h"
#include "platform/Window.h"

// The two-pane browser: two address fields, each with its own "Go", loading two pages side by side.
class URLWindow : public platform::Window, public platform::ImplicitInstance<URLWindow> {
    Q_OBJECT
public:
    // The addresses the fields hold when the window opens: scheme and host only.
    static const QString LeftHomeAddress;
    static const QString RightHomeAddress;

    URLWindow();

    platform::TextField* FindText = nullptr;
    platform::PushButton* BackButton = nullptr;
    platform::PushButton* URLButton = nullptr;
    platform::HTMLViewer* HTMLViewer1 = nullptr;
    platform::HTMLViewer* HTMLViewer2 = nullptr;
    platform::TextField* FindText2 = nullptr;
    platform::PushButton* URLButton1 = nullptr;

    void Event_Paint(platform::Graphics& g) override;
    void Event_Resized() override;

private:
    void BackButton_Action();
    void URLButton_Action();
    void URLButton1_Action();
};
