#include "platform/Printing.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/PrintedTextLayout.h"
#include "platform/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace platform {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// Reads "a,b,..." into exactly `count` finite numbers; false when the text holds anything else.
bool readNumbers(const QString& text, QChar separator, qsizetype count, std::vector<double>& out)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != count)
        return false;
    out.clear();
    for (const QString& part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0)
            return false;
        out.push_back(v);
    }
    return true;
}

// Text is laid out in points, as it is printed: at 72 dots to the inch a point is a pixel, so the
// editor's pixel sizes print at the size they show, and line breaks do not depend on the printer.
QPaintDevice* pointLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PrinterSetup

PrinterSetup::PrinterSetup()
    : m_layout(QPrinter().pageLayout())
{
}

void PrinterSetup::setPageLayout(const QPageLayout& layout)
{
    m_layout = layout;
}

QString PrinterSetup::SetupString() const
{
    const QSizeF paper = m_layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = m_layout.margins(QPageLayout::Point);
    return QStringLiteral("paper=%1x%2;orientation=%3;margins=%4,%5,%6,%7")
        .arg(number(paper.width()), number(paper.height()),
             m_layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                               : QStringLiteral("portrait"),
             number(margins.left()), number(margins.top()), number(margins.right()), number(margins.bottom()));
}

void PrinterSetup::setSetupString(const QString& text)
{
    std::vector<double> paper;
    std::vector<double> margins;
    std::optional<QPageLayout::Orientation> orientation;
    for (const QString& field : text.split(QLatin1Char(';'))) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        const QString key = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (key == QLatin1String("paper") && !readNumbers(value, QLatin1Char('x'), 2, paper))
            return;
        if (key == QLatin1String("margins") && !readNumbers(value, QLatin1Char(','), 4, margins))
            return;
        if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (value == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else
                return;
        }
    }
    if (paper.empty() || margins.empty() || !orientation || paper[0] <= 0 || paper[1] <= 0)
        return;
    // A fuzzy match gives a standard paper its name back, so the dialogs show "A4" rather than a custom size.
    const QPageSize size(QSizeF(paper[0], paper[1]), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    QPageLayout layout(size, *orientation, QMarginsF(margins[0], margins[1], margins[2], margins[3]),
                       QPageLayout::Point);
    if (layout.isValid())
        m_layout = layout;
}

int PrinterSetup::Width() const
{
    return qRound(m_layout.fullRect(QPageLayout::Point).width());
}

int PrinterSetup::Height() const
{
    return qRound(m_layout.fullRect(QPageLayout::Point).height());
}

bool PrinterSetup::PageSetupDialog()
{
    return dialogs().pageSetup(*this);
}

// ---------------------------------------------------------------------------------------------
// PrinterGraphics

PrinterGraphics::PrinterGraphics(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
    , m_painter(std::make_unique<QPainter>())
{
    if (m_printer->printRange() == QPrinter::PageRange)
        m_chosen = m_printer->pageRanges();
    // The page is drawn from the paper's corner; where the printer cannot print is its own concern.
    m_printer->setFullPage(true);
    if (!m_painter->begin(m_printer.get())) {
        const QString where = m_printer->outputFileName();
        throw std::runtime_error(
            (where.isEmpty() ? QStringLiteral("The printer could not start the print job.")
                             : QStringLiteral("The print job could not be written to %1").arg(where))
                .toStdString());
    }
    const double scale = m_printer->resolution() / 72.0;
    m_painter->scale(scale, scale);
    const QRectF paper = m_printer->pageLayout().fullRect(QPageLayout::Point);
    m_graphics = std::make_unique<Graphics>(m_painter.get(), &m_state, qRound(paper.width()), qRound(paper.height()));
    drawOnPaper(printsPage());
}

PrinterGraphics::~PrinterGraphics()
{
    if (m_discardPainter && m_discardPainter->isActive())
        m_discardPainter->end();
    if (m_painter->isActive())
        m_painter->end();
}

std::unique_ptr<PrinterGraphics> PrinterGraphics::toPdfFile(const QString& path, const PrinterSetup* setup,
                                                            const QPageRanges& pages)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    if (setup)
        printer->setPageLayout(setup->pageLayout());
    if (!pages.isEmpty()) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setPageRanges(pages);
    }
    return std::make_unique<PrinterGraphics>(std::move(printer));
}

bool PrinterGraphics::printsPage() const
{
    return m_chosen.isEmpty() || m_chosen.contains(m_page);
}

void PrinterGraphics::NextPage()
{
    ++m_page;
    const bool onPaper = printsPage();
    // The job's first sheet is already open; it waits for the first page that is printed.
    if (onPaper && m_pagesOnPaper > 0 && !m_printer->newPage())
        throw std::runtime_error("The printer could not start a new page.");
    drawOnPaper(onPaper);
}

void PrinterGraphics::drawOnPaper(bool onPaper)
{
    if (onPaper) {
        ++m_pagesOnPaper;
        m_current = m_painter.get();
    } else {
        // A painter on a one-pixel image: what is drawn there costs next to nothing and is never seen.
        if (!m_discardPainter) {
            m_discardDevice = QImage(1, 1, QImage::Format_RGB32);
            m_discardPainter = std::make_unique<QPainter>(&m_discardDevice);
        }
        m_current = m_discardPainter.get();
    }
    m_graphics->setPainter(m_current);
}

std::unique_ptr<PrinterGraphics> OpenPrinterDialog(const PrinterSetup* setup, int pageCount)
{
    return dialogs().openPrinter(setup, pageCount);
}

// ---------------------------------------------------------------------------------------------
// StyledTextPrinter

StyledTextPrinter::StyledTextPrinter(const QTextDocument& document, int width)
    : m_document(document.clone())
    , m_width(std::max(1, width))
{
    // The copy has no layout yet, and is never asked for one before it has its own: Qt would make its
    // rich-text layout, which lays the whole text out at once, and again at each setting below.
    m_document->setUseDesignMetrics(true);
    m_document->setDocumentMargin(0);
    // A word wider than the block is broken rather than cut off at the block's edge.
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    // The lines a text area shows at the block's width. Qt's rich-text layout would look for word
    // boundaries in a paragraph that has none: half a minute for a line of 1 MB of letters, before
    // the printer dialog could be told the number of pages.
    auto* layout = new PrintedTextLayout(m_document.get(), m_width);
    layout->setPaintDevice(pointLayoutDevice());
    m_document->setDocumentLayout(layout);

    if (m_document->isEmpty())
        return;
    double blockTop = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const double blockHeight = layout->blockBoundingRect(block).height();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = blockTop + line.y();
            m_lines.push_back({top, top + line.height(), blockTop, block, i});
        }
        blockTop += blockHeight;
    }
}

StyledTextPrinter::~StyledTextPrinter() = default;

std::size_t StyledTextPrinter::blockEnd(std::size_t first, int height) const
{
    const double limit = m_lines[first].top + std::max(0, height);
    std::size_t end = first;
    // A small tolerance, so that a line that ends exactly at the edge is not pushed to the next block
    // by rounding.
    while (end < m_lines.size() && m_lines[end].bottom <= limit + 0.01)
        ++end;
    return end == first ? first + 1 : end;
}

int StyledTextPrinter::BlockCount(int height) const
{
    int blocks = 0;
    for (std::size_t line = 0; line < m_lines.size(); line = blockEnd(line, height))
        ++blocks;
    return blocks;
}

void StyledTextPrinter::DrawBlock(PrinterGraphics& graphics, int left, int top, int height)
{
    if (Eof())
        return;
    const double start = m_lines[m_nextLine].top;
    const std::size_t end = blockEnd(m_nextLine, height);
    const double bottom = std::min(m_lines[end - 1].bottom, start + std::max(0, height));

    QPainter& painter = graphics.painter();
    painter.save();
    painter.translate(left, top - start);
    // Clipped only above and below, so that a glyph leaning past the block's side still shows whole.
    painter.setClipRect(QRectF(-left, start, graphics.Width(), bottom - start));
    painter.setPen(QAbstractTextDocumentLayout::PaintContext().palette.color(QPalette::Text));
    // Line by line rather than through the document's layout: asked for part of a paragraph, the
    // layout also draws the line above it, which the clip hides on paper but which would still land
    // in the page's text, so that copying from a printed PDF would repeat it.
    for (std::size_t i = m_nextLine; i < end; ++i) {
        const LineSpan& line = m_lines[i];
        line.block.layout()->lineAt(line.line).draw(&painter, QPointF(0, line.blockTop));
    }
    painter.restore();
    m_nextLine = end;
}

// ---------------------------------------------------------------------------------------------
// The platform's dialogs

bool runQtPageSetupDialog(PrinterSetup& setup)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(setup.pageLayout());
    QPageSetupDialog dialog(&printer, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setup.setPageLayout(printer.pageLayout());
    return true;
}

std::unique_ptr<PrinterGraphics> runQtPrinterDialog(const PrinterSetup* setup, int pageCount)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (setup)
        printer->setPageLayout(setup->pageLayout());
    // The dialog names the PDF file it offers after the job, so the job takes the printing window's title.
    if (Application* app = Application::instance()) {
        if (Window* front = app->frontWindow())
            printer->setDocName(front->Title());
    }
    const auto dialog = makePrinterDialog(*printer, pageCount);
    if (dialog->exec() != QDialog::Accepted)
        return nullptr;
    return std::make_unique<PrinterGraphics>(std::move(printer));
}

std::unique_ptr<QPrintDialog> makePrinterDialog(QPrinter& printer, int pageCount)
{
    // The range is asked for, so that the dialog hands it to the job, which prints only those pages.
    // Left unasked, Qt offers "Pages from" all the same but passes the range to the print server
    // alone, and a PDF file never reaches one: every page was printed. Current page and selection
    // stay unoffered: a job prints pages of the whole text.
    const int lastPage = std::max(1, pageCount);
    printer.setFromTo(1, lastPage);
    auto dialog = std::make_unique<QPrintDialog>(&printer, nullptr);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                       | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintPageRange);
    dialog->setMinMax(1, lastPage);
    return dialog;
}

}  // namespace platform
