#pragma once

// The Qt widgets behind a Window: the top-level frame (menu bar view and client area) and the client
// area where controls live and the Paint event draws. Only Window.cpp and the tests use them.

#include <QWidget>

namespace platform {

class Window;

class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(Window* window, QWidget* parent);

    // Drawing straight on the window shows in this layer above every control.
    void showOverlay(const QImage* image);
    void raiseOverlay();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Window* m_window;
    QWidget* m_overlay = nullptr;
};

class WindowFrame : public QWidget {
    Q_OBJECT
public:
    WindowFrame(Window* window, Qt::WindowFlags flags);
    Window* window() const { return m_window; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Window* m_window;
};

// The Window a widget belongs to, or null.
Window* windowOfWidget(const QWidget* widget);

}  // namespace platform
