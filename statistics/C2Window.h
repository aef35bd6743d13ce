#pragma once

#include "platform/Controls.h"
#include "platform/ScrollBar.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>

// The statistics window: a sample size, 25 pairs of cells for the samples, and the fields that "Run"
// fills with the sums, means, variances, standard deviations, Sxy, the least-squares line and the
// correlation coefficient. While it is open the clock and the viewer make room for it.
class C2Window : public platform::Window, public platform::ImplicitInstance<C2Window> {
    Q_OBJECT
public:
    static constexpr int kCells = 25;

    C2Window();

    // The samples as the last run read them (indices 0 to 25).
    std::array<double, 26> x{};
    std::array<double, 26> y{};

    platform::StaticText* StaticText1;
    platform::TextField* EditField0;                    // the sample size
    std::array<platform::TextField*, kCells> EditField1;  // the x cells
    std::array<platform::TextField*, kCells> EditField2;  // the y cells
    platform::StaticText* StaticText2;
    platform::StaticText* StaticText3;
    platform::StaticText* StaticText4;
    platform::StaticText* StaticText5;
    // The result rows: index 0 for x, 1 for y.
    std::array<platform::TextField*, 2> EditField3;  // sums
    std::array<platform::TextField*, 2> EditField4;  // means
    std::array<platform::TextField*, 2> EditField5;  // variances
    std::array<platform::TextField*, 2> EditField6;  // standard deviations
    platform::StaticText* StaticText6;
    platform::StaticText* StaticText11;
    platform::TextField* EditField7;   // Sxy
    platform::TextField* EditField10;  // the correlation coefficient
    platform::PushButton* PushButton1;  // "AC"
    platform::PushButton* PushButton0;  // "Run"
    platform::StaticText* StaticText7;
    platform::StaticText* StaticText8;
    platform::TextField* EditField8;  // the slope
    platform::StaticText* StaticText9;
    platform::TextField* EditField9;  // the intercept
    platform::ScrollBar* ScrollBar1;

    void ScrollBar1_ValueChanged();
    void PushButton1_Action();
    void PushButton0_Action();
    void Event_Paint(platform::Graphics& g) override;
    void Event_Close() override;
    void Event_Open() override;
    void AC();
    void RUN();

private:
    std::int32_t sampleSize() const;
    void makeTabOrder();
};
