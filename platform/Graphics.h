#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QRect>
#include <QVector>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QFont;

namespace platform {

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

// Drawing state that belongs to a surface (a window, a canvas, a picture, a printed page) and
// persists from one use of the surface to the next: set the colour in one handler, draw in another.
struct GraphicsState {
    Color ForeColor = RGB(0, 0, 0);
    int PenWidth = 1;
    int PenHeight = 1;
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;  // 0: the platform's default size (12 pixels)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// A drawing surface. Coordinates are pixels from the surface's top-left corner; nothing is
// antialiased, so a shape covers exactly the pixels a pixel-exact drawing would.
class Graphics {
public:
    // A surface drawn through a painter that someone else holds (a paint event, a print job).
    Graphics(QPainter* painter, GraphicsState* state, int width, int height);
    // A surface in memory (a picture, the overlay of a window, a canvas's own surface): each operation
    // paints into it, then tells `changed` which rectangle of the image it may have touched.
    using Changed = std::function<void(const QRect& area)>;
    Graphics(QImage* image, GraphicsState* state, Changed changed = {});

    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Draws on through another painter from now on: a print job swaps in a painter that discards
    // the pages the user did not choose, while the code printing keeps the one surface.
    void setPainter(QPainter* painter) { m_painter = painter; }

    int Width() const;
    int Height() const;

    GraphicsState& state() { return *m_state; }
    Color ForeColor() const { return m_state->ForeColor; }
    void setForeColor(Color c) { m_state->ForeColor = c; }
    int PenWidth() const { return m_state->PenWidth; }
    void setPenWidth(int w) { m_state->PenWidth = w; }
    int PenHeight() const { return m_state->PenHeight; }
    void setPenHeight(int h) { m_state->PenHeight = h; }
    QString TextFont() const { return m_state->TextFont; }
    void setTextFont(const QString& f) { m_state->TextFont = f; }
    double TextSize() const { return m_state->TextSize; }
    void setTextSize(double s) { m_state->TextSize = s; }
    void setBold(bool b) { m_state->Bold = b; }
    void setItalic(bool b) { m_state->Italic = b; }
    void setUnderline(bool b) { m_state->Underline = b; }

    // Rectangles and ovals with a width or height below 0 reach left of or above (x, y); one of 0
    // draws nothing.
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int width, int height);
    void FillRect(int x, int y, int width, int height);
    void DrawOval(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    void ClearRect(int x, int y, int width, int height);
    // Text from its baseline at (x, y). A wrap width above 0 wraps the text into lines that wide.
    void DrawString(const QString& text, int x, int y, int wrapWidth = 0, bool condense = false);
    int StringWidth(const QString& text) const;
    int TextHeight() const;
    int TextAscent() const;
    // The whole picture, unscaled, at (x, y).
    void DrawPicture(const Picture* picture, int x, int y);
    // The source rectangle of the picture scaled into the destination rectangle. A source width or
    // height below 0 means "to the picture's edge".
    void DrawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth = -1, int sourceHeight = -1);
    void DrawPicture(const PicturePtr& p, int x, int y) { DrawPicture(p.get(), x, y); }
    void DrawPicture(const PicturePtr& p, int x, int y, int w, int h, int sx, int sy, int sw = -1, int sh = -1)
    {
        DrawPicture(p.get(), x, y, w, h, sx, sy, sw, sh);
    }
    // The system's caution icon with its top-left corner at (x, y).
    void DrawCautionIcon(int x, int y);

    // Single pixels; a pixel outside the surface is ignored.
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    friend class PixelBatch;  // sets many pixels straight in the image and reports them once

    QFont currentFont() const;

private:
    void paint(const std::function<void(QPainter&)>& body, const QRect& area);

    QPainter* m_painter = nullptr;
    QImage* m_image = nullptr;
    GraphicsState* m_state;
    int m_width = 0;
    int m_height = 0;
    Changed m_changed;
};

// The pixel rows of a filled oval, and of an oval's outline drawn with the given pen, each as a
// one-pixel-high rectangle within the box. Controls that show ovals draw the same pixels.
QVector<QRect> ovalRows(const QRect& box);
QVector<QRect> ovalFrameRows(const QRect& box, int penWidth, int penHeight);

}  // namespace platform
