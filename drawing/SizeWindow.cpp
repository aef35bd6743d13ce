/*
 * The size dialog that starts the drawing tool. Each edit of a field writes its number straight
 * into the application's drawing width or height and marks that side as edited. On OK the palette
 * and drawing window are shown, then each edited side is clamped to 64..32000 and each unedited
 * side is set to 300, in both the window and the application. The close event clears both marks,
 * so a later opening starts with both sides unedited.
 */
#include "drawing/SizeWindow.h"

#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/Text.h"
#include "shell/App.h"

#include <algorithm>

using platform::Bounds;
using platform::Locks;
using platform::RGB;

namespace {

platform::WindowLayout sizeLayout()
{
    return {
        .title = QString(),
        .width = 284,
        .height = 97,
        .backColor = RGB(0, 0, 0),
    };
}

// A side the user did not edit.
constexpr int kUntouchedSide = 300;

// The drawing window's own limits.
int drawingSide(int requested)
{
    // Clamping maps any typed value into the window's range, e.g. 20 becomes 64, 40000 becomes
    // 32000, and 500 stays 500.
    return std::clamp(requested, 64, 32000);
}

}  // namespace

SizeWindow::SizeWindow()
    : Window(sizeLayout())
{
    const auto field = [this](const char* name, Bounds bounds) {
        // Each field starts at "300", the same value as kUntouchedSide, so an untouched field
        // already shows what OK will apply.
        auto* f = add<platform::TextField>(QString::fromLatin1(name), bounds, Locks::leftTop(), QStringLiteral("300"));
        f->setTextStyle(QStringLiteral("System"), 12);
        f->setTextColor(RGB(0, 0, 0));
        f->setBackColor(RGB(255, 255, 255));
        f->setBorder(true);
        return f;
    };
    const auto label = [this](const char* name, Bounds bounds, const char* text, platform::Color color) {
        auto* l = add<platform::StaticText>(QString::fromLatin1(name), bounds, Locks::leftTop(), QString::fromLatin1(text));
        l->setTextStyle(QStringLiteral("平成明朝"), 12, true);
        l->setTextColor(color);
        l->setAlignment(platform::StaticText::AlignLeft);
        return l;
    };

    // The fields start at "300" before their handlers are bound: opening the dialog changes nothing.
    WidthField = field("WidthField", {97, 31, 92, 21});
    WidthField->onTextChange = [this] { WidthField_TextChange(); };
    HeightField = field("HeightField", {97, 59, 92, 21});
    HeightField->onTextChange = [this] { HeightField_TextChange(); };
    StaticText1 = label("StaticText1", {13, 33, 58, 21}, "Width", RGB(255, 0, 0));
    StaticText2 = label("StaticText2", {13, 61, 58, 21}, "Height", RGB(255, 0, 0));
    StaticText3 = label("StaticText3", {13, 5, 220, 21}, "Slect window's size", RGB(255, 175, 24));
    PushButton1 = add<platform::PushButton>(QStringLiteral("PushButton1"), Bounds{201, 61, 64, 19}, Locks::leftTop(),
                                            QStringLiteral("OK"));
    PushButton1->setTextStyle(QStringLiteral("System"), 12);
    PushButton1->setDefault(true);
    PushButton1->onAction = [this] { PushButton1_Action(); };
    setTabOrder({WidthField, HeightField, PushButton1});
}

void SizeWindow::WidthField_TextChange()
{
    // The value is stored unclamped; clamping happens only in PushButton1_Action, so until OK the
    // application can hold any typed number, such as 10.
    App::instance().DrawWidth = platform::toInt32(platform::Val(WidthField->Text()));
    WChange = true;
}

void SizeWindow::HeightField_TextChange()
{
    App::instance().DrawHeight = platform::toInt32(platform::Val(HeightField->Text()));
    HChange = true;
}

void SizeWindow::WidthField_Close()
{
    WChange = false;
}

void SizeWindow::HeightField_Close()
{
    HChange = false;
}

void SizeWindow::PushButton1_Action()
{
    // The palette comes forward first, then the drawing window in front of it; the drawing window
    // opens at its own size and takes the chosen one afterwards.
    ToolWindow::instance().Show();
    DrawWindow::instance().Show();
    App& app = App::instance();
    // Only an edited side keeps its typed value: with the width edited to "20" and the height
    // untouched, the window becomes 64 by 300.
    if (WChange) {
        app.DrawWidth = drawingSide(app.DrawWidth);
        DrawWindow::instance().setWidth(app.DrawWidth);
    } else {
        DrawWindow::instance().setWidth(kUntouchedSide);
        app.DrawWidth = kUntouchedSide;
    }
    if (HChange) {
        app.DrawHeight = drawingSide(app.DrawHeight);
        DrawWindow::instance().setHeight(app.DrawHeight);
    } else {
        DrawWindow::instance().setHeight(kUntouchedSide);
        app.DrawHeight = kUntouchedSide;
    }
    SizeWindow::instance().Close();
}

void SizeWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

// The fields' Close events, raised as the dialog closes.
void SizeWindow::Event_Close()
{
    WidthField_Close();
    HeightField_Close();
}
