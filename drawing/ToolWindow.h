#pragma once

#include "platform/Controls.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"

// The drawing tool's palette: the tool, colour and pen size of the drawing window, and the buttons
// that fill the drawing, draw the point patterns, open a picture onto it and save it. It keeps no
// drawing state: every choice and button acts on the drawing window through its accessor at once.
class ToolWindow : public platform::Window, public platform::ImplicitInstance<ToolWindow> {
    Q_OBJECT
public:
    // The rows of the colour and size pop-ups that pick anew at every mouse move over the canvas.
    static constexpr int kFreeColorRow = 8;
    static constexpr int kColorPickerRow = 9;
    static constexpr int kFreeSizeRow = 10;

    ToolWindow();

    platform::PushButton* PushButton2 = nullptr;  // "Save JPEG": hidden and disabled
    platform::PushButton* PushButton3 = nullptr;  // "Save BMP"
    platform::PopupMenu* ColorMENU = nullptr;
    platform::PopupMenu* ToolMenu = nullptr;
    platform::PopupMenu* SizeMenu = nullptr;
    platform::PushButton* Fill = nullptr;
    platform::PushButton* Auto = nullptr;
    platform::PushButton* Generator = nullptr;
    platform::PushButton* OpenPicture = nullptr;

    void PushButton2_Action();
    void PushButton3_Action();
    void ColorMENU_Open();
    void ColorMENU_Change();
    void ToolMenu_Open();
    void ToolMenu_Change();
    void SizeMenu_Open();
    void SizeMenu_Change();
    void Fill_Action();
    void Auto_Action();
    void Generator_Action();
    void OpenPicture_Action();

    void Event_Open() override;
    void Event_Paint(platform::Graphics& g) override;
    bool _EditUndo_Action();

private:
    void AddMenuHandlers();
    void saveDrawing(const char* fileType, const char* defaultName, const char* format);
};
