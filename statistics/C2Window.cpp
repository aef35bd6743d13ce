/*
 * Builds and runs the statistics window. The constructor lays out the sample size, 25 columns of x
 * and y cells, the result fields, AC, Run and a scroll bar, then fixes the tab order. Run fits the
 * first n cells with regress and writes every result. It then leaves the shown line, n and the
 * samples on the App object for GraphWin and repaints the graph. Opening sets App::C2Win and
 * closes the clock and viewer; closing undoes both.
 */
#include "statistics/C2Window.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "statistics/GraphWin.h"
#include "statistics/Regression.h"
#include "statistics/ResultField.h"

#include <algorithm>

using platform::Bounds;
using platform::Locks;
using platform::PushButton;
using platform::StaticText;
using platform::TextField;

namespace {

platform::WindowLayout statisticsLayout()
{
    return {
        .title = QStringLiteral("Lumo-Statistics"),
        .width = 1019,
        .height = 290,
        .maxWidth = 1020,
        .maxHeight = 320,
        .resizable = true,
        .minimizeBox = true,
        .maximizeBox = true,
        .menuBarVisible = true,
    };
}

const QString kSystemFont = QStringLiteral("System");

// The left edge of sample cell i: the cells touch up to cell 17, and cell 18 overlaps it by a pixel.
int cellLeft(int i)
{
    // Cell 0 starts at 7 and cell 17 at 687, ending at 727. Cell 18 starts at 726 and cell 24 at
    // 966, so the last cell ends at 1006, the scroll bar's width and maximum.
    return i <= 17 ? 7 + 40 * i : 6 + 40 * i;
}

// The scroll bar slides the window left and widens it by its value, keeping the right edge at 650,
// up to the window's largest width.
constexpr int kNarrowWidth = 640;
constexpr int kWidestWidth = 1020;
constexpr int kHomeLeft = 10;
constexpr int kHomeTop = 45;

}  // namespace

C2Window::C2Window()
    : Window(statisticsLayout())
{
    auto label = [this](const char* name, Bounds bounds, const QString& text) {
        auto* l = add<StaticText>(QString::fromLatin1(name), bounds, Locks::leftTop(), text);
        l->setTextStyle(kSystemFont, 12);
        return l;
    };
    auto field = [this](const char* name, Bounds bounds, double textSize = 12) {
        auto* f = add<TextField>(QString::fromLatin1(name), bounds, Locks::leftTop());
        f->setTextStyle(kSystemFont, textSize);
        return f;
    };

    StaticText1 = label("StaticText1", {12, 15, 88, 19}, QStringLiteral("Sample Size\r"));
    EditField0 = field("EditField0", {112, 13, 47, 21});
    // Every x cell is added as EditField1 and every y cell as EditField2; only the array index
    // tells them apart.
    for (int i = 0; i < kCells; ++i) {
        EditField1[i] = field("EditField1", {cellLeft(i), 44, 40, 20}, 10);
        EditField2[i] = field("EditField2", {cellLeft(i), 64, 40, 20}, 10);
    }
    StaticText2 = label("StaticText2", {18, 96, 48, 16}, QStringLiteral("Sum"));
    StaticText3 = label("StaticText3", {97, 96, 48, 16}, QStringLiteral("Mean"));
    StaticText4 = label("StaticText4", {166, 96, 48, 16}, QStringLiteral("Variance"));
    StaticText5 = label("StaticText5", {249, 96, 118, 16}, QStringLiteral("Standard Devation"));
    // Row 0 holds the x results at top 126, row 1 the y results at 149.
    for (int row = 0; row < 2; ++row) {
        const int top = row == 0 ? 126 : 149;
        EditField3[row] = field("EditField3", {7, top, 70, 21});
        EditField4[row] = field("EditField4", {81, top, 70, 21});
        EditField5[row] = field("EditField5", {155, top, 80, 21});
        EditField6[row] = field("EditField6", {238, top, 83, 21});
    }
    StaticText6 = label("StaticText6", {20, 186, 35, 16}, QStringLiteral("Sxy"));
    StaticText11 = label("StaticText11", {73, 186, 134, 16}, QStringLiteral("Correalation Coefficient"));
    EditField7 = field("EditField7", {8, 210, 64, 21});
    EditField10 = field("EditField10", {86, 210, 64, 21});

    PushButton1 = add<PushButton>(QStringLiteral("PushButton1"), {329, 190, 44, 20}, Locks::leftTop(), QStringLiteral("AC"));
    PushButton1->setTextStyle(kSystemFont, 12);
    PushButton1->onAction = [this] { PushButton1_Action(); };
    PushButton0 = add<PushButton>(QStringLiteral("PushButton0"), {386, 190, 44, 20}, Locks::leftTop(), QStringLiteral("Run"));
    PushButton0->setTextStyle(kSystemFont, 12);
    PushButton0->setDefault(true);
    PushButton0->onAction = [this] { PushButton0_Action(); };

    StaticText7 = label("StaticText7", {212, 201, 109, 21}, QStringLiteral("RegressiveCurve"));
    StaticText8 = label("StaticText8", {212, 234, 21, 12}, QStringLiteral("Y="));
    StaticText8->setBold(true);
    EditField8 = field("EditField8", {230, 229, 79, 21});
    StaticText9 = label("StaticText9", {313, 234, 21, 12}, QStringLiteral("X+"));
    StaticText9->setBold(true);
    EditField9 = field("EditField9", {329, 229, 83, 21});

    // Locked to the bottom, not the top: it stays along the bottom edge and stretches with the width.
    ScrollBar1 = add<platform::ScrollBar>(QStringLiteral("ScrollBar1"), Bounds{-1, 274, 1006, 16},
                                          Locks{.left = true, .top = false, .right = true, .bottom = true});
    // With a range of 0 to 1006 and steps of 10, every value past 380 gives the widest window,
    // 1020 pixels.
    ScrollBar1->setMinimum(0);
    ScrollBar1->setMaximum(1006);
    ScrollBar1->setValue(0);
    ScrollBar1->setLineStep(10);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setLiveScroll(true);
    ScrollBar1->setAcceptFocus(true);
    ScrollBar1->onValueChanged = [this] { ScrollBar1_ValueChanged(); };

    makeTabOrder();
}

void C2Window::makeTabOrder()
{
    // Focus runs from the first x cell, the sample size and the first y cell to the scroll bar,
    // Run and the line fields. The remaining cells follow in x, y pairs, then AC, then the result
    // rows, y before x.
    std::vector<platform::Control*> order{EditField1[0], EditField0,  EditField2[0], ScrollBar1, PushButton0,
                                          EditField7,    EditField8,  EditField9,    EditField10};
    for (int i = 1; i < kCells; ++i) {
        order.push_back(EditField1[i]);
        order.push_back(EditField2[i]);
    }
    order.push_back(PushButton1);
    for (int row : {1, 0}) {
        order.push_back(EditField3[row]);
        order.push_back(EditField4[row]);
        order.push_back(EditField5[row]);
        order.push_back(EditField6[row]);
    }
    setTabOrder(order);
}

std::int32_t C2Window::sampleSize() const
{
    // Read afresh at each call, so AC and RUN see whatever the field holds then; empty text counts
    // as 0.
    return platform::toInt32(platform::Val(EditField0->Text()));
}

void C2Window::ScrollBar1_ValueChanged()
{
    // For example, a value of 200 puts the left edge at −190 and the width at 840, keeping the
    // right edge at 650. A value of 0 restores width 640 at left 10.
    const int v = ScrollBar1->Value();
    setTop(kHomeTop);
    // From 381 on only the width changes, to 1020; the left edge stays where the last smaller
    // value put it.
    if (v + kNarrowWidth > kWidestWidth) {
        setWidth(kWidestWidth);
    } else if (v > 0) {
        setLeft(kHomeLeft - v);
        setWidth(kNarrowWidth + v);
    } else {
        setWidth(kNarrowWidth);
        setLeft(kHomeLeft);
    }
}

void C2Window::PushButton1_Action()
{
    AC();
}

void C2Window::PushButton0_Action()
{
    RUN();
}

void C2Window::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void C2Window::Event_Close()
{
    // Clears the flag that Event_Open sets, then brings back the clock and the viewer it closed.
    App::instance().C2Win = false;
    Clock1::instance().Show();
    CanvasWindow::instance().Show();
}

void C2Window::Event_Open()
{
    // Reached through their accessors, so a clock or viewer that is closed is made and closed again.
    Clock1::instance().Close();
    CanvasWindow::instance().Close();
    // Each opening returns the window to left 10, top 45, the same place the scroll handler uses
    // at value 0.
    setTop(kHomeTop);
    setLeft(kHomeLeft);
    App::instance().C2Win = true;
}

void C2Window::AC()
{
    // A sample size beyond the cells empties all of them and the results too.
    const int pairs = std::clamp<std::int32_t>(sampleSize(), 0, kCells);
    // A negative or empty size clears no cell, but the result and input fields below are still
    // emptied.
    for (int i = 0; i < pairs; ++i) {
        EditField1[i]->setText({});
        EditField2[i]->setText({});
        platform::Application::DoEvents();
    }
    for (int row = 0; row < 2; ++row) {
        EditField3[row]->setText({});
        EditField4[row]->setText({});
        EditField5[row]->setText({});
        EditField6[row]->setText({});
        platform::Application::DoEvents();
    }
    // The sample size field is emptied last, after its value has fixed the count above.
    for (TextField* f : {EditField0, EditField7, EditField8, EditField9, EditField10})
        f->setText({});
}

void C2Window::RUN()
{
    const std::int32_t n = sampleSize();
    // Too large a size only shows the message, leaving every cell, result and the graph unchanged.
    if (n > kCells) {
        platform::MsgBox(QStringLiteral("次数が大き過ぎます！"));
        return;
    }
    // A size of 0 or less reads no cell, yet regress still receives n itself and, as its header
    // states, returns NaN results rather than failing.
    const int count = std::max<std::int32_t>(n, 0);
    for (int i = 0; i < count; ++i) {
        x[i] = platform::Val(EditField1[i]->Text());
        y[i] = platform::Val(EditField2[i]->Text());
        platform::Application::DoEvents();
    }

    // Only the first count entries are fitted; n goes alongside so every division uses it as a
    // double.
    const Regression r = regress(std::span(x).first(count), std::span(y).first(count), n);
    using platform::Str;
    showResult(EditField3[0], Str(r.sumX));
    showResult(EditField4[0], Str(r.meanX));
    showResult(EditField5[0], Str(r.varianceX));
    showResult(EditField6[0], Str(r.deviationX));
    showResult(EditField3[1], Str(r.sumY));
    showResult(EditField4[1], Str(r.meanY));
    showResult(EditField5[1], Str(r.varianceY));
    showResult(EditField6[1], Str(r.deviationY));
    showResult(EditField7, Str(r.sxy));
    showResult(EditField8, Str(r.slope));
    showResult(EditField9, Str(r.intercept));
    showResult(EditField10, Str(r.correlation));

    // The graph takes the line back from the texts shown, so it plots what the user reads.
    App& app = App::instance();
    app.KATAMUKI = platform::Val(EditField8->Text());
    app.SEPPEN = platform::Val(EditField9->Text());
    // Read again from the field rather than taken from n; a value of 0 or less makes the graph
    // plot no dots.
    app.JISU = sampleSize();
    // Only the first count entries of px and py are overwritten; the plot reads no more than JISU
    // of them.
    for (int i = 0; i < count; ++i) {
        app.px[i] = x[i];
        app.py[i] = y[i];
        platform::Application::DoEvents();
    }

    GraphWin& graph = GraphWin::instance();
    graph.Show();
    // A graph that was already open shows the new line and samples at once, not at some later paint.
    graph.Canvas1->Refresh(true);
}
