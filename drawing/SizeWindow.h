#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The dialog that starts the drawing tool: the canvas's width and height, each written to the
// application at every change, then "OK" opens the palette and the drawing window at that size.
class SizeWindow : public platform::Window, public platform::ImplicitInstance<SizeWindow> {
    Q_OBJECT
public:
    SizeWindow();

    bool WChange = false;  // the width field was edited since the dialog opened
    bool HChange = false;

    platform::TextField* WidthField = nullptr;
    platform::TextField* HeightField = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::StaticText* StaticText3 = nullptr;
    platform::PushButton* PushButton1 = nullptr;

    void WidthField_Close();
    void WidthField_TextChange();
    void HeightField_Close();
    void HeightField_TextChange();
    void PushButton1_Action();
    void Event_Paint(platform::Graphics& g) override;
    void Event_Close() override;
};
