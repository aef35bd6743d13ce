#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Reads back a PDF that a test printed, with poppler's pdfinfo and pdftotext.
class PdfProbe {
public:
    struct Word {
        int page;      // from 1
        QRectF box;    // in points from the page's top-left corner
        QString text;
    };

    explicit PdfProbe(QString path);

    int pageCount() const;
    QSizeF pageSize() const;  // the first page, in points
    QString text() const;     // all pages, in reading order
    QString pageText(int page) const;  // one page (from 1), in reading order
    QList<Word> words() const;
    // The first of the snippets that the text does not hold exactly once, after the one before it;
    // empty when it holds them all so.
    QString firstMissingOrRepeated(const QStringList& snippets) const;
    // The smallest rectangle that holds every word of every page (page positions overlaid).
    QRectF textBounds() const;

private:
    QString run(const QString& program, const QStringList& arguments) const;
    QString m_path;
};
