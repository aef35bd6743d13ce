#include "platform/LineEndCaret.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace platform {

namespace {

// The screen line that ends where the next one starts, at `position`, or an invalid line when no
// screen line but a paragraph's first starts there.
QTextLine lineEndingAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid() || !block.layout()->preeditAreaText().isEmpty())
        return {};
    const QTextLine next = block.layout()->lineForTextPosition(position - block.position());
    if (!next.isValid() || next.lineNumber() == 0 || next.textStart() != position - block.position())
        return {};
    return block.layout()->lineAt(next.lineNumber() - 1);
}

// The end of the screen line when it wraps between two characters, not at a space: where End must
// stop, which is also the next line's start, where Qt's own End goes on to show the caret and move
// it from. -1 when Qt's End is right: before the space of a line wrapped at one, or at the end of
// the paragraph's last line.
int wrappedLineEnd(const QTextBlock& block, const QTextLine& line)
{
    if (!line.isValid() || line.lineNumber() + 1 >= block.layout()->lineCount()
        || !block.layout()->preeditAreaText().isEmpty()) {
        return -1;
    }
    const int end = block.position() + line.textStart() + line.textLength();
    // The document's own character, not the paragraph's text, which a long paragraph would copy.
    if (line.textLength() == 0 || block.document()->characterAt(end - 1).isSpace())
        return -1;
    return end;
}

// Where the last character of the line that ends at `end` starts.
int lastCharacterStart(const QTextDocument& document, int end)
{
    return document.characterAt(end - 1).isLowSurrogate() ? end - 2 : end - 1;
}

// Whether `x`, in the paragraph layout's measure, lies nearer the end of the line, which ends at
// `end`, than the start of its last character: right of that character's middle.
bool pastLastCharacter(const QTextBlock& block, const QTextLine& line, int end, qreal x)
{
    const int last = lastCharacterStart(*block.document(), end) - block.position();
    return x > (line.cursorToX(last) + line.cursorToX(end - block.position())) / 2;
}

// Whether Qt put the caret where it puts it for an x right of the last character of the line that
// ends at `end`: before that character, or at the next line's start.
bool qtPlacedNear(const QTextDocument& document, int position, int end)
{
    return position >= lastCharacterStart(document, end) && position <= end;
}

// The screen line above or below `line`, in the paragraph before or after at need.
struct ScreenLine {
    QTextBlock block;
    QTextLine line;
};

ScreenLine adjacentLine(const QTextBlock& block, const QTextLine& line, bool up)
{
    if (up && line.lineNumber() > 0)
        return {block, block.layout()->lineAt(line.lineNumber() - 1)};
    if (!up && line.lineNumber() + 1 < block.layout()->lineCount())
        return {block, block.layout()->lineAt(line.lineNumber() + 1)};
    const QTextBlock other = up ? block.previous() : block.next();
    if (!other.isValid() || other.layout()->lineCount() == 0)
        return {};
    return {other, other.layout()->lineAt(up ? other.layout()->lineCount() - 1 : 0)};
}

}  // namespace

LineEndCaret::LineEndCaret(QPlainTextEdit& edit, View view)
    : m_edit(edit)
    , m_view(std::move(view))
{
    // Any other move leaves the end of the line, and so does an edit.
    const auto moved = [this] {
        const QTextCursor cursor = m_edit.textCursor();
        if (m_place && (cursor.anchor() != m_place->anchor || cursor.position() != m_place->position))
            leave();
    };
    QObject::connect(&edit, &QPlainTextEdit::cursorPositionChanged, &edit, moved);
    QObject::connect(&edit, &QPlainTextEdit::selectionChanged, &edit, moved);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, &edit, [this] { leave(); });
    // Qt repaints the caret where it would show it, as it blinks or the focus goes; the one at a
    // line's end is repainted with it.
    QObject::connect(&edit, &QPlainTextEdit::updateRequest, &edit, [this](const QRect&, int scrolled) {
        if (scrolled == 0)
            repaint();
    });
}

bool LineEndCaret::keyPress(const QKeyEvent& event)
{
    // A read-only edit's keys scroll it, as Qt has them.
    if (!(m_edit.textInteractionFlags() & Qt::TextSelectableByKeyboard))
        return false;
    const bool select = event.matches(QKeySequence::SelectEndOfLine) || event.matches(QKeySequence::SelectStartOfLine)
        || event.matches(QKeySequence::SelectPreviousLine) || event.matches(QKeySequence::SelectNextLine);
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if (event.matches(QKeySequence::MoveToEndOfLine) || event.matches(QKeySequence::SelectEndOfLine))
        return moveAlongLine(true, mode);
    if (event.matches(QKeySequence::MoveToStartOfLine) || event.matches(QKeySequence::SelectStartOfLine))
        return moveAlongLine(false, mode);
    if (event.matches(QKeySequence::MoveToPreviousLine) || event.matches(QKeySequence::SelectPreviousLine))
        return moveAcrossLines(true, mode);
    if (event.matches(QKeySequence::MoveToNextLine) || event.matches(QKeySequence::SelectNextLine))
        return moveAcrossLines(false, mode);
    return false;
}

bool LineEndCaret::moveAlongLine(bool toEnd, QTextCursor::MoveMode mode)
{
    const QTextLine shown = lineShown();
    if (!toEnd && !shown.isValid())
        return false;
    QTextCursor cursor = m_edit.textCursor();
    const QTextBlock block = cursor.block();
    if (!toEnd) {
        cursor.setPosition(block.position() + shown.textStart(), mode);
        place(cursor, false, -1);
        return true;
    }
    // At the end already, End stays; from elsewhere on a line that wraps between two characters it
    // stops at the line's end.
    const QTextLine line = shown.isValid() ? shown : block.layout()->lineForTextPosition(cursor.position() - block.position());
    const int end = wrappedLineEnd(block, line);
    if (end < 0)
        return false;
    cursor.setPosition(end, mode);
    place(cursor, true, qRound(line.cursorToX(end - block.position())));
    return true;
}

bool LineEndCaret::moveAcrossLines(bool up, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = m_edit.textCursor();
    const QTextBlock block = cursor.block();
    const QTextLine shown = lineShown();
    const QTextLine line = shown.isValid() ? shown : block.layout()->lineForTextPosition(cursor.position() - block.position());
    if (!line.isValid())
        return false;
    // The x the caret keeps to, from the first of a run of Up and Down on, as in Qt.
    int goalX = cursor.verticalMovementX();
    if (goalX < 0)
        goalX = qRound(line.cursorToX(cursor.position() - block.position()));
    const bool firstLine = up && line.lineNumber() == 0 && !block.previous().isValid();
    const bool lastLine = !up && line.lineNumber() + 1 == block.layout()->lineCount() && !block.next().isValid();
    if (firstLine || lastLine) {
        // As Qt selects up from the first line to the start and down from the last to the end.
        if (mode == QTextCursor::KeepAnchor) {
            cursor.movePosition(up ? QTextCursor::Start : QTextCursor::End, mode);
            place(cursor, false, -1);
        }
        return true;
    }
    // Qt moves from the line it shows the caret on, the next one for a caret at a line's end.
    if (shown.isValid())
        cursor.setPosition(block.position() + line.textStart(), mode);
    cursor.setVerticalMovementX(goalX);
    cursor.movePosition(up ? QTextCursor::Up : QTextCursor::Down, mode);
    const ScreenLine to = adjacentLine(block, line, up);
    const int end = wrappedLineEnd(to.block, to.line);
    // Right of the last character Qt puts the caret before it; the line's end is nearer.
    const bool atEnd = end >= 0 && qtPlacedNear(*m_edit.document(), cursor.position(), end)
        && pastLastCharacter(to.block, to.line, end, goalX);
    if (atEnd)
        cursor.setPosition(end, mode);
    place(cursor, atEnd, goalX);
    return true;
}

void LineEndCaret::followMouse(const QMouseEvent& event, const QTextCursor& before)
{
    const bool drag = event.type() == QEvent::MouseMove;
    if (drag ? !(event.buttons() & Qt::LeftButton) : event.button() != Qt::LeftButton)
        return;
    QTextCursor cursor = m_edit.textCursor();
    const bool moved = cursor.anchor() != before.anchor() || cursor.position() != before.position();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // A press that leaves a selection as it was may begin to drag the selection away: it stays.
    const bool pressed = event.type() == QEvent::MouseButtonPress && (shift || !cursor.hasSelection());
    if (!moved && !pressed)
        return;
    const std::optional<int> end = lineEndAtPoint(event.position());
    if (!end || !qtPlacedNear(*m_edit.document(), cursor.position(), *end))
        return;
    // A drag and a Shift+click select from the anchor; a click and a release put the caret alone.
    const bool select = drag || (event.type() == QEvent::MouseButtonPress && shift);
    cursor.setPosition(*end, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    const QTextLine line = lineEndingAt(*m_edit.document(), *end);
    place(cursor, true, qRound(line.cursorToX(*end - cursor.block().position())));
}

std::optional<int> LineEndCaret::lineEndAtPoint(const QPointF& point) const
{
    const QTextCursor hit = m_edit.cursorForPosition(point.toPoint());
    const QTextBlock block = hit.block();
    if (!block.isValid() || block.layout()->lineCount() == 0)
        return std::nullopt;
    const QPointF at = point - m_view.blockOrigin(block) - block.layout()->position();
    // Qt's hit for a point right of the line's last character can be the next line's start.
    QTextLine line = block.layout()->lineForTextPosition(hit.position() - block.position());
    if (line.isValid() && at.y() < line.y() && line.lineNumber() > 0)
        line = block.layout()->lineAt(line.lineNumber() - 1);
    if (!line.isValid() || at.y() < line.y() || at.y() >= line.y() + line.height())
        return std::nullopt;
    const int end = wrappedLineEnd(block, line);
    if (end < 0 || !pastLastCharacter(block, line, end, at.x()))
        return std::nullopt;
    return end;
}

void LineEndCaret::paint()
{
    const QTextLine line = lineShown();
    if (!line.isValid() || !m_view.caretDrawn())
        return;
    QPainter painter(m_edit.viewport());
    if (!painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        return;  // Qt's caret cannot be taken back, and stays at the next line's start
    // Qt has drawn the caret at the next line's start by inverting the pixels there: drawn the same
    // way once more, it is gone, whatever the line and the screen's scale. Then it is drawn at the
    // end of the line, as Qt would draw it.
    const QTextCursor cursor = m_edit.textCursor();
    const QTextBlock block = cursor.block();
    block.layout()->drawCursor(&painter, m_view.blockOrigin(block), cursor.position() - block.position(), m_edit.cursorWidth());
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(caretRect(cursor.position(), line), m_edit.palette().text());
}

QVariant LineEndCaret::inputMethodQuery(Qt::InputMethodQuery query, const QVariant& answer) const
{
    const QTextLine line = lineShown();
    if (query != Qt::ImCursorRectangle || !line.isValid())
        return answer;
    // Qt's rectangle, moved to where the caret shows: an input method shows its candidates there.
    const QPointF shift = caretRect(m_edit.textCursor().position(), line).topLeft() - m_edit.cursorRect().topLeft();
    return answer.toRectF().translated(shift);
}

void LineEndCaret::leave()
{
    repaint();
    m_place.reset();
}

QTextLine LineEndCaret::lineShown() const
{
    if (!m_place || m_edit.overwriteMode())  // Qt draws an overwriting caret as a block, and the area keeps it
        return {};
    const QTextCursor cursor = m_edit.textCursor();
    if (cursor.anchor() != m_place->anchor || cursor.position() != m_place->position)
        return {};
    return lineEndingAt(*m_edit.document(), cursor.position());
}

QRectF LineEndCaret::caretRect(int position, const QTextLine& line) const
{
    const QTextBlock block = m_edit.document()->findBlock(position);
    const QPointF origin = m_view.blockOrigin(block) + block.layout()->position();
    return {origin.x() + line.cursorToX(position - block.position()), origin.y() + line.y(), qreal(m_edit.cursorWidth()),
            line.height()};
}

void LineEndCaret::place(QTextCursor cursor, bool atLineEnd, int goalX)
{
    leave();
    // Setting a position forgets the x that Up and Down keep to.
    if (goalX >= 0)
        cursor.setVerticalMovementX(goalX);
    if (atLineEnd)
        m_place = Place{cursor.anchor(), cursor.position()};
    m_edit.setTextCursor(cursor);
    repaint();
    // The position may not have changed, only where the caret shows.
    if (atLineEnd && m_edit.hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void LineEndCaret::repaint()
{
    if (!m_place)
        return;
    const QTextLine line = lineEndingAt(*m_edit.document(), m_place->position);
    if (line.isValid())
        m_edit.viewport()->update(caretRect(m_place->position, line).toAlignedRect().adjusted(-1, -1, 1, 1));
}

}  // namespace platform
