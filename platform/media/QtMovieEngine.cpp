// The movie player's media back end on Qt Multimedia, built as a module that the player loads on
// first use (see platform/MovieEngine.h).

#include "platform/MovieEngine.h"
#include "platform/media/VideoFrameImage.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

class QtMovieEngine final : public platform::MovieEngine {
public:
    QtMovieEngine()
    {
        m_player.setAudioOutput(&m_audio);
        // Frames go to a sink and are painted by the player's own widget: Qt's video widget is an
        // opaque native window that takes the drops and presses meant for the player.
        m_player.setVideoOutput(&m_sink);

        auto changed = [this] {
            if (m_listener.changed)
                m_listener.changed();
        };
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_context, changed);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_context, changed);
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_context, changed);
        QObject::connect(&m_player, &QMediaPlayer::hasVideoChanged, &m_context, changed);
        QObject::connect(&m_player, &QMediaPlayer::metaDataChanged, &m_context, changed);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                         [this](QMediaPlayer::Error error, const QString& reason) {
                             if (error != QMediaPlayer::NoError && m_listener.failed)
                                 m_listener.failed(reason);
                         });
        // The streaming thread hands frames over through the GUI thread's queue.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_context, [this](const QVideoFrame& frame) {
            if (m_listener.frame)
                m_listener.frame(media::videoFrameImage(frame));
        });
    }

    ~QtMovieEngine() override
    {
        m_listener = {};
        m_player.stop();
        m_player.setVideoOutput(nullptr);
    }

    void setListener(Listener listener) override { m_listener = std::move(listener); }

    void load(const QString& path) override
    {
        m_player.stop();
        m_player.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }

    void play() override
    {
        if (!m_player.source().isEmpty())
            m_player.play();
    }

    void pause() override { m_player.pause(); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    qint64 duration() const override { return m_player.duration(); }
    qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 milliseconds) override { m_player.setPosition(milliseconds); }
    bool hasVideo() const override { return m_player.hasVideo(); }

    // From the movie's description rather than the video sink: asking the sink for its size while
    // frames arrive can deadlock against the streaming thread in Qt 6.4.
    QSize videoSize() const override { return m_player.metaData().value(QMediaMetaData::Resolution).toSize(); }

    double frameRate() const override
    {
        return m_player.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    }

    double volume() const override { return m_audio.volume(); }
    void setVolume(double volume) override { m_audio.setVolume(static_cast<float>(volume)); }
    bool isMuted() const override { return m_audio.isMuted(); }
    void setMuted(bool muted) override { m_audio.setMuted(muted); }

private:
    // Declared in this order so that the connections end first, then the player goes before the
    // sink and the audio output it plays into.
    QAudioOutput m_audio;
    QVideoSink m_sink;
    QMediaPlayer m_player;
    Listener m_listener;
    QObject m_context;
};

}  // namespace

class QtMovieEngineFactory : public QObject, public platform::MovieEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LUMOPAD_MOVIE_ENGINE_IID)
    Q_INTERFACES(platform::MovieEngineFactory)
public:
    std::unique_ptr<platform::MovieEngine> createEngine() override { return std::make_unique<QtMovieEngine>(); }
};

#include "QtMovieEngine.moc"
