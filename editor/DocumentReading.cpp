#include "editor/DocumentReading.h"

#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

bool DocumentReading::readsInBackground(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() && info.size() > readAtOnceLimit
        && info.size() <= DocumentFile::maximumSize;
}

QThreadPool& DocumentReading::threads()
{
    static QThreadPool pool;
    return pool;
}

DocumentReading::DocumentReading(const QString& path, std::function<void(DocumentFile::ReadResult)> done,
                                 QObject* parent)
    : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this,
            [this, done = std::move(done)] { done(m_watcher.result()); });
    // Shared with the worker, which may outlive this reading.
    auto promise = std::make_shared<QPromise<DocumentFile::ReadResult>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    threads().start([promise, path] {
        DocumentFile::ReadResult result;
        try {
            result = DocumentFile::read(path);
        } catch (const std::exception& e) {
            result.error = QString::fromLocal8Bit(e.what());
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
}
