#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTextCursor;

namespace platform {

// A text edit whose text is being loaded: it refuses edits until the text is in and, once the load
// has lasted a moment, shows that the text is being read. A long text goes into the edit's
// document a few whole lines at a time, each run in one turn of the event loop, so that the
// program stays painted and answers however long the text is. Ends (the edit editable again, the
// indication gone) at release() or when it is destroyed.
class TextLoading : public QObject {
    Q_OBJECT
public:
    TextLoading(QPlainTextEdit* edit, const QString& message);
    ~TextLoading() override;

    // Appends the text to the document run by run, from the next turn of the event loop on; `done`
    // follows the last run, or `failed` with the reason when the document cannot take the text (it
    // then holds what went in). Either is the last thing the loading does, and may destroy it.
    void fill(QString text, std::function<void()> done, std::function<void(const QString&)> failed);
    // Puts the rest of the text in at once; `done` (or `failed`) follows.
    void finish();
    bool isFilling() const { return m_filling; }
    // Gives the edit back, editable as it was, and stops filling.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void putNextRuns();
    // Puts runs in for about that long (all of them when negative); false when the document could
    // not take one.
    bool putRuns(int milliseconds);
    void putRun(QTextCursor& cursor, qsizetype end);
    void failedWith(const std::exception& error);
    void ended();
    void showIndication();
    void placeIndication();

    // Both go with the window, which may destroy the edit first.
    QPointer<QPlainTextEdit> m_edit;
    const bool m_wasReadOnly;
    QString m_text;
    qsizetype m_next = 0;  // the first character not in the document yet
    bool m_filling = false;
    std::function<void()> m_done;
    std::function<void(const QString&)> m_failed;
    QTimer m_nextRun;
    QElapsedTimer m_sinceShown;  // since the edit was last told of the text that went in
    QTimer m_indicationDelay;
    QPointer<QFrame> m_indication;
    QLabel* m_label = nullptr;
    QProgressBar* m_progress = nullptr;
};

}  // namespace platform
