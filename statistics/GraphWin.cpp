#include "statistics/GraphWin.h"

#include "shell/App.h"
#include "statistics/C2Window.h"
#include "statistics/RegressionPlot.h"
#include "statistics/ResultField.h"

using platform::Bounds;
using platform::Locks;
using platform::StaticText;
using platform::TextField;

namespace {

platform::WindowLayout graphLayout()
{
    // Stored larger than its largest size; the window takes the largest, 500 x 400.
    return {
        .width = 511,
        .height = 407,
        .minWidth = 500,
        .minHeight = 400,
        .maxWidth = 500,
        .maxHeight = 400,
    };
}

const QString kSystemFont = QStringLiteral("System");

// A field that the paint fills is only written when its text differs: writing a field repaints it,
// and a repaint must not ask for another.
void showText(TextField* field, const QString& text)
{
    if (field->Text() != text)
        showResult(field, text);
}

}  // namespace

GraphWin::GraphWin()
    : Window(graphLayout())
{
    Canvas1 = add<platform::Canvas>(QStringLiteral("Canvas1"), Bounds{0, 0, 511, 407}, Locks::all());

    auto onCanvas = [this](auto* control) {
        control->setParentControl(Canvas1);
        return control;
    };
    auto label = [&](const char* name, Bounds bounds, const QString& text, double size) {
        auto* l = onCanvas(add<StaticText>(QString::fromLatin1(name), bounds, Locks::leftTop(), text));
        l->setTextStyle(kSystemFont, size);
        return l;
    };
    auto field = [&](const char* name, Bounds bounds) {
        auto* f = onCanvas(add<TextField>(QString::fromLatin1(name), bounds, Locks::leftTop()));
        f->setTextStyle(kSystemFont, 12);
        return f;
    };

    StaticText0 = label("StaticText0", {83, 312, 17, 10}, QStringLiteral("0"), 14);
    StaticText7 = label("StaticText7", {222, 341, 56, 21}, QStringLiteral("RecursiveCurve"), 12);
    StaticText8 = label("StaticText8", {242, 371, 21, 12}, QStringLiteral("Y="), 12);
    StaticText8->setBold(true);
    StaticText9 = label("StaticText9", {343, 371, 21, 12}, QStringLiteral("X+"), 12);
    StaticText9->setBold(true);
    StaticText10 = label("StaticText10", {105, 335, 74, 16}, QStringLiteral("Coefficent"), 12);
    EditField0 = field("EditField0", {105, 358, 46, 21});
    EditField1 = field("EditField1", {260, 366, 79, 21});
    EditField2 = field("EditField2", {359, 365, 83, 21});

    PopupMenu1 = onCanvas(add<platform::ComboBox>(
        QStringLiteral("PopupMenu1"), Bounds{417, 331, 83, 20}, Locks::leftTop(),
        QStringList{QStringLiteral("x5"), QStringLiteral("x10"), QStringLiteral("x100"), QStringLiteral("x1000"),
                    QStringLiteral("x10000"), QStringLiteral("x100000")}));
    PopupMenu1->setTextStyle(kSystemFont, 12);
    PopupMenu1->setTabStop(false);
    PopupMenu1->setAutoComplete(false);

    // The axes lie on the window, above the canvas, so the plot never paints over them.
    Xaxis = add<platform::Line>(QStringLiteral("Xaxis"), Bounds{}, Locks::leftTop());
    Xaxis->setBorderWidth(2);
    Xaxis->setEnds(0, 300, 500, 300);
    Yaxis = add<platform::Line>(QStringLiteral("Yaxis"), Bounds{}, Locks::leftTop());
    Yaxis->setBorderWidth(2);
    Yaxis->setEnds(100, 0, 100, 400);

    Canvas1->onPaint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
    PopupMenu1->onChange = [this] { PopupMenu1_Change(); };
}

void GraphWin::Event_Open()
{
    k = 1;  // "x5", the box's first row
}

void GraphWin::PopupMenu1_Change()
{
    // A typed text that is no caption keeps the scale; the canvas is drawn again either way.
    if (const auto scale = RegressionPlot::scaleOf(PopupMenu1->Text()))
        k = *scale;
    Canvas1->Refresh(true);
}

void GraphWin::Canvas1_Paint(platform::Graphics& g)
{
    // Every paint starts from the surface's first colour and pen, so the grid and the numbers look
    // the same at every paint rather than taking the colour of the dots drawn last time.
    g.state() = platform::GraphicsState{};
    const App& app = App::instance();
    const PlotData data{
        .slope = app.KATAMUKI,
        .intercept = app.SEPPEN,
        .count = app.JISU,
        .x = app.px,
        .y = app.py,
    };
    RegressionPlot::paint(g, data, k, GX, GY);
    showResults();
}

void GraphWin::showResults()
{
    // Reading the results never opens the statistics window: with it closed the fields go empty
    // and the plot, drawn from the application object, stays.
    const C2Window* statistics = C2Window::existing();
    showText(EditField0, statistics ? statistics->EditField10->Text() : QString());
    showText(EditField1, statistics ? statistics->EditField8->Text() : QString());
    showText(EditField2, statistics ? statistics->EditField9->Text() : QString());
}
