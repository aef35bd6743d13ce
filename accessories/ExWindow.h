#pragma once

#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Window.h"

#include <array>

class PowerWindow;

// The card's tool palette: chooses and clears the card's pictures, mirrors its three fields into the
// card's titles as the user types, and leaves card mode. Every action reaches the card through its
// accessor, so using the palette after the card was closed opens a new card.
class ExWindow : public platform::Window, public platform::ImplicitInstance<ExWindow> {
    Q_OBJECT
public:
    ExWindow();

    // Copies of the chosen pictures, stored fresh by every card window that opens; nothing reads them.
    platform::PicturePtr ipicture;  // the backdrop
    platform::PicturePtr picture1;  // the four corners, each scaled to 400 x 300
    platform::PicturePtr picture2;
    platform::PicturePtr picture3;
    platform::PicturePtr picture4;
    platform::PicturePtr Cpicture;  // the centre

    platform::PushButton* BDButton = nullptr;
    platform::PushButton* C1Button = nullptr;
    platform::PushButton* C2Button = nullptr;
    platform::PushButton* C3Button = nullptr;
    platform::PushButton* C4Button = nullptr;
    platform::PushButton* PushButton1 = nullptr;  // "reset1" to "reset4"
    platform::PushButton* PushButton2 = nullptr;
    platform::PushButton* PushButton3 = nullptr;
    platform::PushButton* PushButton4 = nullptr;
    platform::PushButton* PushButton5 = nullptr;  // "BackDrop Reset"
    platform::TextField* TitleField = nullptr;
    platform::TextField* MainField = nullptr;
    platform::TextField* CreditField = nullptr;
    platform::PushButton* CenterButton = nullptr;
    platform::PushButton* PushButton7 = nullptr;  // "Center Reset"
    platform::PushButton* ExitButton = nullptr;

    // The fields in the order the card's Format commands style them.
    std::array<platform::TextField*, 3> fieldsCreditMainTitle() const { return {CreditField, MainField, TitleField}; }
    // Puts the fields' texts back from the card's undo copy. They are not mirrored into the card again:
    // the card puts its own titles back from its own copy.
    void putBackFieldTexts(const QString& title, const QString& main, const QString& credit);

    void Event_Open() override;
    void Event_Close() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_EnableMenuItems() override;

private:
    void BDButton_Action();
    void C1Button_Action();
    void C2Button_Action();
    void C3Button_Action();
    void C4Button_Action();
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();
    void PushButton5_Action();
    void TitleField_Open();
    void TitleField_TextChange();
    void MainField_Open();
    void MainField_TextChange();
    void CreditField_Open();
    void CreditField_TextChange();
    void CenterButton_Action();
    void PushButton7_Action();
    void ExitButton_Action();

    void putCornerPicture(int corner, platform::PicturePtr& kept);
    void mirrorIntoCard(platform::TextField& field, platform::StaticText* PowerWindow::*title);
    void takeCardTextColor(platform::TextField& field);
    void addCardFormatHandlers();

    bool m_puttingBackTexts = false;
};
