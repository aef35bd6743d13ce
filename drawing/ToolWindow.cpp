#include "drawing/ToolWindow.h"

#include "drawing/DrawWindow.h"
#include "drawing/DrawingFile.h"
#include "drawing/PointPatterns.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <array>
#include <optional>

using platform::Bounds;
using platform::Color;
using platform::Locks;
using platform::PopupMenu;
using platform::PushButton;
using platform::RGB;

namespace {

platform::WindowLayout paletteLayout()
{
    return {
        .title = QStringLiteral("Tools"),
        .width = 117,
        .height = 320,
        .backColor = RGB(0, 0, 0),
        .menuBarVisible = true,
    };
}

// The tool pop-up's rows in order; its two empty rows at the end choose nothing.
constexpr std::array<Drawing::Tool, 6> kToolRows{
    Drawing::Pen, Drawing::Rectangle, Drawing::Circle, Drawing::Line, Drawing::FillRectangle, Drawing::FillCircle,
};

// The colour pop-up's fixed rows. The full components are 256, which RGB holds at 255.
constexpr std::array<Color, 8> kColorRows{
    RGB(0, 0, 0),       RGB(256, 0, 0),     RGB(0, 256, 0),     RGB(0, 0, 256),
    RGB(256, 256, 256), RGB(192, 64, 192),  RGB(251, 255, 116), RGB(240, 24, 128),
};

constexpr int kSizeRows = 10;  // "1" to "10"

QStringList rowsOf(std::initializer_list<const char*> captions)
{
    QStringList rows;
    for (const char* caption : captions)
        rows << QString::fromLatin1(caption);
    return rows;
}

}  // namespace

ToolWindow::ToolWindow()
    : Window(paletteLayout())
{
    const auto button = [this](const char* name, Bounds bounds, const char* caption, double size, bool bold) {
        auto* b = add<PushButton>(QString::fromLatin1(name), bounds, Locks::leftTop(), QString::fromLatin1(caption));
        b->setTextStyle(QStringLiteral("System"), size, bold);
        return b;
    };
    const auto popup = [this](const char* name, Bounds bounds, const QStringList& rows) {
        auto* p = add<PopupMenu>(QString::fromLatin1(name), bounds, Locks::leftTop(), rows);
        p->setTextStyle(QStringLiteral("System"), 12);
        // "Free" and "ColorPicker" act each time they are chosen, also when they are already shown.
        p->setChangeOnSameRow(true);
        return p;
    };

    PushButton2 = button("PushButton2", {6, 268, 78, 20}, "Save JPEG", 10, true);
    PushButton2->setVisible(false);
    PushButton2->setEnabled(false);
    PushButton2->setCancel(true);
    PushButton2->onAction = [this] { PushButton2_Action(); };

    PushButton3 = button("PushButton3", {4, 236, 78, 20}, "Save BMP", 10, true);
    PushButton3->onAction = [this] { PushButton3_Action(); };

    ColorMENU = popup("ColorMENU", {4, 39, 80, 20},
                      rowsOf({"Black", "Red", "Green", "Blue", "White", "Purple", "Yellow", "Pink", "Free", "ColorPicker"}));
    ColorMENU->onOpen = [this] { ColorMENU_Open(); };
    ColorMENU->onChange = [this] { ColorMENU_Change(); };

    ToolMenu = popup("ToolMenu", {4, 13, 80, 20},
                     rowsOf({"Pen", "Rectangle", "Circle", "Line", "FillRectangle", "FillCircle", "", ""}));
    ToolMenu->onOpen = [this] { ToolMenu_Open(); };
    ToolMenu->onChange = [this] { ToolMenu_Change(); };

    SizeMenu = popup("SizeMenu", {4, 68, 80, 20}, rowsOf({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Free"}));
    SizeMenu->onOpen = [this] { SizeMenu_Open(); };
    SizeMenu->onChange = [this] { SizeMenu_Change(); };

    Fill = button("Fill", {4, 99, 80, 20}, "Fill", 12, false);
    Fill->onAction = [this] { Fill_Action(); };
    Auto = button("Auto", {4, 129, 78, 20}, "Auto", 12, false);
    Auto->onAction = [this] { Auto_Action(); };
    Generator = button("Generator", {4, 161, 78, 20}, "Generator", 12, false);
    Generator->onAction = [this] { Generator_Action(); };
    OpenPicture = button("OpenPicture", {4, 193, 93, 20}, "Open Picture", 10, true);
    OpenPicture->onAction = [this] { OpenPicture_Action(); };

    AddMenuHandlers();
}

void ToolWindow::AddMenuHandlers()
{
    addMenuHandler(QStringLiteral("EditUndo"), std::function<bool()>([this] { return _EditUndo_Action(); }));
}

// The drawing window handles Undo; the palette claims none.
bool ToolWindow::_EditUndo_Action()
{
    return false;
}

void ToolWindow::Event_Open()
{
    setLeft(400);
    setTop(50);
}

void ToolWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

// ---------------------------------------------------------------------------------------------
// The pop-ups. Each opens at its first row and applies it at once, so that what the palette shows
// is what the drawing window draws with, also when the palette comes back after being closed.

void ToolWindow::ToolMenu_Open()
{
    ToolMenu->setListIndex(0);
    ToolMenu_Change();
}

void ToolWindow::ColorMENU_Open()
{
    ColorMENU->setListIndex(0);
    ColorMENU_Change();
}

void ToolWindow::SizeMenu_Open()
{
    SizeMenu->setListIndex(0);
    SizeMenu_Change();
}

void ToolWindow::ToolMenu_Change()
{
    const int row = ToolMenu->ListIndex();
    if (row >= 0 && row < static_cast<int>(kToolRows.size()))
        DrawWindow::instance().drawing().chooseTool(kToolRows[static_cast<size_t>(row)]);
}

void ToolWindow::ColorMENU_Change()
{
    const int row = ColorMENU->ListIndex();
    if (row >= 0 && row < static_cast<int>(kColorRows.size())) {
        DrawWindow::instance().drawing().Dcolor = kColorRows[static_cast<size_t>(row)];
    } else if (row == kFreeColorRow) {
        const int red = platform::toInt32(platform::Rnd() * 255);
        const int green = platform::toInt32(platform::Rnd() * 255);
        const int blue = platform::toInt32(platform::Rnd() * 255);
        DrawWindow::instance().drawing().Dcolor = RGB(red, green, blue);
    } else if (row == kColorPickerRow) {
        Color chosen = RGB(0, 0, 0);
        // A cancelled dialog keeps the colour the drawing had.
        if (platform::SelectColor(chosen, QStringLiteral("好きな色を選んでください")))
            DrawWindow::instance().drawing().Dcolor = chosen;
    }
}

void ToolWindow::SizeMenu_Change()
{
    const int row = SizeMenu->ListIndex();
    if (row >= 0 && row < kSizeRows)
        DrawWindow::instance().drawing().DSize = row + 1;
    else if (row == kFreeSizeRow)
        DrawWindow::instance().drawing().DSize = platform::toInt32(platform::Rnd() * 10);
}

// ---------------------------------------------------------------------------------------------
// The buttons that edit the drawing take the undo copy first and end in a catch-all: whatever fails
// ends the handler without a word, and what was drawn before the failure stays. They draw on the
// drawing window's own surface, which shows at once, and into the back buffer, from which the canvas
// repaints.

void ToolWindow::Fill_Action()
{
    platform::silently([] {
        DrawWindow& window = DrawWindow::instance();
        window.drawing().fill(window.graphics(), window.Width(), window.Height());
    });
}

namespace {

// Both pattern buttons: the undo copy, then the pattern that the pen size numbers. The points go
// straight into both images and reach the screen together when the press ends.
void pressPattern(void (*draw)(int, PatternTarget&, const RandomSource&))
{
    platform::silently([draw] {
        DrawWindow& window = DrawWindow::instance();
        Drawing& drawing = window.drawing();
        drawing.takeUndoCopy();
        PatternSurfaces surfaces(window, drawing);
        draw(drawing.DSize, surfaces, platform::Rnd);
    });
}

}  // namespace

void ToolWindow::Auto_Action()
{
    pressPattern(drawAutoPattern);
}

void ToolWindow::Generator_Action()
{
    pressPattern(drawGeneratorPattern);
}

void ToolWindow::OpenPicture_Action()
{
    platform::silently([] {
        DrawWindow::instance().drawing().takeUndoCopy();
        const auto file = platform::GetOpenFolderItem(QStringLiteral("accept/all"));
        if (!file)
            return;
        // A file that holds no picture leaves the drawing as it was; the user is told why.
        const platform::PicturePtr picture = platform::openChosenPicture(*file);
        if (!picture)
            return;
        // Stretched over the whole window.
        DrawWindow& window = DrawWindow::instance();
        window.drawing().drawStretched(window.graphics(), *picture, window.Width(), window.Height());
    });
}

// ---------------------------------------------------------------------------------------------
// Saving: what is saved is the back buffer, not what the screen shows.

void ToolWindow::PushButton3_Action()
{
    saveDrawing("image/bmp", "untitled.bmp", "BMP");
}

// Nothing shows or enables this button.
void ToolWindow::PushButton2_Action()
{
    saveDrawing("image/jpeg", "untitled.jpg", "JPEG");
}

void ToolWindow::saveDrawing(const char* fileType, const char* defaultName, const char* format)
{
    const auto file = platform::GetSaveFolderItem(QString::fromLatin1(fileType), QString::fromLatin1(defaultName));
    if (!file)
        return;
    const QString error = savePictureFile(DrawWindow::instance().drawing().picture(), file->path(), format);
    if (!error.isEmpty())
        platform::MsgBox(QStringLiteral("「%1」を保存できませんでした。\n%2").arg(file->name(), error));
    DrawWindow::instance().Refresh(true);
}
