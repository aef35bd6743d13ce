#include "platform/TextAreaLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform {

namespace {

// Qt's search for a break costs, for every line it fills, the rest of the run it stands in. A run
// of this length in every stretch of a paragraph makes its layout take about twice as long as that
// of words; longer runs cost in proportion, and a paragraph of 800 kB without a break half a
// minute.
constexpr qsizetype kLongestRun = 1024;

bool isSmallKana(char16_t hiragana)
{
    switch (hiragana) {
    case u'ぁ': case u'ぃ': case u'ぅ': case u'ぇ': case u'ぉ': case u'っ': case u'ゃ': case u'ゅ': case u'ょ':
    case u'ゎ': case u'ゕ': case u'ゖ':
        return true;
    default:
        return false;
    }
}

// Characters that Qt breaks lines after, or between, whatever stands around them: spaces and tabs,
// and ideographs and kana. Not the small kana, the long vowel mark, the iteration marks and the
// Japanese commas and full stops, which no line may begin with, nor Hangul syllables, between which
// Qt breaks no line: a run of any of these offers no break.
bool givesBreak(char16_t c)
{
    if (c == u' ' || c == u'\t' || c == u'\u3000')
        return true;
    if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF))
        return true;
    if (c >= u'ぁ' && c <= u'ゖ')
        return !isSmallKana(c);
    if (c >= u'ァ' && c <= u'ヺ')
        return !isSmallKana(static_cast<char16_t>(c - (u'ァ' - u'ぁ')));
    return false;
}

}  // namespace

bool offersLineBreaks(QStringView paragraph)
{
    qsizetype run = 0;
    for (const QChar c : paragraph) {
        run = givesBreak(c.unicode()) ? 0 : run + 1;
        if (run > kLongestRun)
            return false;
    }
    return true;
}

QTextOption::WrapMode textAreaWrapMode(const QTextBlock& paragraph, QTextOption::WrapMode wrapMode)
{
    // Only the search for word boundaries costs; a document that does not wrap, or wraps anywhere
    // already, is laid out as it says.
    if (wrapMode == QTextOption::WrapAtWordBoundaryOrAnywhere && paragraph.length() > kLongestRun
        && !offersLineBreaks(paragraph.text())) {
        return QTextOption::WrapAnywhere;
    }
    return wrapMode;
}

// While it lives, the document's option wraps as the paragraph needs.
class TextAreaLayout::WrapModeFor {
public:
    WrapModeFor(const TextAreaLayout& layout, const QTextBlock& block)
        : m_layout(layout)
    {
        const QTextOption current = layout.document()->defaultTextOption();
        const QTextOption own = layout.m_documentOption.value_or(current);
        QTextOption wanted = own;
        wanted.setWrapMode(textAreaWrapMode(block, own.wrapMode()));
        if (wanted.wrapMode() == current.wrapMode())
            return;
        m_restore = current;
        m_outermost = !layout.m_documentOption;
        if (m_outermost)
            layout.m_documentOption = own;
        layout.setOptionQuietly(wanted);
    }

    ~WrapModeFor()
    {
        if (!m_restore)
            return;
        m_layout.setOptionQuietly(*m_restore);
        if (m_outermost)
            m_layout.m_documentOption.reset();
    }

    WrapModeFor(const WrapModeFor&) = delete;
    WrapModeFor& operator=(const WrapModeFor&) = delete;

private:
    const TextAreaLayout& m_layout;
    std::optional<QTextOption> m_restore;
    bool m_outermost = false;
};

TextAreaLayout::TextAreaLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
{
}

QRectF TextAreaLayout::blockBoundingRect(const QTextBlock& block) const
{
    // Qt lays a paragraph out here when it has no lines yet.
    if (block.isValid() && block.layout()->lineCount() == 0) {
        const WrapModeFor wrap(*this, block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TextAreaLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (m_settingOption)
        return;
    // A change within one paragraph has it laid out again at once; the paragraphs of a wider change
    // are laid out when they are next needed.
    const QTextBlock first = document()->findBlock(from);
    const QTextBlock last = document()->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    if (first == last) {
        const WrapModeFor wrap(*this, first);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

void TextAreaLayout::setOptionQuietly(const QTextOption& option) const
{
    m_settingOption = true;
    document()->setDefaultTextOption(option);
    m_settingOption = false;
}

}  // namespace platform
