// A second reference for the start-up benchmark: the bare window of BareWidgetsProbe, plus the two
// small windows Lumopad shows at start beside its editor (a tool window the clock's size with a
// face drawn on black, and a window the cat's size showing the cat picture), at Lumopad's places.
// Measured the same way, it tells what showing three windows costs any Qt program here, apart
// from what Lumopad itself does.

#include "bench/BareWindow.h"
#include "bench/ProbeSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

class PaintedWindow : public QWidget {
public:
    PaintedWindow(Qt::WindowFlags flags, QImage picture)
        : QWidget(nullptr, flags)
        , m_picture(std::move(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!m_picture.isNull())
            p.drawImage(rect(), m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::white);
        p.drawEllipse(rect().adjusted(10, 10, -10, -10));
    }

private:
    QImage m_picture;
};

}  // namespace

int main(int argc, char** argv)
{
    probe::choosePlatformAsLumopad();
    QApplication app(argc, argv);
    QMainWindow window;
    probe::buildBareWindow(window);
    window.move(60, 45);
    window.show();

    PaintedWindow clock(Qt::Tool, QImage());
    clock.setGeometry(660, 40, 171, 146);
    clock.show();
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources/catmac.JPG"));
    PaintedWindow cat(Qt::Window, QImage(picture));
    cat.setGeometry(640, 245, 220, 200);
    cat.show();
    window.activateWindow();

    QTimer::singleShot(0, [] { probe::reportStart([] { QCoreApplication::quit(); }); });
    return app.exec();
}
