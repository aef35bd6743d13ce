#pragma once

#include "platform/Controls.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"

#include <array>

// The regression graph: a grid with the axes, axis numbers for the chosen scale, the fitted line and
// one dot per sample, all from the values the last run left on the application object, and the
// coefficient, slope and intercept of the statistics window.
class GraphWin : public platform::Window, public platform::ImplicitInstance<GraphWin> {
    Q_OBJECT
public:
    GraphWin();

    // The pixel of each sample as the last paint placed it (indices 0 to 25).
    std::array<double, 26> GX{};
    std::array<double, 26> GY{};
    // Data units per 50-pixel grid step: 1 for "x5", 20 for "x100", and so on.
    double k = 0;

    platform::Canvas* Canvas1;
    platform::StaticText* StaticText0;
    platform::StaticText* StaticText7;
    platform::StaticText* StaticText8;
    platform::StaticText* StaticText9;
    platform::StaticText* StaticText10;
    platform::TextField* EditField0;  // the correlation coefficient
    platform::TextField* EditField1;  // the slope
    platform::TextField* EditField2;  // the intercept
    platform::ComboBox* PopupMenu1;   // the scale
    platform::Line* Xaxis;
    platform::Line* Yaxis;

    void Canvas1_Paint(platform::Graphics& g);
    void PopupMenu1_Change();
    void Event_Open() override;

private:
    void showResults();
};
