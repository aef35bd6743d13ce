/*
 * Stacks a document's paragraphs from top to bottom at one fixed width. A paragraph is laid out
 * the first time its bounding rect is asked for. The document size and drawing add up those
 * heights in order. A document change clears the lines of the touched paragraphs, so they are laid
 * out again when next needed.
 */
#include "platform/PrintedTextLayout.h"

#include "platform/TextAreaLayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

PrintedTextLayout::PrintedTextLayout(QTextDocument* document, double width)
    : QAbstractTextDocumentLayout(document)
    , m_width(width)
{
}

void PrintedTextLayout::layOut(const QTextBlock& block) const
{
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(textAreaWrapMode(block, option.wrapMode()));
    const double margin = document()->documentMargin();
    QTextLayout* lines = block.layout();
    lines->setTextOption(option);
    lines->beginLayout();
    // Line by line as Qt's plain-text layout places them, leading included, so that the lines fall
    // where a text area puts them.
    double height = 0;
    for (QTextLine line = lines->createLine(); line.isValid(); line = lines->createLine()) {
        line.setLeadingIncluded(true);
        // Each line starts at the margin, and its width is the full width less the margin on both
        // sides.
        line.setLineWidth(m_width - 2 * margin);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        // height() counts only a positive leading; a negative one lifts the next line by its
        // amount rounded toward zero, so -1.6 lifts it by 1.
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    lines->endLayout();
}

QRectF PrintedTextLayout::blockBoundingRect(const QTextBlock& block) const
{
    if (!block.isValid())
        return {};
    // No lines means the paragraph was never laid out, or documentChanged cleared it. The lines
    // live in the block's QTextLayout, which lets this const method fill them.
    if (block.layout()->lineCount() == 0)
        layOut(block);
    return QRectF(0, 0, m_width, block.layout()->boundingRect().bottom());
}

QSizeF PrintedTextLayout::documentSize() const
{
    double height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += blockBoundingRect(block).height();
    return {m_width, height};
}

QRectF PrintedTextLayout::frameBoundingRect(QTextFrame*) const
{
    return {QPointF(0, 0), documentSize()};
}

void PrintedTextLayout::draw(QPainter* painter, const PaintContext& context)
{
    // An invalid clip draws the whole document.
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    double top = 0;
    // Stops at the first paragraph that starts below the clip. Paragraphs above the clip are
    // measured but not drawn, and their heights still move top down.
    for (QTextBlock block = document()->begin(); block.isValid() && top < clip.bottom(); block = block.next()) {
        const double height = blockBoundingRect(block).height();
        if (top + height > clip.top())
            block.layout()->draw(painter, QPointF(0, top));
        top += height;
    }
    painter->restore();
}

void PrintedTextLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // The changed paragraphs are laid out again when they are next needed.
    const QTextBlock last = document()->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        block.clearLayout();
        if (block == last)
            break;
    }
    emit update();
}

}  // namespace platform
