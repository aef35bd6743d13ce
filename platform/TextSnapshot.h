#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>
#include <set>

namespace platform {

class TextSnapshot;

// A text that is edited in place, with what every change since the oldest snapshot still held took
// out of it. A snapshot then costs nothing to take, and an edit costs what it changes: neither ever
// copies the whole text. Only reading a snapshot does, by undoing the later changes on a copy.
//
// Each line break ("\n") of the text can carry a mark, one byte, that stays with that break through
// the edits; a break the text gains carries 0. An edit is read as the least it changes, and a
// break typed next to another (Return at the end of a line) or one of two deleted (a whole line
// taken out from the end of the line before) counts as the later one: so a line keeps its mark
// unless the edit removes its own break.
class TextJournal : public std::enable_shared_from_this<TextJournal> {
public:
    const QString& text() const { return m_text; }
    // One mark per "\n" of the text, in order; empty when no break carries one.
    const QByteArray& breakMarks() const { return m_breakMarks; }
    // Replaces `removed` characters from `position` by `inserted`. `breaksBefore`, the number of
    // "\n" before `position`, is read only while the breaks carry marks.
    void replace(int position, int removed, const QString& inserted, int breaksBefore = 0);
    // Replaces the whole text, and the marks of its breaks (one per "\n", or none).
    void assign(QString text, QByteArray breakMarks = {});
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
    // Which marks an edit replaced: `removed` breaks from the `index`-th on gave way to `inserted`
    // new ones.
    struct MarkChange {
        int index = 0;
        int removed = 0;
        int inserted = 0;
    };
    struct Change {
        qint64 serial;
        int position;
        int insertedLength;
        QString removed;
        int markIndex = 0;
        int insertedMarks = 0;
        QByteArray removedMarks;
    };

    MarkChange markChange(int position, QStringView removed, QStringView inserted, int breaksBefore) const;
    void record(Change change);
    void release(qint64 serial);
    QString textAt(qint64 serial) const;
    QByteArray breakMarksAt(qint64 serial) const;

    QString m_text;
    QByteArray m_breakMarks;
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
    // The marks the text's line breaks carried (see TextJournal).
    QByteArray breakMarks() const;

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
