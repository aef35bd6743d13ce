/*
 * Builds the about box in its constructor. The layout from aboutLayout comes first; then four
 * controls are added at fixed bounds, each locked to the left and top and set in the Sand font.
 * Last, the Close button's action is connected to PushButton1_Action, which closes the window.
 */
#include "shell/frmApple.h"

namespace {
platform::WindowLayout aboutLayout()
{
    // Centred and resizable, with a visible menu bar, on a black background so the light title
    // text shows.
    return {
        .title = QStringLiteral("名称未設定"),
        .width = 293,
        .height = 187,
        .frame = platform::FrameKind::PlainBox,
        .resizable = true,
        .minimizeBox = true,
        .maximizeBox = true,
        .backColor = platform::RGB(0, 0, 0),
        .menuBarVisible = true,
        .centred = true,
    };
}
}  // namespace

frmApple::frmApple()
    : Window(aboutLayout())
{
    using platform::Locks;
    // One font name, reused by every control below at different sizes and styles.
    const QString sand = QStringLiteral("Sand");

    StaticText1 = add<platform::StaticText>(QStringLiteral("StaticText1"), {28, 45, 237, 30}, Locks::leftTop(),
                                            QStringLiteral("Lumopad\r"));
    StaticText1->setTextStyle(sand, 24, true, true);
    StaticText1->setTextColor(platform::RGB(207, 213, 207));

    // The version stays in the window without ever being shown.
    StaticText2 = add<platform::StaticText>(QStringLiteral("StaticText2"), {117, 98, 123, 19}, Locks::leftTop(),
                                            QStringLiteral("version 0.77"));
    StaticText2->setTextStyle(sand, 12, true, true);
    StaticText2->setTextColor(platform::RGB(255, 72, 78));
    StaticText2->setVisible(false);

    PushButton1 = add<platform::PushButton>(QStringLiteral("PushButton1"), {210, 149, 70, 20}, Locks::leftTop(),
                                            QStringLiteral("Close"));
    PushButton1->setTextStyle(sand, 12);
    PushButton1->setDefault(true);

    StaticText3 = add<platform::StaticText>(QStringLiteral("StaticText3"), {20, 140, 135, 39}, Locks::leftTop(),
                                            QStringLiteral("A text editor with styles, and a box of small tools."));
    StaticText3->setTextStyle(sand, 9, true);
    StaticText3->setTextColor(platform::RGB(102, 14, 7));
    StaticText3->setMultiline(true);
    StaticText3->setAlignment(platform::StaticText::AlignCenter);

    // Connected last; a click calls the member function below, which closes this window.
    PushButton1->onAction = [this] { PushButton1_Action(); };
}

void frmApple::PushButton1_Action()
{
    Close();
}
