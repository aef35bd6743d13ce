#pragma once

#include "platform/Color.h"
#include "platform/Control.h"
#include "platform/Graphics.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform {

class Window;

// Font, size, style and colour of a control's text. Sizes are pixels; 0 is the default size.
class TextStyled {
public:
    virtual ~TextStyled() = default;
    QString TextFont() const { return m_font; }
    double TextSize() const { return m_size; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    bool Underline() const { return m_underline; }
    Color TextColor() const { return m_color; }
    void setTextFont(const QString& font);
    void setTextSize(double size);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setTextColor(Color color);
    void setTextStyle(const QString& font, double size, bool bold = false, bool italic = false, bool underline = false);

protected:
    virtual void applyTextStyle() = 0;

    QString m_font = QStringLiteral("System");
    double m_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    Color m_color = RGB(0, 0, 0);
};

class PushButton : public Control, public TextStyled {
    Q_OBJECT
public:
    PushButton(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& caption = {});

    QString Caption() const;
    void setCaption(const QString& caption);
    bool Default() const { return m_default; }
    void setDefault(bool on);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }

    // Presses the button as a click would (when it is enabled).
    void Push();

    std::function<void()> onAction;

protected:
    void applyTextStyle() override;

private:
    QPushButton* m_button;
    bool m_default = false;
    bool m_cancel = false;
};

// A label. Its text is always plain text, never markup.
class StaticText : public Control, public TextStyled {
    Q_OBJECT
public:
    enum Alignment { AlignDefault = 0, AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    StaticText(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& text = {});

    QString Text() const { return m_text; }
    void setText(const QString& text);
    void setMultiline(bool on);
    void setAlignment(int alignment);
    // No background of its own unless one is set.
    void setBackColor(std::optional<Color> color);
    // Widens a one-line, left-aligned label whose text runs past its right edge, as far as the text
    // needs but never past rightLimit (a window x, where the next control begins). Its place and
    // height stay; what still does not fit is cut off as before.
    void widenToShowText(int rightLimit);

protected:
    void applyTextStyle() override;

private:
    QLabel* m_label;
    QString m_text;
};

// A one-line text field.
class TextField : public Control, public TextStyled {
    Q_OBJECT
public:
    TextField(Window* window, const QString& name, Bounds bounds, Locks locks, const QString& text = {});

    QString Text() const;
    void setText(const QString& text);
    void setReadOnly(bool on);
    void setPassword(bool on);
    void setBackColor(Color color);
    void setAlignment(int alignment);
    void setBorder(bool on);
    void selectAll();
    QLineEdit* lineEdit() const { return m_edit; }

    bool runEditAction(const QString& itemName) override;

    std::function<void()> onTextChange;
    // Return true to keep the key from the field.
    std::function<bool(const QString& key)> onKeyDown;

protected:
    void applyTextStyle() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    Color m_back = RGB(255, 255, 255);
};

// A drawing area with mouse events. Without a backdrop it is transparent, so the window shows
// through; with one, the platform draws the backdrop at the top-left corner before Paint runs.
//
// Drawing straight on the canvas (graphics(), outside its Paint event) shows at once, above what
// Paint drew, and stays until it is drawn over. Once the canvas has been drawn on so, the screen is
// refreshed from that surface alone, rectangle by rectangle, and Paint runs only when the canvas is
// first shown, changes size, is refreshed or gets a backdrop; so a handler that changes a few pixels
// of a large canvas costs what those pixels cost.
class Canvas : public Control {
    Q_OBJECT
public:
    Canvas(Window* window, const QString& name, Bounds bounds, Locks locks);
    ~Canvas() override;

    PicturePtr Backdrop() const { return m_backdrop; }
    void setBackdrop(PicturePtr picture);
    GraphicsState& graphicsState() { return m_state; }

    // The canvas's own surface, the canvas's size; it shares its colour and pen with the Paint
    // event's surface.
    Graphics& graphics();
    bool hasSurface() const { return m_surfaceGraphics != nullptr; }
    // Draws the area of a transparent layer (window pixels) over the canvas's own surface: what was
    // drawn straight on the window where this canvas covers it.
    void takeWindowDrawing(const QImage& layer, const QRect& area);
    // Repaints the canvas through its Paint event.
    void Refresh(bool eraseBackground = true) override;

    // The shared paint rule applied to this canvas.
    void PaintStretchedBackdrop(Graphics& g);

    std::function<void(Graphics& g)> onPaint;
    // MouseDown returns whether the press is claimed: only a claimed press raises MouseDrag and
    // MouseUp. A canvas without a MouseDown handler claims every press.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

    // Used by the canvas widget.
    void paintOn(QPainter& painter, const QRect& area);
    bool pressAt(int x, int y);

    void sizeChanged();

private:
    void surfaceChanged(const QRect& area);
    void fitSurface();

    PicturePtr m_backdrop;
    GraphicsState m_state;
    QImage m_surface;
    std::unique_ptr<Graphics> m_surfaceGraphics;
    bool m_needsPaint = true;
    bool m_painting = false;
    QRect m_pendingArea;      // surface changes waiting for the screen
    QRect m_changedInPaint;   // surface changes made by the Paint event itself
};

// An oval shape.
class Oval : public Control {
    Q_OBJECT
public:
    Oval(Window* window, const QString& name, Bounds bounds, Locks locks);

    Color FillColor() const { return m_fill; }
    void setFillColor(Color c);
    Color BorderColor() const { return m_border; }
    void setBorderColor(Color c);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w);
    bool hasFill() const { return m_hasFill; }
    void setHasFill(bool on);

    std::function<bool(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseUp;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

private:
    Color m_fill = RGB(255, 255, 255);
    Color m_border = RGB(0, 0, 0);
    int m_borderWidth = 1;
    bool m_hasFill = true;
};

// A straight line between two ends (window pixels), drawn as Graphics draws lines: a square pen of
// BorderWidth pixels whose top-left corner follows the line. Its bounds hold the ends and the pen.
class Line : public Control {
    Q_OBJECT
public:
    // The line runs from the bounds' top-left to their bottom-right pixel.
    Line(Window* window, const QString& name, Bounds bounds, Locks locks);
    Color BorderColor() const { return m_color; }
    void setBorderColor(Color c);
    int BorderWidth() const { return m_width; }
    void setBorderWidth(int w);

    int X1() const { return Left() + m_start.x(); }
    int Y1() const { return Top() + m_start.y(); }
    int X2() const { return Left() + m_end.x(); }
    int Y2() const { return Top() + m_end.y(); }
    void setEnds(int x1, int y1, int x2, int y2);

private:
    void fitBounds(int x1, int y1, int x2, int y2);

    Color m_color = RGB(0, 0, 0);
    int m_width = 1;
    QPoint m_start;  // the ends, from the bounds' top-left corner
    QPoint m_end;
};

// A timer of its window: mode 0 is off, 1 fires once, 2 fires after every period for as long as its
// window exists. Closing the window stops it.
class Timer : public Control {
    Q_OBJECT
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    Timer(Window* window, const QString& name, int periodMs = 1000, Mode mode = Multiple);

    int Period() const { return m_period; }
    void setPeriod(int ms);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool isRunning() const;

    std::function<void()> onAction;

    // Runs the Action as the timer would (tests use it instead of waiting).
    void fire();

private:
    void restart();
    QTimer* m_timer;
    int m_period;
    Mode m_mode;
};

}  // namespace platform
