#pragma once

#include "drawing/DrawingWindows.h"
#include "platform/Picture.h"
#include "tests/support/Pixels.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

// Helpers shared by the drawing tool's tests: the tool opened as the user opens it, the mouse on its
// canvas through Qt's own delivery, and looks at the back buffer and the canvas.
namespace drawingtest {

const platform::Color kWhite = platform::RGB(255, 255, 255);
const platform::Color kRed = platform::RGB(255, 0, 0);
const platform::Color kBlue = platform::RGB(0, 0, 255);

// The size dialog's OK with the sides typed in (an empty text leaves a side untouched).
inline DrawWindow& openDrawing(const QString& width = {}, const QString& height = {})
{
    SizeWindow& dialog = SizeWindow::instance();
    if (!width.isEmpty())
        dialog.WidthField->setText(width);
    if (!height.isEmpty())
        dialog.HeightField->setText(height);
    dialog.PushButton1->Push();
    return DrawWindow::instance();
}

// Palette rows, chosen as the user chooses them.
enum ToolRow { PenRow = 0, RectangleRow = 1, CircleRow = 2, LineRow = 3, FillRectangleRow = 4, FillCircleRow = 5 };
enum ColorRow { BlackRow = 0, RedRow = 1, BlueRow = 3, WhiteRow = 4, FreeColorRow = 8, ColorPickerRow = 9 };

// Chooses the row that shows the caption, as the user reads it.
inline void chooseCaption(platform::PopupMenu& menu, const QString& caption)
{
    for (int row = 0; row < menu.ListCount(); ++row) {
        if (menu.List(row) == caption) {
            menu.chooseRow(row);
            return;
        }
    }
    QTest::qFail(qPrintable(QStringLiteral("no row \"%1\"").arg(caption)), __FILE__, __LINE__);
}

inline void chooseTool(int row)
{
    ToolWindow::instance().ToolMenu->chooseRow(row);
}

inline void chooseColor(int row)
{
    ToolWindow::instance().ColorMENU->chooseRow(row);
}

inline void chooseSize(int pixels)
{
    ToolWindow::instance().SizeMenu->chooseRow(pixels - 1);
}

inline void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* canvas = DrawWindow::instance().RealCanvas->widget();
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

inline void press(QPoint at)
{
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
}

inline void drag(QPoint to)
{
    sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
}

inline void release(QPoint at)
{
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
}

inline void move(QPoint to)
{
    sendMouse(QEvent::MouseMove, to, Qt::NoButton);
}

inline void leave()
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(DrawWindow::instance().RealCanvas->widget(), &event);
}

// A press, drags through the points, and the release at the last point or where given.
inline void stroke(QPoint from, std::initializer_list<QPoint> through, std::optional<QPoint> releaseAt = {})
{
    press(from);
    QPoint last = from;
    for (const QPoint p : through) {
        drag(p);
        last = p;
    }
    release(releaseAt.value_or(last));
}

inline const QImage& backBuffer()
{
    return DrawWindow::instance().drawing().jpicture->image();
}

inline platform::Color canvasPixel(int x, int y)
{
    return DrawWindow::instance().RealCanvas->graphics().pixel(x, y);
}

// The smallest rectangle of the image holding every pixel of that colour.
inline QRect inkOf(const QImage& image, platform::Color color)
{
    return inkBounds(image, image.rect(), [color](platform::Color c) { return c == color; });
}

// Whether the canvas shows exactly the back buffer.
inline bool canvasShowsBackBuffer()
{
    const QImage& drawing = backBuffer();
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (canvasPixel(x, y) != pixelAt(drawing, x, y))
                return false;
        }
    }
    return true;
}

}  // namespace drawingtest
