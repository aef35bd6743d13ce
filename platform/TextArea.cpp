#include "platform/TextArea.h"

#include "platform/EditActions.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/LineBreaks.h"
#include "platform/LineEndCaret.h"
#include "platform/Text.h"
#include "platform/TextAreaLayout.h"
#include "platform/TextLoading.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QUrl>

#include <algorithm>

namespace platform {

namespace {

// The font name a user chose, kept beside the font's family list (which carries the fallbacks).
constexpr int kFontNameProperty = QTextFormat::UserProperty + 1;

}  // namespace

// The Qt widget behind a TextArea: it reports keys before they act, the mouse entering, and takes
// and gives plain text only. The caret at the end of a screen line that wraps between two
// characters is its LineEndCaret's.
//
// A QPlainTextEdit rather than a QTextEdit: its layout works line by line and scrolls by lines, so
// it lays out only what is shown. QTextEdit's layout places every paragraph of the document, and so
// lays a large text out whole for a key press (tens of milliseconds in 10 MB) or for a selection
// that ends far down (seconds, right after opening). The character formats of a selection (font,
// size, colour, bold, italic, underline) and the area-wide alignment draw the same in both.
class TextAreaEdit : public QPlainTextEdit {
public:
    explicit TextAreaEdit(TextArea* area)
        : m_area(area)
        , m_lineEnd(*this, {[this](const QTextBlock& block) { return blockOrigin(block); },
                            [this] { return caretDrawn(); }})
    {
    }

    // The caret shows where Qt puts it from now on.
    void leaveLineEnd() { m_lineEnd.leave(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->text().isEmpty() && m_area->raiseKeyDown(event->text())) {
            event->accept();
            return;
        }
        if (m_lineEnd.keyPress(*event)) {
            shareSelection();
            event->accept();
            return;
        }
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && (event->modifiers() & Qt::ShiftModifier)) {
            // Shift+Return would insert U+2028, a line break that no plain-text file knows: make it
            // the ordinary paragraph break.
            QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                            event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (!event->commitString().isEmpty() && m_area->raiseKeyDown(event->commitString())) {
            event->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QTextCursor before = textCursor();
        // A click where the caret stands puts it where Qt shows it, unless it lands at a line's end.
        m_lineEnd.leave();
        QPlainTextEdit::mousePressEvent(event);
        m_lineEnd.followMouse(*event, before);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QTextCursor before = textCursor();
        QPlainTextEdit::mouseMoveEvent(event);
        m_lineEnd.followMouse(*event, before);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QTextCursor before = textCursor();
        QPlainTextEdit::mouseReleaseEvent(event);
        m_lineEnd.followMouse(*event, before);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        m_lineEnd.paint();
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        return m_lineEnd.inputMethodQuery(query, QPlainTextEdit::inputMethodQuery(query));
    }

    void enterEvent(QEnterEvent* event) override
    {
        QPlainTextEdit::enterEvent(event);
        m_area->raiseMouseEnter();
    }

    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        // Files arrive as drops of the area, which insert nothing; their paths are not text to
        // insert either. Web addresses are.
        const QList<QUrl> urls = source->urls();
        const bool carriesFiles = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
        return source->hasText() && !carriesFiles;
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (canInsertFromMimeData(source))
            m_area->setSelText(source->text());
    }

    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(m_area->SelText());
        return data;
    }

private:
    QPointF blockOrigin(const QTextBlock& block) const
    {
        return blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    }

    bool caretDrawn() const
    {
        const bool shown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
        return shown && getPaintContext().cursorPosition >= 0;  // focused, and not blinked off
    }

    // Selecting keys share what they select, as Qt's do.
    void shareSelection()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (textCursor().hasSelection() && clipboard->supportsSelection())
            clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
    }

    TextArea* m_area;
    LineEndCaret m_lineEnd;
};

TextArea::TextArea(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
    , m_edit(new TextAreaEdit(this))
{
    // A document laid out as TextAreaLayout says. Like the one the edit makes for itself, it measures
    // its fonts for the screen the edit shows on.
    auto* document = new QTextDocument(m_edit);
    auto* layout = new TextAreaLayout(document);
    layout->setPaintDevice(m_edit->viewport());
    document->setDocumentLayout(layout);
    m_edit->setDocument(document);
    // The editor keeps its own one-level undo copy; the document's undo stack would only double the
    // memory a large text takes.
    m_edit->setUndoRedoEnabled(false);
    m_edit->setTabChangesFocus(true);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_edit);
    watchDropsOn(m_edit->viewport());
    applyTextStyle();

    connect(m_edit->document(), &QTextDocument::contentsChange, this, &TextArea::documentChanged);
    connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this, &TextArea::cursorMoved);
    connect(m_edit, &QPlainTextEdit::selectionChanged, this, &TextArea::cursorMoved);
}

TextArea::~TextArea() = default;

QTextDocument* TextArea::document() const
{
    return m_edit->document();
}

QPlainTextEdit* TextArea::textEdit() const
{
    return m_edit;
}

// ---------------------------------------------------------------------------------------------
// The plain text

void TextArea::setText(const QString& text)
{
    setText(text, QByteArray());
}

void TextArea::setText(const TextSnapshot& snapshot)
{
    setText(snapshot.text(), snapshot.breakMarks());
}

void TextArea::setText(const QString& text, const QByteArray& breakMarks)
{
    settleLoading();
    const QString normalized = withLineFeeds(text);
    const bool differs = normalized != m_journal->text();
    m_replacingAll = true;
    const bool marksFit = !breakMarks.isEmpty() && normalized.count(QLatin1Char('\n')) == breakMarks.size();
    m_journal->assign(normalized, marksFit ? breakMarks : QByteArray());
    m_edit->setPlainText(normalized);
    if (m_edit->document()->characterCount() - 1 != m_journal->text().size())
        resyncText();
    if (m_alignment != AlignDefault)
        applyAlignmentToAll();
    m_replacingAll = false;
    m_summary.reset();
    if (differs && onTextChange)
        guarded(onTextChange);
    cursorMoved();
}

void TextArea::startLoading(const QString& message)
{
    settleLoading();
    m_loading = std::make_unique<TextLoading>(m_edit, message);
}

void TextArea::loadText(const QString& text, const QByteArray& breakMarks)
{
    settleLoading();
    if (!m_loading)
        startLoading(QString());
    // As setText, but for the document's filling: what the area's text is, and whether it changed,
    // is known at once.
    const QString normalized = withLineFeeds(text);
    const bool differs = normalized != m_journal->text();
    const bool marksFit = !breakMarks.isEmpty() && normalized.count(QLatin1Char('\n')) == breakMarks.size();
    m_replacingAll = true;
    m_journal->assign(normalized, marksFit ? breakMarks : QByteArray());
    m_edit->setPlainText(QString());
    if (m_alignment != AlignDefault)
        applyAlignmentToAll();
    m_replacingAll = false;
    m_summary.reset();
    m_loading->fill(
        normalized, [this, differs] { loadEnded(differs, QString()); },
        [this](const QString& failure) { loadEnded(true, failure); });
}

void TextArea::settleLoading()
{
    if (m_loading && m_loading->isFilling())
        m_loading->finish();
}

void TextArea::loadEnded(bool textDiffers, const QString& failure)
{
    // Called from the loading's own run: it goes once that has returned.
    m_loading->release();
    m_loading.release()->deleteLater();
    // A failed load leaves what went into the document; the text is what it shows.
    if (m_edit->document()->characterCount() - 1 != m_journal->text().size())
        resyncText();
    m_summary.reset();
    if (textDiffers && onTextChange)
        guarded(onTextChange);
    cursorMoved();
    if (onLoaded)
        guarded([&] { onLoaded(failure); });
}

void TextArea::documentChanged(int position, int removed, int added)
{
    m_summary.reset();
    // While a load fills the document, the text already holds what is still coming.
    if (m_replacingAll || m_formatOnly || (m_loading && m_loading->isFilling()))
        return;
    // The document reports one range that lost `removed` and gained `added` characters; its counts
    // may include the final paragraph end, which the plain text does not hold, so clip them to
    // what the lengths before and after allow.
    const int newLength = m_edit->document()->characterCount() - 1;
    const int added_ = std::clamp(added, 0, std::max(0, newLength - position));
    const QString& text = m_journal->text();
    const int removed_ = static_cast<int>(text.size()) - (newLength - added_);
    if (position < 0 || removed_ < 0 || position + removed_ > text.size()) {
        const QString before = text;
        resyncText();
        if (m_journal->text() != before && onTextChange)
            guarded(onTextChange);
        return;
    }
    const QString inserted = documentSlice(position, position + added_);
    if (removed_ == added_ && QStringView(text).mid(position, removed_) == inserted)
        return;  // a change of format only
    // The document's paragraphs are the text's lines, so the block gives the breaks before the edit
    // without counting through the text.
    const int breaksBefore =
        m_journal->breakMarks().isEmpty() ? 0 : m_edit->document()->findBlock(position).blockNumber();
    m_journal->replace(position, removed_, inserted, breaksBefore);
    if (onTextChange)
        guarded(onTextChange);
}

QString TextArea::documentSlice(int from, int to) const
{
    if (to <= from)
        return {};
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return withLineFeeds(cursor.selectedText());
}

void TextArea::resyncText()
{
    // The marks still stand for the breaks when there are as many; otherwise which went is unknown.
    QString text = withLineFeeds(m_edit->document()->toRawText());
    QByteArray marks = m_journal->breakMarks();
    if (!marks.isEmpty() && text.count(QLatin1Char('\n')) != marks.size())
        marks.clear();
    m_journal->assign(std::move(text), std::move(marks));
}

// ---------------------------------------------------------------------------------------------
// The selection

void TextArea::cursorMoved()
{
    m_summary.reset();
    if (m_replacingAll)
        return;
    const QTextCursor cursor = m_edit->textCursor();
    if (cursor.anchor() == m_lastAnchor && cursor.position() == m_lastPosition)
        return;
    m_lastAnchor = cursor.anchor();
    m_lastPosition = cursor.position();
    if (onSelChange)
        guarded(onSelChange);
}

int TextArea::SelStart() const
{
    return m_edit->textCursor().selectionStart();
}

int TextArea::SelLength() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextArea::select(int start, int length)
{
    settleLoading();
    m_edit->leaveLineEnd();
    const int size = static_cast<int>(m_journal->text().size());
    start = std::clamp(start, 0, size);
    const int end = std::clamp(start + std::max(0, length), start, size);
    if (start == 0 && end == size && size > 0) {
        // Setting a cursor scrolls the view to it; selecting everything should leave the view.
        m_edit->selectAll();
        return;
    }
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void TextArea::setSelStart(int start)
{
    select(start, 0);
}

void TextArea::setSelLength(int length)
{
    select(SelStart(), length);
}

int TextArea::SelStartB() const
{
    return byteOffsetFromUtf16Offset(m_journal->text(), SelStart());
}

int TextArea::SelLengthB() const
{
    const int start = SelStart();
    const QString& text = m_journal->text();
    return byteOffsetFromUtf16Offset(text, start + SelLength()) - byteOffsetFromUtf16Offset(text, start);
}

void TextArea::setSelStartB(int start)
{
    setSelStart(utf16OffsetFromByteOffset(m_journal->text(), start));
}

void TextArea::setSelLengthB(int length)
{
    const int start = SelStart();
    const QString& text = m_journal->text();
    const int startByte = byteOffsetFromUtf16Offset(text, start);
    const int end = utf16OffsetFromByteOffset(text, startByte + std::max(0, length));
    select(start, end - start);
}

QString TextArea::SelText() const
{
    return m_journal->text().mid(SelStart(), SelLength());
}

void TextArea::setSelText(const QString& text)
{
    settleLoading();
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(withLineFeeds(text));
    m_edit->setTextCursor(cursor);
}

// ---------------------------------------------------------------------------------------------
// Formats

TextArea::SelectionSummary TextArea::summaryOf(const QTextCharFormat& format) const
{
    SelectionSummary s;
    s.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::Bold : m_bold;
    s.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_italic;
    s.underline = format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle)
        ? format.fontUnderline()
        : m_underline;
    s.font = format.hasProperty(kFontNameProperty) ? format.stringProperty(kFontNameProperty) : m_font;
    if (format.hasProperty(QTextFormat::FontPixelSize))
        s.size = format.intProperty(QTextFormat::FontPixelSize);
    else
        s.size = m_size > 0 ? m_size : kDefaultTextSize;
    s.color = format.hasProperty(QTextFormat::ForegroundBrush) ? Color::fromQColor(format.foreground().color()) : m_color;
    return s;
}

const TextArea::SelectionSummary& TextArea::summary() const
{
    if (m_summary)
        return *m_summary;
    const QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection()) {
        m_summary = summaryOf(cursor.charFormat());
        return *m_summary;
    }
    // Walk the fragments (runs of one format), not the characters: a selection of a whole large
    // text stays cheap.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<SelectionSummary> all;
    bool mixedFont = false;
    bool mixedSize = false;
    for (QTextBlock block = m_edit->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const SelectionSummary s = summaryOf(fragment.charFormat());
            if (!all) {
                all = s;
                continue;
            }
            all->bold = all->bold && s.bold;
            all->italic = all->italic && s.italic;
            all->underline = all->underline && s.underline;
            mixedFont = mixedFont || all->font != s.font;
            mixedSize = mixedSize || all->size != s.size;
        }
    }
    if (!all)  // only paragraph ends are selected
        all = summaryOf(cursor.charFormat());
    if (mixedFont)
        all->font.clear();
    if (mixedSize)
        all->size = 0;
    m_summary = all;
    return *m_summary;
}

QString TextArea::SelTextFont() const
{
    return summary().font;
}

double TextArea::SelTextSize() const
{
    return summary().size;
}

Color TextArea::SelTextColor() const
{
    return summary().color;
}

bool TextArea::SelBold() const
{
    return summary().bold;
}

bool TextArea::SelItalic() const
{
    return summary().italic;
}

bool TextArea::SelUnderline() const
{
    return summary().underline;
}

void TextArea::mergeSelectionFormat(const QTextCharFormat& format)
{
    settleLoading();
    m_formatOnly = true;
    m_edit->mergeCurrentCharFormat(format);
    m_formatOnly = false;
    m_summary.reset();
}

void TextArea::setSelTextFont(const QString& name)
{
    QTextCharFormat format;
    format.setFontFamilies(makeFont(name, kDefaultTextSize).families());
    format.setProperty(kFontNameProperty, name);
    mergeSelectionFormat(format);
}

void TextArea::setSelTextSize(double pixels)
{
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, std::max(1, toInt32(pixels)));
    mergeSelectionFormat(format);
}

void TextArea::setSelTextColor(Color color)
{
    QTextCharFormat format;
    format.setForeground(color.toQColor());
    mergeSelectionFormat(format);
}

void TextArea::setSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(format);
}

void TextArea::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeSelectionFormat(format);
}

void TextArea::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeSelectionFormat(format);
}

void TextArea::ToggleSelectionBold()
{
    setSelBold(!SelBold());
}

void TextArea::ToggleSelectionItalic()
{
    setSelItalic(!SelItalic());
}

void TextArea::ToggleSelectionUnderline()
{
    setSelUnderline(!SelUnderline());
}

void TextArea::setAlignment(int alignment)
{
    m_alignment = alignment;
    applyAlignmentToAll();
}

void TextArea::applyAlignmentToAll()
{
    // The document's default option serves every paragraph that sets no alignment of its own, which
    // none does: one setting instead of a change to each paragraph of a large text.
    Qt::Alignment align = Qt::AlignLeading;
    if (m_alignment == AlignLeft)
        align = Qt::AlignLeft;
    else if (m_alignment == AlignCenter)
        align = Qt::AlignHCenter;
    else if (m_alignment == AlignRight)
        align = Qt::AlignRight;
    QTextDocument* doc = m_edit->document();
    QTextOption option = doc->defaultTextOption();
    option.setAlignment(align);
    m_formatOnly = true;
    doc->setDefaultTextOption(option);
    m_formatOnly = false;
}

void TextArea::applyTextStyle()
{
    m_formatOnly = true;
    m_edit->document()->setDefaultFont(makeFont(m_font, m_size, m_bold, m_italic, m_underline));
    m_formatOnly = false;
    QPalette p = QApplication::palette(m_edit);
    p.setColor(QPalette::Text, m_color.toQColor());
    p.setColor(QPalette::Base, Qt::white);
    if (m_selectionHiddenWhileInactive) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::Text));
    }
    m_edit->setPalette(p);
    m_summary.reset();
}

void TextArea::setSelectionHiddenWhileInactive(bool on)
{
    m_selectionHiddenWhileInactive = on;
    applyTextStyle();
}

// ---------------------------------------------------------------------------------------------
// Events and edit actions

bool TextArea::raiseKeyDown(const QString& key)
{
    if (!onKeyDown)
        return false;
    return guardedResult<bool>(false, [&] { return onKeyDown(key); });
}

void TextArea::raiseMouseEnter()
{
    if (onMouseEnter)
        guarded(onMouseEnter);
}

bool TextArea::runEditAction(const QString& itemName)
{
    // Every item the front window does not take comes here first, Quit among them: only an edit of
    // the area waits for the whole text, and any other leaves the rest of a load to come, or to be
    // dropped with the window.
    const std::optional<TextWidgetEditAction> action = textWidgetEditAction(itemName);
    if (!action)
        return false;
    settleLoading();
    runTextWidgetEditAction(*m_edit, *action, [this] { setSelText(QString()); });
    return true;
}

}  // namespace platform
