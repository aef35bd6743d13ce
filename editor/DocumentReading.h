#pragma once

#include "editor/DocumentFile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <stop_token>

class QThreadPool;

// Reads a document's file on a worker thread, so that the program goes on while a large file is
// read and decoded. The result comes back on the thread that started the reading, unless the
// reading is destroyed first: the worker then gives up where it stands, within a few milliseconds
// of its work, and nothing comes back.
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
    // Gives the reading up: nobody waits for it any more (its window closed, or the program quits).
    ~DocumentReading() override;

    // The readings' own threads. Not Qt's global pool: Qt's raster painting splits a large fill
    // over that pool's threads and waits for them, so every window would wait to paint while
    // readings held them all. As the program ends, the readings still going are given up, and the
    // pool waits only for them to stop.
    static QThreadPool& threads();

private:
    std::stop_source m_stop;
    QFutureWatcher<DocumentFile::ReadResult> m_watcher;
};
