/*
 * Implements the window's standard controls on Qt widgets. Every control but Timer creates its Qt
 * widget in its constructor and hands it to Control through setWidget. Each wires the widget's
 * signals or events to its std::function handlers, and every handler call runs through guarded.
 * TextStyled keeps the font fields and calls the subclass's applyTextStyle after each change, so
 * every setter restyles the widget at once. Canvas pairs a private widget with an offscreen
 * surface: paintOn runs Paint only when a full repaint is needed and otherwise copies the surface,
 * while surfaceChanged gathers drawing on that surface into one pending rectangle.
 */
#include "platform/Controls.h"

#include "platform/EditActions.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace platform {

// ---------------------------------------------------------------------------------------------
// TextStyled

void TextStyled::setTextFont(const QString& font)
{
    m_font = font;
    // Restyles at once through the subclass's override; changing the field alone would show
    // nothing on screen.
    applyTextStyle();
}

void TextStyled::setTextSize(double size)
{
    m_size = size;
    applyTextStyle();
}

void TextStyled::setBold(bool on)
{
    m_bold = on;
    applyTextStyle();
}

void TextStyled::setItalic(bool on)
{
    m_italic = on;
    applyTextStyle();
}

void TextStyled::setUnderline(bool on)
{
    m_underline = on;
    applyTextStyle();
}

void TextStyled::setTextColor(Color color)
{
    m_color = color;
    applyTextStyle();
}

void TextStyled::setTextStyle(const QString& font, double size, bool bold, bool italic, bool underline)
{
    m_font = font;
    m_size = size;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    // One restyle for all five fields, instead of the five that separate setters would cost.
    applyTextStyle();
}

// ---------------------------------------------------------------------------------------------
// PushButton

PushButton::PushButton(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& caption)
    : Control(window, name, nullptr, bounds, locks)
    , m_button(new QPushButton)
{
    m_button->setText(caption);
    // Without this, Qt makes a focused button in a dialog the default one; here only setDefault
    // chooses it.
    m_button->setAutoDefault(false);
    setWidget(m_button);
    // Applies the TextStyled defaults, so a fresh button already carries them before any setter
    // runs.
    applyTextStyle();
    // Every click, whether by mouse, keyboard or Push, runs onAction, and only when one is set.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (onAction)
            guarded(onAction);
    });
}

QString PushButton::Caption() const
{
    return m_button->text();
}

void PushButton::setCaption(const QString& caption)
{
    m_button->setText(caption);
}

void PushButton::setDefault(bool on)
{
    m_default = on;
    m_button->setDefault(on);
}

void PushButton::Push()
{
    // Push on a disabled control does nothing, as a click on it would.
    if (!Enabled())
        return;
    m_button->click();
}

void PushButton::applyTextStyle()
{
    m_button->setFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
}

// ---------------------------------------------------------------------------------------------
// StaticText

StaticText::StaticText(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& text)
    : Control(window, name, nullptr, bounds, locks)
    , m_label(new QLabel)
{
    // Plain text, so user strings such as "<b>" show as typed rather than being read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setWidget(m_label);
    setText(text);
    applyTextStyle();
}

void StaticText::setText(const QString& text)
{
    // m_text keeps the text exactly as given, so Text() returns it unchanged and setMultiline can
    // rebuild what is shown from it.
    m_text = text;
    QString shown = text;
    // CRLF is replaced first, so "a\r\nb" becomes "a\nb" rather than "a\n\nb", as the lone-CR pass
    // would make it.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!m_label->wordWrap()) {
        // A one-line label shows its first line; a trailing line end shows nothing.
        while (shown.endsWith(QLatin1Char('\n')))
            shown.chop(1);
    }
    m_label->setText(shown);
}

void StaticText::setMultiline(bool on)
{
    // Re-running setText applies or drops the trailing-line-end trimming, which depends on word
    // wrap.
    m_label->setWordWrap(on);
    setText(m_text);
}

void StaticText::setAlignment(int alignment)
{
    // Any value other than AlignCenter or AlignRight, 0 included, falls back to left; the text
    // always stays at the top.
    Qt::Alignment h = Qt::AlignLeft;
    if (alignment == AlignCenter)
        h = Qt::AlignHCenter;
    else if (alignment == AlignRight)
        h = Qt::AlignRight;
    m_label->setAlignment(h | Qt::AlignTop);
}

void StaticText::setBackColor(std::optional<Color> color)
{
    // An empty optional turns background filling off so the window shows through; the palette's
    // Window colour is then left as it was.
    m_label->setAutoFillBackground(color.has_value());
    if (color) {
        QPalette p = m_label->palette();
        p.setColor(QPalette::Window, color->toQColor());
        m_label->setPalette(p);
    }
}

void StaticText::widenToShowText(int rightLimit)
{
    // Measures in the label's current font, so the result follows the latest applyTextStyle.
    const QFontMetrics metrics(m_label->font());
    // Section 0 is the text before the first line end, or the whole text when it has none.
    const QString line = m_label->text().section(QLatin1Char('\n'), 0, 0);
    const QMargins margins = m_label->contentsMargins();
    // The ink may reach past the advance (a slanted glyph) as well as stop short of it.
    const int needed = std::max(metrics.horizontalAdvance(line), metrics.boundingRect(line).right() + 1)
        + margins.left() + margins.right();
    // The width never shrinks and never passes rightLimit: with Left 10, Width 50, needed 80 and
    // rightLimit 70, the result is max(50, min(80, 60)) = 60.
    setWidth(std::max(Width(), std::min(needed, rightLimit - Left())));
}

void StaticText::applyTextStyle()
{
    m_label->setFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
    // Only WindowText is set here, the role a label draws its text in; setBackColor handles the
    // Window role separately.
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, m_color.toQColor());
    m_label->setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// TextField

TextField::TextField(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& text)
    : Control(window, name, nullptr, bounds, locks)
    , m_edit(new QLineEdit)
{
    // The text is set before the textChanged connection below, so construction never raises
    // onTextChange.
    m_edit->setText(text);
    setWidget(m_edit);
    applyTextStyle();
    // The control filters its own editor's key presses; see eventFilter.
    m_edit->installEventFilter(this);
    // textChanged fires for setText calls as well as typing, so changes made by code also reach
    // onTextChange.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (onTextChange)
            guarded(onTextChange);
    });
}

QString TextField::Text() const
{
    return m_edit->text();
}

void TextField::setText(const QString& text)
{
    m_edit->setText(text);
}

void TextField::setReadOnly(bool on)
{
    m_edit->setReadOnly(on);
}

void TextField::setPassword(bool on)
{
    m_edit->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setBackColor(Color color)
{
    // The back colour goes through applyTextStyle because that rebuilds the Text and Base roles of
    // the palette together.
    m_back = color;
    applyTextStyle();
}

void TextField::setAlignment(int alignment)
{
    Qt::Alignment h = Qt::AlignLeft;
    // 1 centres and 2 right-aligns; anything else is left, and the text is always centred
    // vertically.
    if (alignment == 1)
        h = Qt::AlignHCenter;
    else if (alignment == 2)
        h = Qt::AlignRight;
    m_edit->setAlignment(h | Qt::AlignVCenter);
}

void TextField::setBorder(bool on)
{
    m_edit->setFrame(on);
}

void TextField::selectAll()
{
    m_edit->selectAll();
}

bool TextField::runEditAction(const QString& itemName)
{
    // Delegates to the shared text-widget routine, giving it the edit's del as the delete action,
    // and returns that routine's result.
    return runTextWidgetEditAction(*m_edit, itemName, [this] { m_edit->del(); });
}

void TextField::applyTextStyle()
{
    m_edit->setFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
    // Starts from the edit's current palette, so roles other than Text and Base keep their values.
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, m_color.toQColor());
    p.setColor(QPalette::Base, m_back.toQColor());
    m_edit->setPalette(p);
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the edit are offered, and only while an onKeyDown handler is set.
    if (watched == m_edit && event->type() == QEvent::KeyPress && onKeyDown) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that produce no text, such as arrows or modifiers alone, skip onKeyDown and reach
        // the edit as usual.
        if (!key->text().isEmpty()) {
            bool consumed = false;
            // consumed starts false, so unless the handler returns true the key still reaches the
            // field.
            guarded([&] { consumed = onKeyDown(key->text()); });
            // Returning true stops the event here, so the edit never sees the key.
            return consumed;
        }
    }
    return Control::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Canvas

namespace {

// Forwards the paint, resize and mouse events of a canvas's widget to its Canvas, and remembers
// whether the current press was claimed.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas* canvas)
        : m_canvas(canvas)
    {
        // Tracking delivers move events with no button held, which onMouseMove needs.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        // Only the exposed rectangle is passed, so paintOn can copy just that part of the surface.
        m_canvas->paintOn(painter, e->rect());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // Marks the canvas for a full Paint at its next paint event.
        m_canvas->sizeChanged();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // The press decides, through onMouseDown, whether the drag and release that follow are
        // reported.
        m_claimed = m_canvas->pressAt(p.x(), p.y());
        // Accepted whether claimed or not, so the press never passes to the widget beneath.
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // With the left button down a move is a drag, reported only for a claimed press; an
        // unclaimed drag raises neither drag nor move.
        if (e->buttons() & Qt::LeftButton) {
            if (m_claimed && m_canvas->onMouseDrag)
                guarded([&] { m_canvas->onMouseDrag(p.x(), p.y()); });
        } else if (m_canvas->onMouseMove) {
            guarded([&] { m_canvas->onMouseMove(p.x(), p.y()); });
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        if (m_claimed && m_canvas->onMouseUp)
            guarded([&] { m_canvas->onMouseUp(p.x(), p.y()); });
        // Cleared on every release so the next press starts unclaimed.
        m_claimed = false;
    }
    void enterEvent(QEnterEvent*) override
    {
        if (m_canvas->onMouseEnter)
            guarded(m_canvas->onMouseEnter);
    }
    void leaveEvent(QEvent*) override
    {
        if (m_canvas->onMouseExit)
            guarded(m_canvas->onMouseExit);
    }

private:
    Canvas* m_canvas;
    bool m_claimed = false;
};

}  // namespace

Canvas::Canvas(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
{
    setWidget(new CanvasWidget(this));
}

Canvas::~Canvas() = default;

void Canvas::setBackdrop(PicturePtr picture)
{
    m_backdrop = std::move(picture);
    // Refresh sets m_needsPaint, so the new backdrop appears through a full Paint.
    Refresh();
}

void Canvas::Refresh(bool eraseBackground)
{
    // Forces the next paintOn to run Paint, even once a surface exists.
    m_needsPaint = true;
    Control::Refresh(eraseBackground);
}

void Canvas::sizeChanged()
{
    // Only flags the need; no update is requested here.
    m_needsPaint = true;
}

void Canvas::PaintStretchedBackdrop(Graphics& g)
{
    Window::PaintStretchedBackdrop(g, m_backdrop, Width(), Height());
}

Graphics& Canvas::graphics()
{
    // Made once, on first use; from then on paintOn copies the surface instead of running Paint
    // each time. Its callback reports every drawn rectangle to surfaceChanged.
    if (!m_surfaceGraphics) {
        m_surfaceGraphics = std::make_unique<Graphics>(&m_surface, &m_state,
                                                       [this](const QRect& area) { surfaceChanged(area); });
    }
    // Runs on every call, so a canvas resized since the last call has a surface of its new size
    // before drawing.
    fitSurface();
    return *m_surfaceGraphics;
}

void Canvas::fitSurface()
{
    // At least 1 by 1, so a canvas of zero width or height still has a valid image.
    const QSize size(std::max(1, Width()), std::max(1, Height()));
    if (m_surface.size() == size)
        return;
    // Old pixels keep their place at the top-left and new parts start transparent: growing 100x50
    // to 120x50 leaves columns 100 to 119 clear, while shrinking crops.
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_surface.isNull()) {
        QPainter p(&grown);
        // Source copies the old pixels as they are, alpha included, instead of blending them onto
        // the transparent image.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(grown);  // the surface's Graphics keeps pointing at this member
}

void Canvas::surfaceChanged(const QRect& area)
{
    // During Paint a change is only recorded; paintOn decides after Paint what still needs an
    // update.
    if (m_painting) {
        m_changedInPaint |= area;
        return;
    }
    // One growing rectangle per trip through the event loop: a loop that sets thousands of single
    // pixels must not hand Qt thousands of rectangles to merge.
    if (m_pendingArea.contains(area) || !widget())
        return;
    // The pending rectangle is the bounding box of every change since the last paint: pixels at
    // (0,0) and (9,9) make one 10 by 10 update.
    m_pendingArea |= area;
    widget()->update(m_pendingArea);
}

void Canvas::takeWindowDrawing(const QImage& layer, const QRect& area)
{
    // area is in window coordinates; only the part of it over the canvas is taken.
    const QRect onWindow = area.intersected(QRect(Left(), Top(), Width(), Height()));
    if (onWindow.isEmpty())
        return;
    graphics();  // the surface at the canvas's size
    // Converts to surface coordinates: for a canvas at (30,20), window pixel (35,25) lands at
    // (5,5).
    const QPoint at = onWindow.topLeft() - QPoint(Left(), Top());
    if (onWindow.width() == 1 && onWindow.height() == 1) {
        // Single pixels (point patterns) skip the painter; anything not fully opaque is blended.
        const QRgb pixel = layer.pixel(onWindow.topLeft());
        // A fully transparent pixel changes nothing, so no update is raised.
        if (qAlpha(pixel) == 0)
            return;
        if (qAlpha(pixel) == 255) {
            // setPixel writes the value straight, which gives the same result as blending only
            // when alpha is 255.
            m_surface.setPixel(at, pixel);
            surfaceChanged(QRect(at, QSize(1, 1)));
            return;
        }
    }
    {
        QPainter p(&m_surface);
        // The default composition blends the layer's partly transparent pixels over what the
        // surface holds.
        p.drawImage(at, layer, onWindow);
    }
    surfaceChanged(QRect(at, onWindow.size()));
}

void Canvas::paintOn(QPainter& painter, const QRect& area)
{
    // Paint is skipped only when a surface exists and nothing has asked for a full repaint; before
    // the first graphics() call every paint event runs Paint.
    const bool surfaceOnly = m_surfaceGraphics && !m_needsPaint;
    if (!surfaceOnly) {
        Graphics g(&painter, &m_state, Width(), Height());
        // The backdrop goes first, at the top-left corner, so Paint draws over it.
        if (m_backdrop)
            g.DrawPicture(m_backdrop, 0, 0);
        m_needsPaint = false;
        // While set, drawing on the surface from inside Paint lands in m_changedInPaint instead of
        // requesting updates.
        m_painting = true;
        if (onPaint)
            guarded([&] { onPaint(g); });
        m_painting = false;
    }
    // This paint covers what was pending; the next change starts a new rectangle.
    m_pendingArea = QRect();
    if (m_surfaceGraphics) {
        // Refitted here too, so the surface copied matches the canvas's current size.
        fitSurface();
        // Copies only the exposed rectangle, at the same place, over whatever Paint drew.
        painter.drawImage(area, m_surface, area);
    }
    // What Paint drew on the surface beyond the area being painted reaches the screen next time round.
    const QRect later = m_changedInPaint;
    m_changedInPaint = QRect();
    if (!later.isEmpty() && !area.contains(later))
        surfaceChanged(later);
}

bool Canvas::pressAt(int x, int y)
{
    // Without a handler every press is claimed, so drag and up events still reach their handlers.
    if (!onMouseDown)
        return true;
    bool claimed = false;
    guarded([&] { claimed = onMouseDown(x, y); });
    return claimed;
}

// ---------------------------------------------------------------------------------------------
// Oval and Line

namespace {

class OvalWidget : public QWidget {
public:
    explicit OvalWidget(Oval* oval)
        : m_oval(oval)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // No pen: both fill and border are brushed row rectangles.
        p.setPen(Qt::NoPen);
        const QRect box = rect();
        if (m_oval->hasFill()) {
            p.setBrush(m_oval->FillColor().toQColor());
            // The fill is painted first so the border rows cover its edge.
            p.drawRects(ovalRows(box));
        }
        // A width of 0 or less draws no border.
        if (const int bw = m_oval->BorderWidth(); bw > 0) {
            p.setBrush(m_oval->BorderColor().toQColor());
            p.drawRects(ovalFrameRows(box, bw, bw));
        }
    }
    void resizeEvent(QResizeEvent* e) override
    {
        // The oval's own shape takes presses: a press in a corner of its box reaches whatever
        // lies beneath, another oval whose box overlaps this one included.
        QWidget::resizeEvent(e);
        const QVector<QRect> rows = ovalRows(rect());
        QRegion shape;
        // Remade on every resize from the same rows the fill uses, since they depend on the box.
        shape.setRects(rows.constData(), static_cast<int>(rows.size()));
        setMask(shape);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!m_oval->onMouseDown) {
            e->ignore();  // falls through to whatever lies beneath
            return;
        }
        const QPoint pos = e->position().toPoint();
        bool claimed = false;
        guarded([&] { claimed = m_oval->onMouseDown(pos.x(), pos.y()); });
        // Decides whether the following release reaches onMouseUp.
        m_claimed = claimed;
        // A press on an oval that has a handler stops here, claimed or not.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_claimed && m_oval->onMouseUp) {
            const QPoint pos = e->position().toPoint();
            guarded([&] { m_oval->onMouseUp(pos.x(), pos.y()); });
        }
        m_claimed = false;
    }
    void enterEvent(QEnterEvent*) override
    {
        if (m_oval->onMouseEnter)
            guarded(m_oval->onMouseEnter);
    }
    void leaveEvent(QEvent*) override
    {
        if (m_oval->onMouseExit)
            guarded(m_oval->onMouseExit);
    }

private:
    Oval* m_oval;
    bool m_claimed = false;
};

class LineWidget : public QWidget {
public:
    explicit LineWidget(Line* line)
        : m_line(line)
    {
        // A line never takes the mouse; presses reach whatever lies under its bounds.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A local state holding only the line's colour and square pen, built afresh for each
        // paint.
        GraphicsState state;
        state.ForeColor = m_line->BorderColor();
        state.PenWidth = state.PenHeight = m_line->BorderWidth();
        Graphics g(&p, &state, width(), height());
        // Subtracting the bounds' top-left turns the window ends into widget coordinates, which
        // equal m_start and m_end.
        g.DrawLine(m_line->X1() - m_line->Left(), m_line->Y1() - m_line->Top(), m_line->X2() - m_line->Left(),
                   m_line->Y2() - m_line->Top());
    }

private:
    Line* m_line;
};

}  // namespace

Oval::Oval(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
{
    setWidget(new OvalWidget(this));
}

void Oval::setFillColor(Color c)
{
    m_fill = c;
    Refresh();
}

void Oval::setBorderColor(Color c)
{
    m_border = c;
    Refresh();
}

void Oval::setBorderWidth(int w)
{
    m_borderWidth = w;
    Refresh();
}

void Oval::setHasFill(bool on)
{
    m_hasFill = on;
    Refresh();
}

Line::Line(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
{
    setWidget(new LineWidget(this));
    // The bottom-right pixel is left + width - 1: bounds at (10,10), 5 by 3, run the line from
    // (10,10) to (14,12), and fitBounds with pen 1 gives back the same bounds.
    fitBounds(bounds.left, bounds.top, bounds.left + bounds.width - 1, bounds.top + bounds.height - 1);
}

void Line::setBorderColor(Color c)
{
    m_color = c;
    Refresh();
}

void Line::setBorderWidth(int w)
{
    // The ends are read before the width changes, because fitBounds rebuilds the bounds from them
    // and the new pen size.
    const QPoint start(X1(), Y1());
    const QPoint end(X2(), Y2());
    m_width = w;
    fitBounds(start.x(), start.y(), end.x(), end.y());
    Refresh();
}

void Line::setEnds(int x1, int y1, int x2, int y2)
{
    fitBounds(x1, y1, x2, y2);
    Refresh();
}

void Line::fitBounds(int x1, int y1, int x2, int y2)
{
    // A width below 1 still counts as one pixel, so the bounds are never empty.
    const int pen = std::max(1, m_width);
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    // Ends are stored relative to the new top-left: a line from (20,5) to (10,15) has bounds at
    // (10,5), start (10,0) and end (0,10).
    m_start = QPoint(x1 - left, y1 - top);
    m_end = QPoint(x2 - left, y2 - top);
    // The pen is added to the span because its top-left follows the line: pen 3 from (0,0) to
    // (10,0) needs 13 by 3.
    setBounds({left, top, std::abs(x2 - x1) + pen, std::abs(y2 - y1) + pen});
}

// ---------------------------------------------------------------------------------------------
// Timer

Timer::Timer(Window* window, const QString& name, int periodMs, Mode mode)
    : Control(window, name, nullptr, Bounds{}, Locks{})
    , m_timer(new QTimer(this))
    , m_period(periodMs)
    , m_mode(mode)
{
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Single mode turns Off before onAction runs, so the handler sees the timer as spent and
        // can call setMode to rearm it.
        if (m_mode == Single)
            m_mode = Off;
        if (onAction)
            guarded(onAction);
    });
    // Starts at once unless the mode is Off or the window is already closed.
    restart();
}

void Timer::setPeriod(int ms)
{
    m_period = ms;
    restart();
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    restart();
}

bool Timer::isRunning() const
{
    return m_timer->isActive();
}

void Timer::fire()
{
    // Does what a timeout does, with no wait; the running QTimer is left as it was.
    if (m_mode == Single)
        m_mode = Off;
    if (onAction)
        guarded(onAction);
}

void Timer::restart()
{
    // Every change stops the countdown first, so a new period counts from now rather than from the
    // old schedule.
    m_timer->stop();
    if (m_mode == Off || window()->isClosed())
        return;
    // Single mode makes the QTimer single-shot, so only one timeout arrives.
    m_timer->setSingleShot(m_mode == Single);
    // A period below 1 ms is raised to 1, so 0 or a negative value still gives a running timer.
    m_timer->start(std::max(1, m_period));
}

}  // namespace platform
