/*
 * Draws onto one of two kinds of surface: a painter held elsewhere, with a size given at
 * construction, or a QImage that gets a fresh painter for each operation. Every operation builds
 * its drawing as a lambda and hands it to paint(). paint() turns off shape antialiasing, runs the
 * lambda and, for image surfaces, reports the touched rectangle (clipped to the image) to the
 * Changed callback. Colour, pen and font are read from the shared GraphicsState at each call, so a
 * setter takes effect on the next operation. Ovals become one rectangle per pixel row, and a line
 * drawn with a wide pen becomes a filled hull.
 */
#include "platform/Graphics.h"

#include "platform/Fonts.h"
#include "platform/Picture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

Graphics::Graphics(QPainter* painter, GraphicsState* state, int width, int height)
    : m_painter(painter)
    , m_state(state)
    , m_width(width)
    , m_height(height)
{
}

Graphics::Graphics(QImage* image, GraphicsState* state, Changed changed)
    : m_image(image)
    , m_state(state)
    , m_changed(std::move(changed))
{
}

int Graphics::Width() const
{
    // An image surface measures the image itself, even after setPainter; a painter surface uses
    // the size given at construction.
    return m_image ? m_image->width() : m_width;
}

int Graphics::Height() const
{
    return m_image ? m_image->height() : m_height;
}

QFont Graphics::currentFont() const
{
    // A TextSize of 0 or below falls back to kDefaultTextSize.
    const double size = m_state->TextSize > 0 ? m_state->TextSize : kDefaultTextSize;
    return makeFont(m_state->TextFont, size, m_state->Bold, m_state->Italic, m_state->Underline);
}

void Graphics::paint(const std::function<void(QPainter&)>& body, const QRect& area)
{
    // save/restore keeps the pen, brush and composition mode a body sets from leaking into a
    // borrowed painter's later use; shapes stay aliased so they cover whole pixels only.
    auto prepare = [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        body(p);
        p.restore();
    };
    // A held painter takes precedence over the image, and nothing is reported to m_changed in that
    // case.
    if (m_painter) {
        prepare(*m_painter);
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    {
        // The inner scope ends this painter before m_changed is called.
        QPainter p(m_image);
        prepare(p);
    }
    if (m_changed) {
        // A surface-wide area such as kEverywhere shrinks here to the image's own rectangle.
        const QRect touched = area.intersected(m_image->rect());
        if (!touched.isEmpty())
            m_changed(touched);
    }
}

namespace {
QPen penFor(const GraphicsState& s)
{
    QPen pen(s.ForeColor.toQColor());
    // In its only caller both pen sizes are at most 1, so the width works out to 1.
    pen.setWidth(std::max(1, std::max(s.PenWidth, s.PenHeight)));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// A box given with a negative width or height reaches left of or above its corner.
QRect normalisedBox(int x, int y, int width, int height)
{
    // For example (10, 5, -4, 3) becomes the box at (6, 5) sized 4 by 3.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return QRect(x, y, width, height);
}

// Everything a surface-wide operation (text) may touch.
const QRect kEverywhere(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

void fillRows(QPainter& p, const QVector<QRect>& rows, Color color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color.toQColor());
    p.drawRects(rows);
}

// The pixel columns an oval covers on one of its rows, relative to its box: a pixel belongs to the
// oval when its centre lies inside. Returns false when the row has none.
bool ovalSpan(int width, int height, int row, int& left, int& right)
{
    // a and b are the half axes, dy is the row centre's distance from the middle in half-heights,
    // and dx is the oval's half-width at that row. Column c counts when c + 0.5 lies within dx of
    // a. Example: a 4 by 4 box, row 0: dy = -0.75, dx ≈ 1.32, so left = ceil(0.18) = 1 and right =
    // floor(2.82) = 2.
    const double a = width / 2.0;
    const double b = height / 2.0;
    const double dy = (row + 0.5 - b) / b;
    const double t = 1.0 - dy * dy;
    if (t < 0)
        return false;
    const double dx = a * std::sqrt(t);
    left = std::max(0, static_cast<int>(std::ceil(a - dx - 0.5)));
    right = std::min(width - 1, static_cast<int>(std::floor(a + dx - 0.5)));
    return left <= right;
}

}  // namespace

// Ovals are built from one rectangle per pixel row rather than drawn by QPainter, whose aliased
// ellipses lose a row at the top and spill one below the box.
QVector<QRect> ovalRows(const QRect& box)
{
    QVector<QRect> rows;
    // Rows with no covered pixel add nothing, so the result can hold fewer rects than the box has
    // rows.
    rows.reserve(box.height());
    for (int row = 0; row < box.height(); ++row) {
        int left = 0;
        int right = 0;
        if (ovalSpan(box.width(), box.height(), row, left, right))
            rows << QRect(box.x() + left, box.y() + row, right - left + 1, 1);
    }
    return rows;
}

QVector<QRect> ovalFrameRows(const QRect& box, int penWidth, int penHeight)
{
    const int pw = std::max(1, penWidth);
    const int ph = std::max(1, penHeight);
    // The hole is the oval of the box inset by the pen on every side; each row becomes the outer
    // span minus the hole's span, so up to two rects.
    const QRect inner = box.adjusted(pw, ph, -pw, -ph);
    QVector<QRect> rows;
    rows.reserve(2 * box.height());
    for (int row = 0; row < box.height(); ++row) {
        int left = 0;
        int right = 0;
        if (!ovalSpan(box.width(), box.height(), row, left, right))
            continue;
        int innerLeft = 0;
        int innerRight = -1;
        // Maps the box row to the inset box's row; rows within ph of the top or bottom fall
        // outside it and stay solid.
        const int innerRow = row - ph;
        if (inner.width() > 0 && inner.height() > 0 && innerRow >= 0 && innerRow < inner.height()
            && ovalSpan(inner.width(), inner.height(), innerRow, innerLeft, innerRight)) {
            // Shifts the hole into box columns and keeps at least one outline pixel on each side
            // of it.
            innerLeft = std::max(innerLeft + pw, left + 1);
            innerRight = std::min(innerRight + pw, right - 1);
        }
        const int y = box.y() + row;
        // innerLeft 0 and innerRight -1 make this the default whenever the row has no hole.
        if (innerLeft > innerRight) {
            rows << QRect(box.x() + left, y, right - left + 1, 1);
            continue;
        }
        rows << QRect(box.x() + left, y, innerLeft - left, 1);
        rows << QRect(box.x() + innerRight + 1, y, right - innerRight, 1);
    }
    return rows;
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    const int penWidth = std::max(1, m_state->PenWidth);
    const int penHeight = std::max(1, m_state->PenHeight);
    // Extends the endpoints' bounds by the pen so the pen rectangle at the lower-right end is
    // included.
    const QRect area(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QPoint(std::max(x1, x2) + penWidth, std::max(y1, y2) + penHeight));
    paint([&](QPainter& p) {
        if (x1 == x2 && y1 == y2) {
            // A line to its own start is the pen's dot.
            p.fillRect(x1, y1, penWidth, penHeight, m_state->ForeColor.toQColor());
            return;
        }
        // A one-pixel pen is left to QPainter's aliased line.
        if (m_state->PenWidth <= 1 && m_state->PenHeight <= 1) {
            p.setPen(penFor(*m_state));
            p.drawLine(x1, y1, x2, y2);
            return;
        }
        // A pen wider than a pixel is a rectangle whose top-left corner follows the line; the line
        // covers the hull of the rectangle at its two ends, taken from left to right.
        p.setPen(Qt::NoPen);
        p.setBrush(m_state->ForeColor.toQColor());
        const int w = std::max(1, m_state->PenWidth);
        const int h = std::max(1, m_state->PenHeight);
        QPoint a(x1, y1);
        QPoint b(x2, y2);
        // Ordered by x, so only the vertical direction picks the hull shape.
        if (b.x() < a.x())
            std::swap(a, b);
        QPolygon hull;
        if (b.y() >= a.y()) {  // down to the right: the top-right and bottom-left corners bound it
            // Example: a = (0, 0), b = (10, 5), pen 3 by 2 gives (0,0), (3,0), (13,5), (13,7),
            // (10,7), (0,2).
            hull << a << a + QPoint(w, 0) << b + QPoint(w, 0) << b + QPoint(w, h) << b + QPoint(0, h)
                 << a + QPoint(0, h);
        } else {  // up to the right: the top-left and bottom-right corners bound it
            hull << a << b << b + QPoint(w, 0) << b + QPoint(w, h) << a + QPoint(w, h) << a + QPoint(0, h);
        }
        // Both end rectangles are filled as well as the hull between them.
        p.drawRect(x1, y1, w, h);
        p.drawRect(x2, y2, w, h);
        p.drawPolygon(hull);
    }, area);
}

void Graphics::DrawRect(int left, int top, int signedWidth, int signedHeight)
{
    const QRect box = normalisedBox(left, top, signedWidth, signedHeight);
    if (box.isEmpty())
        return;
    const int x = box.x();
    const int y = box.y();
    const int width = box.width();
    const int height = box.height();
    paint([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_state->ForeColor.toQColor());
        const int w = std::max(1, m_state->PenWidth);
        const int h = std::max(1, m_state->PenHeight);
        // Four bands as thick as the pen, each clamped to the box. A pen thicker than half the box
        // makes opposing bands overlap: width 5 with pen 3 gives columns 0–2 and 2–4, a solid box.
        p.drawRect(x, y, width, std::min(h, height));
        p.drawRect(x, y + height - std::min(h, height), width, std::min(h, height));
        p.drawRect(x, y, std::min(w, width), height);
        p.drawRect(x + width - std::min(w, width), y, std::min(w, width), height);
    }, box);
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    const QRect box = normalisedBox(x, y, width, height);
    if (box.isEmpty())
        return;
    paint([&](QPainter& p) { p.fillRect(box, m_state->ForeColor.toQColor()); }, box);
}

void Graphics::ClearRect(int x, int y, int width, int height)
{
    const QRect box = normalisedBox(x, y, width, height);
    if (box.isEmpty())
        return;
    paint([&](QPainter& p) {
        if (m_image) {
            // Source composition replaces the pixels; blending transparent over them would leave
            // them unchanged.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(box, Qt::transparent);
        } else {
            // A painter surface is cleared to white instead.
            p.fillRect(box, Qt::white);
        }
    }, box);
}

void Graphics::DrawOval(int x, int y, int width, int height)
{
    const QRect box = normalisedBox(x, y, width, height);
    if (box.isEmpty())
        return;
    // The rows are computed before painting, so the body only fills them.
    const QVector<QRect> rows = ovalFrameRows(box, m_state->PenWidth, m_state->PenHeight);
    paint([&](QPainter& p) { fillRows(p, rows, m_state->ForeColor); }, box);
}

void Graphics::FillOval(int x, int y, int width, int height)
{
    const QRect box = normalisedBox(x, y, width, height);
    if (box.isEmpty())
        return;
    const QVector<QRect> rows = ovalRows(box);
    paint([&](QPainter& p) { fillRows(p, rows, m_state->ForeColor); }, box);
}

void Graphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    // The extent of the text is not worked out, so the whole surface is reported and paint() clips
    // it.
    paint([&](QPainter& p) {
        p.setPen(m_state->ForeColor.toQColor());
        p.setFont(currentFont());
        if (wrapWidth <= 0) {
            p.drawText(QPoint(x, y), text);
            return;
        }
        QTextLayout layout(text, p.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const QFontMetrics metrics(p.font());
        // Lines are positioned relative to the layout origin: the first at 0, each next one below
        // by the previous line's height.
        double lineY = y - metrics.ascent();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wrapWidth);
            line.setPosition(QPointF(0, lineY - (y - metrics.ascent())));
            lineY += line.height();
        }
        layout.endLayout();
        // The origin is one ascent above y, so the first line's baseline lands on y.
        layout.draw(&p, QPointF(x, y - metrics.ascent()));
        (void)condense;
    }, kEverywhere);
}

int Graphics::StringWidth(const QString& text) const
{
    // Measures with the state's current font, so set the font before measuring.
    return QFontMetrics(currentFont()).horizontalAdvance(text);
}

int Graphics::TextHeight() const
{
    return QFontMetrics(currentFont()).height();
}

int Graphics::TextAscent() const
{
    return QFontMetrics(currentFont()).ascent();
}

void Graphics::DrawPicture(const Picture* picture, int x, int y)
{
    if (!picture)
        return;
    // Reports the picture's own size at (x, y) as the changed area.
    paint([&](QPainter& p) { p.drawImage(QPoint(x, y), picture->image()); },
          QRect(x, y, picture->Width(), picture->Height()));
}

void Graphics::DrawPicture(const Picture* picture, int x, int y, int width, int height, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight)
{
    if (!picture || width <= 0 || height <= 0)
        return;
    // A negative source size runs to the picture's edge: width 100 and sourceX 30 give 70.
    const int sw = sourceWidth < 0 ? picture->Width() - sourceX : sourceWidth;
    const int sh = sourceHeight < 0 ? picture->Height() - sourceY : sourceHeight;
    // A source start at or past the edge leaves nothing to draw.
    if (sw <= 0 || sh <= 0)
        return;
    paint([&](QPainter& p) {
        p.drawImage(QRect(x, y, width, height), picture->image(), QRect(sourceX, sourceY, sw, sh));
    }, QRect(x, y, width, height));
}

void Graphics::DrawCautionIcon(int x, int y)
{
    paint([&](QPainter& p) {
        const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        // The icon is always fitted into 32 by 32 pixels.
        icon.paint(&p, QRect(x, y, 32, 32));
    }, QRect(x, y, 32, 32));
}

void Graphics::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    if (m_image && !m_painter) {
        // Straight into the bits: loops that set many pixels must not start a painter for each.
        m_image->setPixel(x, y, 0xff000000u | c.rgb);
        if (m_changed)
            m_changed(QRect(x, y, 1, 1));
        return;
    }
    // A painter surface (or an image with a painter set) gets a 1 by 1 fill instead.
    paint([&](QPainter& p) { p.fillRect(x, y, 1, 1, c.toQColor()); }, QRect(x, y, 1, 1));
}

Color Graphics::pixel(int x, int y) const
{
    // A painter-only surface has no pixels to read, so it returns the default Color, as it does
    // off the image.
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return Color{};
    return Color{static_cast<std::uint32_t>(m_image->pixel(x, y) & 0xffffff)};
}

}  // namespace platform
