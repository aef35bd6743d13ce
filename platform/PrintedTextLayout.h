#pragma once

#include <QAbstractTextDocumentLayout>

namespace platform {

// The layout of a text printed at a given width: each paragraph falls into the lines that a text
// area (TextAreaLayout) gives it at that width, so a paragraph without a place to break wraps
// anywhere, as fast as one of words. It lays each paragraph out as Qt's plain-text layout does,
// which cannot serve here: that layout takes its width from the text edit that shows it alone
// (QPlainTextDocumentLayout::setTextWidth is private to QPlainTextEdit).
// Its fonts are measured for its paint device. Like the plain-text layout, it places each paragraph
// at its own top (blockBoundingRect starts at 0): the paragraphs above it give its place.
class PrintedTextLayout : public QAbstractTextDocumentLayout {
public:
    PrintedTextLayout(QTextDocument* document, double width);

    // Lays the paragraph out when it has no lines yet.
    QRectF blockBoundingRect(const QTextBlock& block) const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    int pageCount() const override { return 1; }
    void draw(QPainter* painter, const PaintContext& context) override;
    // A printed text is not clicked.
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut(const QTextBlock& block) const;

    double m_width;
};

}  // namespace platform
