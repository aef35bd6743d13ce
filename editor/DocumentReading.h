#pragma once

#include "editor/DocumentFile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

// Reads a document's file on a worker thread of the application's thread pool, so that the
// program goes on while a large file is read and decoded. The result comes back on the thread that
// started the reading, unless the reading is destroyed first: the worker then finishes unheard
// and its result is dropped. (The application waits for the pool's threads as it ends.)
class DocumentReading : public QObject {
    Q_OBJECT
public:
    // Files up to this size are read at once: reading, decoding and laying out half a megabyte of
    // text holds the program for well under a tenth of a second.
    static constexpr qint64 readAtOnceLimit = 512 * 1024;
    // Whether the file is one to read on a worker: a readable regular file larger than the limit
    // and not larger than the largest document. Anything else is read at once, and so refused at
    // once when it cannot be read.
    static bool readsInBackground(const QString& path);

    // Starts reading; `done` receives what DocumentFile::read gives, and may destroy the reading
    // only through deleteLater().
    DocumentReading(const QString& path, std::function<void(DocumentFile::ReadResult)> done, QObject* parent);

private:
    QFutureWatcher<DocumentFile::ReadResult> m_watcher;
};
