#include "platform/TextLoading.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// How much of the text goes in before the event loop turns again: runs of whole lines, about 16K
// characters each (a millisecond or so to insert, most of it making the paragraphs, more where the
// lines are short), for as long as the next run, taken to cost what the last did, still ends within
// the turn's share of time. The turn stays well under a tenth of a second, and long enough that the
// event loop's own work between turns costs little of the time to the whole text.
constexpr int kTurnMilliseconds = 40;
constexpr qsizetype kRunLength = 16 * 1024;
// How often the edit is told of the text that went in.
constexpr int kShowMilliseconds = 250;
// A load that ends sooner passes without a flash of its indication.
constexpr int kIndicationDelayMilliseconds = 300;
// A paragraph at least this long keeps what its layout learnt of its characters (scripts, glyphs,
// where lines may break). Qt otherwise throws that away after every layout and works it out again
// for the whole paragraph each time the caret blinks in it: most of a second in a line of a few
// megabytes, again and again. Shorter paragraphs cost too little to be worth the memory.
constexpr qsizetype kKeptLayoutLength = 64 * 1024;

void keepLayoutIfLong(const QTextBlock& block)
{
    if (block.length() >= kKeptLayoutLength)
        block.layout()->setCacheEnabled(true);
}

}  // namespace

TextLoading::TextLoading(QPlainTextEdit* edit, const QString& message)
    : m_edit(edit)
    , m_wasReadOnly(edit->isReadOnly())
{
    m_edit->setReadOnly(true);
    m_nextRun.setSingleShot(true);
    m_nextRun.setInterval(0);
    connect(&m_nextRun, &QTimer::timeout, this, &TextLoading::putNextRuns);

    m_indication = new QFrame(m_edit);
    m_indication->setFrameShape(QFrame::StyledPanel);
    m_indication->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(m_indication);
    m_label = new QLabel(m_indication);
    m_label->setTextFormat(Qt::PlainText);  // it names the file: user text, never markup
    m_label->setText(message);
    m_progress = new QProgressBar(m_indication);
    m_progress->setRange(0, 0);  // how long the reading takes is not known
    m_progress->setTextVisible(false);
    column->addWidget(m_label);
    column->addWidget(m_progress);
    m_indication->hide();
    m_edit->installEventFilter(this);

    m_indicationDelay.setSingleShot(true);
    m_indicationDelay.setInterval(kIndicationDelayMilliseconds);
    connect(&m_indicationDelay, &QTimer::timeout, this, &TextLoading::showIndication);
    m_indicationDelay.start();
}

TextLoading::~TextLoading()
{
    release();
}

void TextLoading::release()
{
    m_filling = false;
    m_nextRun.stop();
    m_indicationDelay.stop();
    delete m_indication;
    if (m_edit) {
        m_edit->removeEventFilter(this);
        m_edit->setReadOnly(m_wasReadOnly);
        m_edit = nullptr;
    }
}

void TextLoading::fill(QString text, std::function<void()> done, std::function<void(const QString&)> failed)
{
    m_text = std::move(text);
    m_next = 0;
    m_done = std::move(done);
    m_failed = std::move(failed);
    m_filling = true;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_nextRun.start();
}

void TextLoading::finish()
{
    if (!m_filling || !m_edit)
        return;
    m_nextRun.stop();
    if (putRuns(-1))
        ended();
}

void TextLoading::putNextRuns()
{
    if (!m_edit || !putRuns(kTurnMilliseconds))
        return;
    if (m_next < m_text.size()) {
        m_progress->setValue(static_cast<int>(m_next * 100 / m_text.size()));
        m_nextRun.start();
        return;
    }
    ended();
}

bool TextLoading::putRuns(int milliseconds)
{
    QElapsedTimer turn;
    turn.start();
    QTextCursor cursor(m_edit->document());
    cursor.movePosition(QTextCursor::End);
    QAbstractTextDocumentLayout* layout = m_edit->document()->documentLayout();
    try {
        // The edit answers every change of the layout by laying out the document's last lines to
        // fit its scroll bar, and by repainting: told of the runs together, below, it spends
        // little on the text coming.
        const QSignalBlocker quiet(layout);
        qint64 lastRun = 0;
        while (m_next < m_text.size() && (milliseconds < 0 || turn.elapsed() + lastRun <= milliseconds)) {
            const qint64 runStart = turn.elapsed();
            qsizetype end = m_text.size();
            if (milliseconds >= 0 && end - m_next > kRunLength) {
                const qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), m_next + kRunLength - 1);
                if (lineEnd >= 0)
                    end = lineEnd + 1;
            }
            putRun(cursor, end);
            lastRun = turn.elapsed() - runStart;
        }
    } catch (const std::exception& e) {
        failedWith(e);
        return false;
    }
    // A few times a second is enough to show the text coming.
    if (m_next == m_text.size() || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowMilliseconds) {
        emit layout->documentSizeChanged(layout->documentSize());
        emit layout->update();
        m_sinceShown.start();
    }
    return true;
}

void TextLoading::putRun(QTextCursor& cursor, qsizetype end)
{
    const QStringView run = QStringView(m_text).mid(m_next, end - m_next);
    // A run without a break goes into the last paragraph, which the edit lays out during the
    // insert: it must keep its layout before, not after.
    if (!run.contains(QLatin1Char('\n')) && cursor.block().length() + run.size() >= kKeptLayoutLength)
        cursor.block().layout()->setCacheEnabled(true);
    const int from = cursor.position();
    cursor.insertText(run.toString());
    // The edit's caret, at the end of the empty document, moved with the first run: put it back
    // at the start, where it stands after any other replacement of the whole text.
    if (m_next == 0)
        m_edit->moveCursor(QTextCursor::Start);
    m_next = end;
    for (QTextBlock block = m_edit->document()->findBlock(from); block.isValid() && block.position() < cursor.position();
         block = block.next()) {
        keepLayoutIfLong(block);
    }
}

void TextLoading::failedWith(const std::exception& error)
{
    // Out of memory, as a rule: the document keeps what went in, and whoever loads says why.
    m_filling = false;
    m_nextRun.stop();
    m_text.clear();
    const auto failed = std::move(m_failed);
    failed(QString::fromLocal8Bit(error.what()));  // may destroy this loading
}

void TextLoading::ended()
{
    m_filling = false;
    m_text.clear();
    const auto done = std::move(m_done);
    done();  // may destroy this loading
}

void TextLoading::showIndication()
{
    if (!m_edit || !m_indication)
        return;
    placeIndication();
    m_indication->show();
    m_indication->raise();
}

void TextLoading::placeIndication()
{
    const QRect view = m_edit->viewport()->geometry();
    const int width = std::min(320, std::max(0, view.width() - 16));
    const int height = m_indication->sizeHint().height();
    m_indication->setGeometry(view.left() + (view.width() - width) / 2, view.top() + 8, width, height);
}

bool TextLoading::eventFilter(QObject* watched, QEvent* event)
{
    // Watching the edit alone. The type first: the edit also hears events while it is destroyed,
    // when it is no longer an edit to look at.
    if (event->type() == QEvent::Resize && m_indication && m_indication->isVisible())
        placeIndication();
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
