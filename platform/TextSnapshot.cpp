#include "platform/TextSnapshot.h"

#include <QByteArray>

#include <utility>

namespace platform {

TextJournal::Mark::Mark(std::shared_ptr<TextJournal> journal, qint64 serial)
    : journal(std::move(journal))
    , serial(serial)
{
    this->journal->m_held.insert(serial);
}

TextJournal::Mark::~Mark()
{
    journal->release(serial);
}

void TextJournal::replace(int position, int removed, const QString& inserted, int breaksBefore)
{
    Change change{m_serial, position, static_cast<int>(inserted.size()), {}};
    // Snapshots keep no copy of the text, so this edits it in place (unless a reader of Text() still
    // holds it); only the removed part is kept, and only while a snapshot may need it.
    if (!m_held.empty())
        change.removed = m_text.mid(position, removed);
    if (!m_breakMarks.isEmpty()) {
        const MarkChange marks =
            markChange(position, QStringView(m_text).mid(position, removed), inserted, breaksBefore);
        change.markIndex = marks.index;
        change.insertedMarks = marks.inserted;
        if (!m_held.empty())
            change.removedMarks = m_breakMarks.mid(marks.index, marks.removed);
        m_breakMarks.replace(marks.index, marks.removed, QByteArray(marks.inserted, 0));
    }
    record(std::move(change));
    m_text.replace(position, removed, inserted);
}

TextJournal::MarkChange TextJournal::markChange(int position, QStringView removed, QStringView inserted,
                                                int breaksBefore) const
{
    // The least the edit changes: what the removed and the inserted text share at either end stays.
    qsizetype same = 0;
    while (same < removed.size() && same < inserted.size() && removed[same] == inserted[same])
        ++same;
    breaksBefore += static_cast<int>(inserted.first(same).count(QLatin1Char('\n')));
    position += static_cast<int>(same);
    removed = removed.sliced(same);
    inserted = inserted.sliced(same);
    while (!removed.isEmpty() && !inserted.isEmpty() && removed.back() == inserted.back()) {
        removed.chop(1);
        inserted.chop(1);
    }
    MarkChange marks;
    marks.removed = static_cast<int>(removed.count(QLatin1Char('\n')));
    marks.inserted = static_cast<int>(inserted.count(QLatin1Char('\n')));
    if (marks.removed == 0 && marks.inserted == 0) {
        marks.index = breaksBefore;
        return marks;
    }
    // A pure insertion or deletion that starts with a break and stands before another break gives
    // the same text moved on past that break: take it there, so that the break kept is the earlier
    // one, the end of the line the edit starts from.
    const QStringView piece = removed.isEmpty() ? inserted : removed;
    if (removed.isEmpty() != inserted.isEmpty()) {
        const qsizetype after = position + removed.size();  // in the text before the edit
        int moved = 0;
        while (piece[moved % piece.size()] == QLatin1Char('\n') && after + moved < m_text.size()
               && m_text[after + moved] == QLatin1Char('\n'))
            ++moved;
        breaksBefore += moved;
    }
    marks.index = breaksBefore;
    return marks;
}

void TextJournal::assign(QString text, QByteArray breakMarks)
{
    Change change{m_serial, 0, static_cast<int>(text.size()), {}};
    change.insertedMarks = static_cast<int>(breakMarks.size());
    QString before = std::exchange(m_text, std::move(text));
    QByteArray marksBefore = std::exchange(m_breakMarks, std::move(breakMarks));
    if (!m_held.empty()) {
        change.removed = std::move(before);
        change.removedMarks = std::move(marksBefore);
    }
    record(std::move(change));
}

void TextJournal::record(Change change)
{
    // Without a snapshot to serve, a change needs no record: it only moves the history on.
    if (!m_held.empty())
        m_changes.push_back(std::move(change));
    ++m_serial;
}

TextSnapshot TextJournal::snapshot()
{
    // Snapshots of an unchanged text share one mark (the selection moves, and so takes one, after
    // every key).
    std::shared_ptr<Mark> mark = m_latest.lock();
    if (!mark || mark->serial != m_serial) {
        mark = std::make_shared<Mark>(shared_from_this(), m_serial);
        m_latest = mark;
    }
    return TextSnapshot(std::move(mark));
}

void TextJournal::release(qint64 serial)
{
    m_held.erase(serial);
    const qint64 oldestHeld = m_held.empty() ? m_serial : *m_held.begin();
    while (!m_changes.empty() && m_changes.front().serial < oldestHeld)
        m_changes.pop_front();
}

QString TextJournal::textAt(qint64 serial) const
{
    QString text = m_text;
    for (auto change = m_changes.crbegin(); change != m_changes.crend() && change->serial >= serial; ++change)
        text.replace(change->position, change->insertedLength, change->removed);
    return text;
}

QByteArray TextJournal::breakMarksAt(qint64 serial) const
{
    QByteArray marks = m_breakMarks;
    for (auto change = m_changes.crbegin(); change != m_changes.crend() && change->serial >= serial; ++change)
        marks.replace(change->markIndex, change->insertedMarks, change->removedMarks);
    return marks;
}

QString TextSnapshot::text() const
{
    return m_mark ? m_mark->journal->textAt(m_mark->serial) : m_text;
}

QByteArray TextSnapshot::breakMarks() const
{
    return m_mark ? m_mark->journal->breakMarksAt(m_mark->serial) : QByteArray();
}

char* toString(const TextSnapshot& snapshot)
{
    return qstrdup(snapshot.text().toUtf8().constData());
}

}  // namespace platform
