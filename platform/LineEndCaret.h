#pragma once

#include <QPointF>
#include <QRectF>
#include <QTextCursor>
#include <QTextLayout>
#include <QVariant>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QPlainTextEdit;
class QTextBlock;

namespace platform {

// The caret at the end of a screen line that wraps between two characters, not at a space. That
// end is also the next line's start: one position for two places on the screen, which Qt shows at
// the next line's start and moves from there. Nor does Qt put the caret there for what points past
// the line's last character: a click, a drag or an Up or Down there puts it before that character.
// This caret stands at the line's end for End, for Up and Down onto a line whose x lies past its
// last character, and for a click, a Shift+click or a drag right of that character's middle; it
// shows there, the keys move it from there, and any other move or edit gives the caret back to Qt.
//
// The edit that holds it calls it from its own events. It works on the screen lines the caret leaves
// and reaches, and lays out no more of the document than Qt's own moves do.
class LineEndCaret {
public:
    // What only the edit itself can tell.
    struct View {
        // Where a paragraph's top left corner shows in the viewport.
        std::function<QPointF(const QTextBlock&)> blockOrigin;
        // Whether Qt draws its caret now: focused, editable or selectable, and not blinked off.
        std::function<bool()> caretDrawn;
    };

    LineEndCaret(QPlainTextEdit& edit, View view);

    // End, Home, Up and Down and their selecting forms. Returns whether the key is done with.
    bool keyPress(const QKeyEvent& event);
    // After Qt has handled a press, move or release of the mouse, given the caret before it.
    void followMouse(const QMouseEvent& event, const QTextCursor& before);
    // After Qt has painted the viewport.
    void paint();
    // Qt's answer, with the caret's rectangle where the caret shows.
    QVariant inputMethodQuery(Qt::InputMethodQuery query, const QVariant& answer) const;
    // The caret shows where Qt puts it from now on.
    void leave();

private:
    // The screen line whose end the caret shows at, or an invalid line when it shows where Qt puts it.
    QTextLine lineShown() const;
    bool moveAlongLine(bool toEnd, QTextCursor::MoveMode mode);
    bool moveAcrossLines(bool up, QTextCursor::MoveMode mode);
    // The end of the screen line at `point` in the viewport when the line wraps between characters
    // and the point lies right of the middle of its last character.
    std::optional<int> lineEndAtPoint(const QPointF& point) const;
    // The caret at the end of the line, which ends at `position`, in the viewport.
    QRectF caretRect(int position, const QTextLine& line) const;
    void place(QTextCursor cursor, bool atLineEnd, int goalX);
    void repaint();

    QPlainTextEdit& m_edit;
    View m_view;
    // The caret at a line's end, and the selection it ends, from the move that put it there until
    // any other move or edit.
    struct Place {
        int anchor;
        int position;
    };
    std::optional<Place> m_place;
};

}  // namespace platform
