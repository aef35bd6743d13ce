/*
 * Reads back a PDF by running poppler's pdfinfo and pdftotext on the stored path and parsing their
 * standard output with regular expressions. Each query starts a fresh process, so nothing is
 * cached between calls. `run` is the only route to a tool: a hang, a failed start or a nonzero
 * exit gives empty output. That makes `pageCount` return -1, `pageSize` an empty size, and the
 * text queries empty text. `words` parses the `-bbox` HTML output, and `textBounds` and
 * `firstMissingOrRepeated` are built on `words` and `text`.
 */
#include "tests/support/PdfProbe.h"

#include "tests/support/TestWaits.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>

PdfProbe::PdfProbe(QString path)
    : m_path(std::move(path))
{
}

QString PdfProbe::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most testwait::kHangMs. A program that could not be started also ends up here,
    // because waitForFinished then returns false.
    if (!process.waitForFinished(testwait::kHangMs) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfProbe::pageCount() const
{
    // MultilineOption lets ^ match at the start of the "Pages:" line wherever it falls in
    // pdfinfo's output.
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(run(QStringLiteral("pdfinfo"), {m_path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF PdfProbe::pageSize() const
{
    // Only the first "Page size:" line is taken. For example, "Page size: 612 x 792 pts" gives
    // QSizeF(612, 792).
    const auto match = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                          QRegularExpression::MultilineOption)
                           .match(run(QStringLiteral("pdfinfo"), {m_path}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString PdfProbe::text() const
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_path, QStringLiteral("-")});
}

QString PdfProbe::pageText(int page) const
{
    const QString number = QString::number(page);
    // Giving -f and -l the same number limits the output to that one page; "-" sends the text to
    // standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                             QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_path, QStringLiteral("-")});
}

QList<PdfProbe::Word> PdfProbe::words() const
{
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_path,
                              QStringLiteral("-")});
    // One pattern matches both page openings and words, so the global matches come in document
    // order. Each "<page " hit raises the counter before the words that follow it, which gives the
    // first page's words page 1.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        QString text = m.captured(5);
        // Decodes the entities of the HTML output. &amp; is replaced last so that "&amp;lt;" ends
        // as "&lt;", not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({page, box, text});
    }
    return words;
}

QRectF PdfProbe::textBounds() const
{
    QRectF bounds;
    for (const Word& word : words())
        bounds = bounds.isNull() ? word.box : bounds.united(word.box);
    return bounds;
}

QString PdfProbe::firstMissingOrRepeated(const QStringList& snippets) const
{
    const QString all = text();
    qsizetype from = 0;
    for (const QString& snippet : snippets) {
        const qsizetype at = all.indexOf(snippet, from);
        // Each snippet must occur exactly once in the whole text and must start after the end of
        // the one before it. For example, with "A" then "B" in the text "B A", "A" is found at 2
        // and from becomes 3, so "B" is not found and is returned.
        if (at < 0 || all.count(snippet) != 1)
            return snippet;
        from = at + snippet.size();
    }
    return {};
}
