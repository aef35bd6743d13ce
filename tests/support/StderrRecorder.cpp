/*
 * Records Qt messages through a message handler into a list, and records the process's stderr file
 * descriptor into a temporary file. `text` joins the two, messages first. The static s_current
 * routes the static handler to the one live recorder; after destruction the handler ignores
 * messages.
 */
#include "tests/support/StderrRecorder.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

StderrRecorder::StderrRecorder()
{
    s_current = this;
    m_savedHandler = qInstallMessageHandler(&StderrRecorder::keep);
    if (m_stream.open()) {
        // Flushing before dup2 sends output that is already buffered to the old stderr rather than
        // into the recording. If the file fails to open, stderr stays untouched and m_savedStream
        // stays -1.
        fflush(stderr);
        m_savedStream = dup(STDERR_FILENO);
        dup2(m_stream.handle(), STDERR_FILENO);
    }
}

StderrRecorder::~StderrRecorder()
{
    if (m_savedStream >= 0) {
        fflush(stderr);
        dup2(m_savedStream, STDERR_FILENO);
        close(m_savedStream);
    }
    qInstallMessageHandler(m_savedHandler);
    s_current = nullptr;
}

void StderrRecorder::keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!s_current)
        return;
    const QMutexLocker locked(&s_current->m_lock);
    s_current->m_messages << qFormatLogMessage(type, context, message);
}

QString StderrRecorder::text() const
{
    // Flushes so that stdio output still buffered reaches the file before the file is read.
    fflush(stderr);
    QString said;
    {
        const QMutexLocker locked(&m_lock);
        for (const QString& message : m_messages)
            said += message + QLatin1Char('\n');
    }
    QFile written(m_stream.fileName());
    if (written.open(QIODevice::ReadOnly))
        said += QString::fromLocal8Bit(written.readAll());
    return said;
}
