#include "editor/DocumentReading.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace {

// The pool's end waits for its threads, and a reading of a large file nobody waits for any more
// would hold the program's end for seconds: the program's end gives them up first.
struct ReadingThreads {
    std::stop_source programEnds;
    QThreadPool pool;

    ~ReadingThreads() { programEnds.request_stop(); }
};

ReadingThreads& readingThreads()
{
    static ReadingThreads threads;
    return threads;
}

}  // namespace

bool DocumentReading::readsInBackground(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > readAtOnceLimit
        && info.size() <= DocumentFile::maximumSize;
}

QThreadPool& DocumentReading::threads()
{
    return readingThreads().pool;
}

DocumentReading::DocumentReading(const QString& path, std::function<void(DocumentFile::ReadResult)> done,
                                 QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this, done = std::move(done)] {
        if (m_watcher.future().resultCount() > 0)  // none when given up
            done(m_watcher.result());
    });
    // Shared with the worker, which may outlive this reading.
    auto promise = std::make_shared<QPromise<DocumentFile::ReadResult>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    const platform::StopCheck stop = platform::StopCheck::of(m_stop.get_token(), readingThreads().programEnds.get_token());
    threads().start([promise, path, stop] {
        DocumentFile::ReadResult result;
        try {
            result = DocumentFile::read(path, stop);
        } catch (const platform::Stopped&) {
            promise->finish();
            return;
        } catch (const std::exception& e) {
            result.error = QString::fromLocal8Bit(e.what());
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
}

DocumentReading::~DocumentReading()
{
    m_stop.request_stop();
}
