#pragma once

#include <QPlainTextDocumentLayout>
#include <QStringView>
#include <QTextOption>

#include <optional>

class QTextBlock;

namespace platform {

// Whether Qt finds a place to break the paragraph's lines within every stretch of about a thousand
// characters: spaces, tabs and East Asian text give it one; a long run of letters, digits or
// punctuation (encoded data, a minified script) does not.
bool offersLineBreaks(QStringView paragraph);

// The wrap mode a text area lays the paragraph out with, its document's option saying `wrapMode`:
// wrapping at word boundaries, a paragraph which offers no line breaks wraps anywhere.
QTextOption::WrapMode textAreaWrapMode(const QTextBlock& paragraph, QTextOption::WrapMode wrapMode);

// The layout of a text area's document: Qt's plain-text layout, wrapping as textAreaWrapMode says.
// Wrapping at word boundaries, Qt looks for the next break from the start of every line it fills,
// to the end of a paragraph that has none: a line of 800 kB of letters took it half a minute to
// show, and as long again for every key typed in it. Wrapping anywhere takes no longer than text
// with spaces. Each paragraph is judged again whenever it is laid out, so one that gains or loses
// its spaces by an edit wraps as it then needs from that edit on.
class TextAreaLayout : public QPlainTextDocumentLayout {
public:
    explicit TextAreaLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    class WrapModeFor;

    // Qt's layout lays a paragraph out with the document's option: it is set for the paragraph
    // while Qt lays it out. Qt answers a change of the option by laying the whole document out
    // again; for these changes, which are undone before anything else happens, that is skipped.
    void setOptionQuietly(const QTextOption& option) const;

    // The document's own option while one for a paragraph stands in for it.
    mutable std::optional<QTextOption> m_documentOption;
    mutable bool m_settingOption = false;
};

}  // namespace platform
