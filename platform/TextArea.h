#pragma once

#include "platform/Color.h"
#include "platform/Control.h"
#include "platform/Controls.h"
#include "platform/TextSnapshot.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTextCharFormat;
class QTextDocument;
class QPlainTextEdit;

namespace platform {

class TextAreaEdit;
class TextLoading;

// The styled multi-line text area. Its plain text always breaks lines with "\n"; positions come in
// two measures: the text's own (QString) positions and UTF-8 byte offsets, which the editor's code
// counts in. A selection set from byte offsets covers exactly the characters they frame.
class TextArea : public Control, public TextStyled {
    Q_OBJECT
public:
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    TextArea(Window* window, const QString& name, Bounds bounds, Locks locks);
    ~TextArea() override;

    // The whole plain text. Reading it costs nothing: the area keeps its own copy up to date.
    QString Text() const { return m_journal->text(); }
    // The plain text as it stands now, to read later. Taking it costs nothing, and typing after it
    // still copies nothing of the text that is not changed; only reading the snapshot does.
    TextSnapshot snapshot() const { return m_journal->snapshot(); }
    // Replaces the whole text; styles go with it. Raises TextChange when the plain text differs.
    void setText(const QString& text);
    // The same, each "\n" of the text carrying the mark at its index (see TextJournal): a mark stays
    // with its line break through the edits that follow. Marks that do not match the breaks one to
    // one are dropped.
    void setText(const QString& text, const QByteArray& breakMarks);
    // The text of a snapshot, with the marks its breaks carried.
    void setText(const TextSnapshot& snapshot);
    // One mark per "\n" of Text(), in order; empty when the breaks carry none.
    QByteArray BreakMarks() const { return m_journal->breakMarks(); }

    // A text that takes a while to come. From startLoading() on the area refuses edits and, once
    // the load has lasted a moment, shows the message over its text with a progress bar. loadText()
    // then replaces the text as setText does, but puts it into the document a few lines at a time,
    // the event loop turning in between, so that the program stays painted and answers meanwhile;
    // Text(), snapshot() and BreakMarks() give the new text from the start. A call that changes the
    // text, the selection or a format first puts the rest in at once. The load ends, and the area
    // takes edits again, with onLoaded after the last piece: given an empty text, or the reason the
    // area could not take the text (it then holds what went in).
    void startLoading(const QString& message);
    void loadText(const QString& text, const QByteArray& breakMarks);
    bool isLoading() const { return m_loading != nullptr; }

    // The selection in text positions.
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int start);    // a caret at start
    void setSelLength(int length);  // keeps the start
    void select(int start, int length);
    // The selection in UTF-8 bytes of the text; an offset inside a character counts as its start.
    int SelStartB() const;
    int SelLengthB() const;
    void setSelStartB(int start);
    void setSelLengthB(int length);

    QString SelText() const;
    // Replaces the selection; the caret then follows the inserted text.
    void setSelText(const QString& text);

    // Character formats of the selection. A style reads true when every selected character has it;
    // the font and the size read empty and 0 when the selection mixes them; the colour is the first
    // character's. With nothing selected they are the format that typing would use.
    QString SelTextFont() const;
    double SelTextSize() const;  // pixels
    Color SelTextColor() const;
    bool SelBold() const;
    bool SelItalic() const;
    bool SelUnderline() const;
    void setSelTextFont(const QString& name);
    void setSelTextSize(double pixels);
    void setSelTextColor(Color color);
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelUnderline(bool on);
    // A toggle gives the whole selection the style unless all of it has the style already.
    void ToggleSelectionBold();
    void ToggleSelectionItalic();
    void ToggleSelectionUnderline();

    // The whole area's alignment: every paragraph, and those typed later.
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);

    // Whether the selection shows only while the area's window is active.
    void setSelectionHiddenWhileInactive(bool on);

    bool runEditAction(const QString& itemName) override;

    // The document behind the area (printing lays it out on pages).
    QTextDocument* document() const;
    QPlainTextEdit* textEdit() const;

    // Real changes of the plain text only, whoever makes them; a change of format raises none.
    std::function<void()> onTextChange;
    // Every move of the caret or of the selection.
    std::function<void()> onSelChange;
    // A key about to take effect, as its text (an input method's committed text counts as typed).
    // Return true to keep it from the area.
    std::function<bool(const QString& key)> onKeyDown;
    std::function<void()> onMouseEnter;
    std::function<void(const QString& failure)> onLoaded;

    // Used by the area's widget.
    bool raiseKeyDown(const QString& key);
    void raiseMouseEnter();

protected:
    void applyTextStyle() override;

private:
    struct SelectionSummary {
        bool bold = true;
        bool italic = true;
        bool underline = true;
        QString font;
        double size = 0;
        Color color;
    };

    void documentChanged(int position, int removed, int added);
    void cursorMoved();
    void resyncText();
    QString documentSlice(int from, int to) const;
    const SelectionSummary& summary() const;
    SelectionSummary summaryOf(const QTextCharFormat& format) const;
    void mergeSelectionFormat(const QTextCharFormat& format);
    void applyAlignmentToAll();
    void settleLoading();
    void loadEnded(bool textDiffers, const QString& failure);

    TextAreaEdit* m_edit;
    // The area's copy of its plain text, kept in step with the document at every change.
    std::shared_ptr<TextJournal> m_journal = std::make_shared<TextJournal>();
    int m_alignment = AlignDefault;
    bool m_selectionHiddenWhileInactive = false;
    bool m_replacingAll = false;
    bool m_formatOnly = false;
    int m_lastAnchor = -1;
    int m_lastPosition = -1;
    mutable std::optional<SelectionSummary> m_summary;
    std::unique_ptr<TextLoading> m_loading;
};

}  // namespace platform
