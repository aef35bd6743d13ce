#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <set>

namespace platform {

class TextSnapshot;

// A text that is edited in place, with what every change since the oldest snapshot still held took
// out of it. A snapshot then costs nothing to take, and an edit costs what it changes: neither ever
// copies the whole text. Only reading a snapshot does, by undoing the later changes on a copy.
class TextJournal : public std::enable_shared_from_this<TextJournal> {
public:
    const QString& text() const { return m_text; }
    // Replaces `removed` characters from `position` by `inserted`.
    void replace(int position, int removed, const QString& inserted);
    // Replaces the whole text.
    void assign(QString text);
    TextSnapshot snapshot();

private:
    friend class TextSnapshot;
    // A point in the history that at least one snapshot holds.
    struct Mark {
        Mark(std::shared_ptr<TextJournal> journal, qint64 serial);
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;
        ~Mark();

        const std::shared_ptr<TextJournal> journal;
        const qint64 serial;
    };
    struct Change {
        qint64 serial;
        int position;
        int insertedLength;
        QString removed;
    };

    void record(int position, int insertedLength, QString removed);
    void release(qint64 serial);
    QString textAt(qint64 serial) const;

    QString m_text;
    qint64 m_serial = 0;  // the number of changes made so far
    std::deque<Change> m_changes;  // every change since the oldest held mark, oldest first
    std::set<qint64> m_held;
    std::weak_ptr<Mark> m_latest;
};

// A text as it stood when it was taken: either a journal's text at that moment, or a text given as
// it is. It reads as a QString.
class TextSnapshot {
public:
    TextSnapshot() = default;
    TextSnapshot(const QString& text)
        : m_text(text)
    {
    }

    QString text() const;
    operator QString() const { return text(); }

    friend bool operator==(const TextSnapshot& snapshot, const QString& text) { return snapshot.text() == text; }

private:
    friend class TextJournal;
    explicit TextSnapshot(std::shared_ptr<const TextJournal::Mark> mark)
        : m_mark(std::move(mark))
    {
    }

    QString m_text;
    std::shared_ptr<const TextJournal::Mark> m_mark;
};

// What Qt Test prints for a snapshot in a failed comparison.
char* toString(const TextSnapshot& snapshot);

}  // namespace platform
