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

void TextJournal::replace(int position, int removed, const QString& inserted)
{
    // Snapshots keep no copy of the text, so this edits it in place (unless a reader of Text() still
    // holds it); only the removed part is kept, and only while a snapshot may need it.
    record(position, static_cast<int>(inserted.size()), m_held.empty() ? QString() : m_text.mid(position, removed));
    m_text.replace(position, removed, inserted);
}

void TextJournal::assign(QString text)
{
    const int length = static_cast<int>(text.size());
    QString before = std::exchange(m_text, std::move(text));
    record(0, length, m_held.empty() ? QString() : std::move(before));
}

void TextJournal::record(int position, int insertedLength, QString removed)
{
    // Without a snapshot to serve, a change needs no record: it only moves the history on.
    if (!m_held.empty())
        m_changes.push_back({m_serial, position, insertedLength, std::move(removed)});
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

QString TextSnapshot::text() const
{
    return m_mark ? m_mark->journal->textAt(m_mark->serial) : m_text;
}

char* toString(const TextSnapshot& snapshot)
{
    return qstrdup(snapshot.text().toUtf8().constData());
}

}  // namespace platform
