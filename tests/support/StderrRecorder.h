#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>

// What the program would say on stderr while the recorder lives: its Qt messages, in the form Qt's
// own handler prints them there, and whatever is written to the stream itself (by a library's own
// logging or by processes started meanwhile, which inherit it). Both are kept out of the test's log
// until the recorder goes; one recorder at a time.
class StderrRecorder {
public:
    StderrRecorder();
    ~StderrRecorder();
    StderrRecorder(const StderrRecorder&) = delete;
    StderrRecorder& operator=(const StderrRecorder&) = delete;

    // Everything said so far, each message on a line of its own.
    QString text() const;

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_lock;  // messages come from any thread
    QStringList m_messages;
    QTemporaryFile m_stream;
    int m_savedStream = -1;
    QtMessageHandler m_savedHandler = nullptr;
    static inline StderrRecorder* s_current = nullptr;
};
