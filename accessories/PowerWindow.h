#pragma once

#include "platform/Color.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The card: an 800 x 600 window at the screen's top-left corner with four corner pictures, a centre
// picture, a backdrop and three large titles. It chooses nothing itself: the palette (ExWindow) sets
// its pictures and texts, and its Format commands set the titles' colour, font, size and style.
class PowerWindow : public platform::Window, public platform::ImplicitInstance<PowerWindow> {
    Q_OBJECT
public:
    PowerWindow();

    // Controls, bottom to top: the corners, the centre over them, the titles over all.
    platform::Canvas* Canvas1 = nullptr;  // top left
    platform::Canvas* Canvas2 = nullptr;  // top right
    platform::Canvas* Canvas3 = nullptr;  // bottom left
    platform::Canvas* Canvas4 = nullptr;  // bottom right
    platform::Canvas* CenterCanvas = nullptr;
    platform::StaticText* TextMain = nullptr;
    platform::StaticText* TextTitle = nullptr;
    platform::StaticText* Textcredit = nullptr;

    platform::Color TXcolor = platform::RGB(0, 0, 0);
    QString pretext1;  // undo copies of TextTitle, TextMain, Textcredit
    QString pretext2;
    QString pretext3;
    std::int32_t TXsize = 0;
    QString PREX3;  // undo copies of the palette's CreditField, TitleField, MainField
    QString PREX1;
    QString PREX2;

    std::array<platform::Canvas*, 4> corners() const { return {Canvas1, Canvas2, Canvas3, Canvas4}; }

    // The undo copy of the three titles, then of the palette's three fields.
    void TakeUndoSnapshot();

    // The card's own menu strip lies above the screen's edge, so the palette's strip serves the
    // card's Format items too: their names, and their enabling as the card in front enables them.
    static const QStringList& formatItems();
    void enableFormatItems();

    void Event_Open() override;
    void Event_Close() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Resizing() override;
    void Event_Resized() override;
    void Event_EnableMenuItems() override;

    // Format commands.
    bool _MyTextColor_Action(int index);
    bool _EXtools_Action();
    bool _FontFontname_Action(int index);
    bool _EditUndo_Action();
    bool _ColorPicker_Action();
    bool _Size_Action(int index);
    bool _StyleBold_Action();
    bool _StyleItalic_Action();
    bool _StyleUnderline_Action();
    bool _StylePlainText_Action();
    void SetSizemenu(int size);

private:
    void Canvas1_Paint(platform::Graphics& g);
    void Canvas2_Paint(platform::Graphics& g);
    void Canvas3_Paint(platform::Graphics& g);
    void Canvas4_Paint(platform::Graphics& g);
    void CenterCanvas_Paint(platform::Graphics& g);
    void AddMenuHandlers();

    void layOutCanvases();
    void takeTitleSnapshot();
    // The titles in the order the Format commands style them.
    std::array<platform::StaticText*, 3> titlesCreditMainTitle() const { return {Textcredit, TextMain, TextTitle}; }
    // The text colour on the three titles and then on the palette's three fields.
    void applyTextColor();
    void setTitleStyle(void (platform::TextStyled::*setStyle)(bool), bool on);
};
