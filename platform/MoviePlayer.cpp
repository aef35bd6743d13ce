#include "platform/MoviePlayer.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/MovieEngine.h"
#include "platform/Modules.h"
#include "platform/Window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace platform {

namespace {

constexpr int kControllerHeight = 22;

const QString kMediaModule = QStringLiteral("lumopad_media");

struct MediaModule {
    QString baseName = kMediaModule;
    bool tried = false;
    MovieEngineFactory* factory = nullptr;
};

MediaModule& mediaModule()
{
    static MediaModule module;
    return module;
}

// The media module sits beside the executable; it is loaded once, at the first movie. One that will
// not load is said once: a line on stderr for whoever looks into the installation, and a message box
// for the user who asked for the movie.
MovieEngineFactory* movieEngineFactory()
{
    MediaModule& module = mediaModule();
    if (module.tried)
        return module.factory;
    module.tried = true;
    QString error;
    module.factory = loadPluginModule<MovieEngineFactory>(module.baseName, &error);
    if (!module.factory) {
        if (error.isEmpty())
            error = QStringLiteral("it is not the media module of this version of the program");
        sayOnStderr(QStringLiteral("movies cannot be played: the media module %1 could not be loaded: %2")
                        .arg(modulePath(module.baseName), error));
        // After the drop or command that asked for the movie is over: a drop must not wait for a box.
        QTimer::singleShot(0, qApp, [error] {
            MsgBox(QStringLiteral("ムービーを再生できません。メディアのモジュールを読み込めませんでした。\n%1").arg(error));
        });
    }
    return module.factory;
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

QToolButton* makeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kControllerHeight, kControllerHeight);
    return button;
}

// The controller bar. It takes the presses that land on it, so that pressing it never reaches what
// lies beneath the player.
class ControllerBar : public QWidget {
public:
    explicit ControllerBar(QWidget* parent)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

// The movie's picture: the latest frame scaled into the widget, black until the first one comes.
// An ordinary child widget, not a native window: drops on it go on to the player, and it is opaque,
// so a new frame repaints it alone rather than the window beneath.
class MoviePicture : public QWidget {
public:
    explicit MoviePicture(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void showFrame(const QImage& frame)
    {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_frame.isNull()) {
            p.fillRect(rect(), Qt::black);
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_frame);
    }

    // Presses on the picture stay with the player, as on the controller.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }

private:
    QImage m_frame;
};

}  // namespace

// The player's widget: the movie's picture, when one shows, and the controller bar below it.
class MoviePlayerView : public QWidget {
public:
    explicit MoviePlayerView(MoviePlayer* player)
        : m_player(player)
        , m_bar(new ControllerBar(this))
        , m_picture(new MoviePicture(this))
    {
        m_picture->hide();
        auto* row = new QHBoxLayout(m_bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_play = makeButton(m_bar, "playButton", QStyle::SP_MediaPlay);
        m_stepBack = makeButton(m_bar, "stepBackButton", QStyle::SP_MediaSeekBackward);
        m_stepForward = makeButton(m_bar, "stepForwardButton", QStyle::SP_MediaSeekForward);
        m_position = new QSlider(Qt::Horizontal, m_bar);
        m_position->setObjectName(QStringLiteral("positionSlider"));
        m_position->setFocusPolicy(Qt::NoFocus);
        m_speakerButton = makeButton(m_bar, "speakerButton", QStyle::SP_MediaVolume);
        m_volume = new QSlider(Qt::Horizontal, m_bar);
        m_volume->setObjectName(QStringLiteral("volumeSlider"));
        m_volume->setFocusPolicy(Qt::NoFocus);
        m_volume->setRange(0, 100);
        m_volume->setValue(100);
        m_volume->setFixedWidth(36);
        row->addWidget(m_play);
        row->addWidget(m_stepBack);
        row->addWidget(m_stepForward);
        row->addWidget(m_position, 1);
        row->addWidget(m_speakerButton);
        row->addWidget(m_volume);

        QObject::connect(m_play, &QToolButton::clicked, m_bar, [this] { guarded([this] { m_player->togglePlay(); }); });
        QObject::connect(m_stepBack, &QToolButton::clicked, m_bar,
                         [this] { guarded([this] { m_player->stepBackward(); }); });
        QObject::connect(m_stepForward, &QToolButton::clicked, m_bar,
                         [this] { guarded([this] { m_player->stepForward(); }); });
        QObject::connect(m_speakerButton, &QToolButton::clicked, m_bar,
                         [this] { guarded([this] { m_player->toggleMute(); }); });
        QObject::connect(m_volume, &QSlider::valueChanged, m_bar,
                         [this](int v) { guarded([this, v] { m_player->setVolume(v); }); });
        // Only the user moves it: the player sets it with its signals blocked.
        QObject::connect(m_position, &QSlider::valueChanged, m_bar, [this](int v) {
            guarded([this, v] {
                if (m_player->m_engine)
                    m_player->m_engine->setPosition(v);
            });
        });
    }

    QWidget* bar() const { return m_bar; }
    QRect videoRect() const { return m_videoRect; }
    bool videoShown() const { return !m_picture->isHidden(); }
    void showFrame(const QImage& frame) { m_picture->showFrame(frame); }

    // Brings every part in line with the player's settings and its engine's state.
    void refresh()
    {
        const MovieEngine* engine = m_player->m_engine.get();
        const bool loaded = engine && m_player->Movie();

        m_bar->setVisible(m_player->ControllerVisible());
        m_stepBack->setVisible(m_player->HasStep());
        m_stepForward->setVisible(m_player->HasStep());
        m_speakerButton->setVisible(m_player->Speaker());
        m_volume->setVisible(m_player->Speaker());
        for (QWidget* w : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_stepBack),
                           static_cast<QWidget*>(m_stepForward), static_cast<QWidget*>(m_position)})
            w->setEnabled(loaded);
        m_play->setIcon(standardIcon(loaded && engine->isPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        m_speakerButton->setIcon(standardIcon(m_player->Muted() ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
        if (!m_position->isSliderDown()) {
            const QSignalBlocker quiet(m_position);
            m_position->setRange(0, loaded ? static_cast<int>(std::min<qint64>(engine->duration(), INT_MAX)) : 0);
            m_position->setValue(loaded ? static_cast<int>(std::min<qint64>(engine->position(), INT_MAX)) : 0);
        }

        layoutParts();
        const bool shown = loaded && engine->hasVideo() && !m_videoRect.isEmpty();
        if (shown != videoShown()) {
            m_picture->setVisible(shown);
            update();  // the border around it
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutParts(); }

    void paintEvent(QPaintEvent*) override
    {
        if (!m_player->Border())
            return;
        QPainter p(this);
        p.setPen(QColor(64, 64, 64));
        if (m_bar->isVisible())
            p.drawRect(m_bar->geometry().adjusted(-1, -1, 0, 0));
        if (videoShown())
            p.drawRect(m_videoRect.adjusted(-1, -1, 0, 0));
    }

private:
    void layoutParts()
    {
        const bool withBar = m_player->ControllerVisible();
        const int barHeight = withBar ? std::min(kControllerHeight, height()) : 0;
        const int inset = m_player->Border() ? 1 : 0;
        m_bar->setGeometry(inset, height() - barHeight - inset, std::max(0, width() - 2 * inset), barHeight);
        const QSize area(width() - 2 * inset, height() - barHeight - 2 * inset);
        const MovieEngine* engine = m_player->m_engine.get();
        const QSize movieSize = engine ? engine->videoSize() : QSize();
        m_videoRect = m_player->AutoResize() ? fittedMovieRect(movieSize, area)
                                             : QRect(QPoint(0, 0), area.isEmpty() ? QSize() : area);
        m_videoRect.translate(inset, inset);
        m_picture->setGeometry(m_videoRect);
    }

    MoviePlayer* m_player;
    ControllerBar* m_bar;
    QToolButton* m_play;
    QToolButton* m_stepBack;
    QToolButton* m_stepForward;
    QSlider* m_position;
    QToolButton* m_speakerButton;
    QSlider* m_volume;
    MoviePicture* m_picture;
    QRect m_videoRect;
};

MoviePlayer::MoviePlayer(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
    , m_view(new MoviePlayerView(this))
{
    setWidget(m_view);
    m_view->refresh();
    // Sound must stop with the window, not when its widgets are deleted later.
    connect(window, &Window::closed, this, [this] { releaseEngine(); });
}

MoviePlayer::~MoviePlayer()
{
    releaseEngine();
}

bool MoviePlayer::ensureEngine()
{
    if (m_engine)
        return true;
    MovieEngineFactory* factory = movieEngineFactory();
    if (!factory)
        return false;
    m_engine = factory->createEngine();
    if (!m_engine)
        return false;
    m_engine->setListener({
        [this] { engineChanged(); },
        [this](const QString& reason) { engineFailed(reason); },
        [this](const QImage& picture) { m_view->showFrame(picture); },
    });
    m_engine->setVolume(m_volumePercent / 100.0);
    m_engine->setMuted(m_muted);
    return true;
}

void MoviePlayer::releaseEngine()
{
    m_engine.reset();
    m_movie.reset();
}

void MoviePlayer::setMovie(MoviePtr movie)
{
    m_view->showFrame(QImage());
    if (!movie) {
        m_movie.reset();
        if (m_engine)
            m_engine->load(QString());
    } else if (ensureEngine()) {
        m_movie = std::move(movie);
        m_engine->load(m_movie->path());
        if (m_autoPlay)
            m_engine->play();
    }
    m_view->refresh();
}

void MoviePlayer::Play()
{
    if (m_engine && m_movie)
        m_engine->play();
    m_view->refresh();
}

void MoviePlayer::engineChanged()
{
    m_view->refresh();
}

void MoviePlayer::engineFailed(const QString& reason)
{
    // The user sees the player empty itself; why is said on stderr (a codec missing from the
    // installation, say).
    if (m_movie)
        sayOnStderr(QStringLiteral("%1 cannot be played: %2").arg(m_movie->path(), reason));
    // The back end reports from inside its own signals: empty the player once they are over, and only
    // if the movie that failed is still the one loaded.
    std::weak_ptr<platform::Movie> failed = m_movie;
    QMetaObject::invokeMethod(
        this,
        [this, failed] {
            if (m_movie && failed.lock() == m_movie)
                setMovie(nullptr);
        },
        Qt::QueuedConnection);
}

void MoviePlayer::togglePlay()
{
    if (!m_engine || !m_movie)
        return;
    if (m_engine->isPlaying())
        m_engine->pause();
    else
        m_engine->play();
    m_view->refresh();
}

void MoviePlayer::stepBy(qint64 milliseconds)
{
    if (!m_engine || !m_movie)
        return;
    m_engine->pause();
    qint64 target = std::max<qint64>(0, m_engine->position() + milliseconds);
    if (m_engine->duration() > 0)
        target = std::min(target, m_engine->duration());
    m_engine->setPosition(target);
    m_view->refresh();
}

void MoviePlayer::stepForward()
{
    if (m_engine)
        stepBy(movieStepMilliseconds(m_engine->hasVideo(), m_engine->frameRate()));
}

void MoviePlayer::stepBackward()
{
    if (m_engine)
        stepBy(-movieStepMilliseconds(m_engine->hasVideo(), m_engine->frameRate()));
}

void MoviePlayer::toggleMute()
{
    m_muted = !m_muted;
    if (m_engine)
        m_engine->setMuted(m_muted);
    m_view->refresh();
}

void MoviePlayer::setVolume(int percent)
{
    m_volumePercent = std::clamp(percent, 0, 100);
    if (m_engine)
        m_engine->setVolume(m_volumePercent / 100.0);
}

void MoviePlayer::changeSetting(bool& setting, bool on)
{
    setting = on;
    m_view->refresh();
    m_view->update();
}

void MoviePlayer::setControllerVisible(bool on)
{
    changeSetting(m_controllerVisible, on);
}

void MoviePlayer::setHasStep(bool on)
{
    changeSetting(m_hasStep, on);
}

void MoviePlayer::setSpeaker(bool on)
{
    changeSetting(m_speaker, on);
}

void MoviePlayer::setAutoResize(bool on)
{
    changeSetting(m_autoResize, on);
}

void MoviePlayer::setBorder(bool on)
{
    changeSetting(m_border, on);
}

bool MoviePlayer::isPlaying() const
{
    return m_engine && m_movie && m_engine->isPlaying();
}

qint64 MoviePlayer::Position() const
{
    return m_engine && m_movie ? m_engine->position() : 0;
}

qint64 MoviePlayer::Duration() const
{
    return m_engine && m_movie ? m_engine->duration() : 0;
}

bool MoviePlayer::videoShown() const
{
    return m_view->videoShown();
}

QRect MoviePlayer::videoArea() const
{
    return videoShown() ? m_view->videoRect() : QRect();
}

QWidget* MoviePlayer::controller() const
{
    return m_view->bar();
}

void MoviePlayer::setMediaModuleForTesting(const QString& baseName)
{
    mediaModule() = MediaModule{baseName.isEmpty() ? kMediaModule : baseName};
}

}  // namespace platform
