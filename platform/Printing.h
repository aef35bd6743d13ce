#pragma once

#include "platform/Graphics.h"

#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QTextBlock>

#include <memory>
#include <vector>

class QPainter;
class QPrintDialog;
class QPrinter;
class QTextDocument;

namespace platform {

// A printer's page settings: paper size, orientation and margins. Its setup string carries them all,
// so a window can keep the outcome of a page setup dialog and hand it to a later print job.
class PrinterSetup {
public:
    // The default page of the platform's printer.
    PrinterSetup();

    QString SetupString() const;
    // A string that no setup wrote leaves the setup as it was.
    void setSetupString(const QString& text);

    // The paper in its orientation, in points (72 to the inch): the units a printed page is drawn in.
    int Width() const;
    int Height() const;

    // Runs the page setup dialog on this setup; true when the user confirms it, the setup then holding
    // the choice. Cancelling leaves the setup as it was.
    bool PageSetupDialog();

    const QPageLayout& pageLayout() const { return m_layout; }
    void setPageLayout(const QPageLayout& layout);

private:
    QPageLayout m_layout;
};

// The graphics of a print job. Drawing is in points from the paper's top-left corner, whatever the
// printer's resolution. Releasing the object ends the job, which sends it to the printer.
// The job's pages are numbered from 1. When the printer dialog chose a range of pages, only those
// reach the paper: drawing on any other page is discarded, so the code that prints draws every page
// alike and the range still holds wherever the job goes (a PDF file, which no print server sees).
class PrinterGraphics {
public:
    // Starts the job; raises an error when the printer cannot start it (a PDF file that cannot be written).
    explicit PrinterGraphics(std::unique_ptr<QPrinter> printer);
    ~PrinterGraphics();

    PrinterGraphics(const PrinterGraphics&) = delete;
    PrinterGraphics& operator=(const PrinterGraphics&) = delete;

    // A job that prints into a PDF file on the setup's page (the default page without one), keeping
    // the chosen pages only (every page when none are given): what the printer dialog starts when the
    // user chooses to print to a file.
    static std::unique_ptr<PrinterGraphics> toPdfFile(const QString& path, const PrinterSetup* setup,
                                                      const QPageRanges& pages = {});

    int Width() const { return m_graphics->Width(); }
    int Height() const { return m_graphics->Height(); }
    Graphics& graphics() { return *m_graphics; }
    // The painter of the page being drawn.
    QPainter& painter() { return *m_current; }

    // Ends the page and starts the next.
    void NextPage();
    // The job's pages so far, those left off the paper included.
    int pageCount() const { return m_page; }
    // Whether the page being drawn reaches the paper.
    bool printsPage() const;

private:
    void drawOnPaper(bool onPaper);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QPageRanges m_chosen;  // empty: every page
    QImage m_discardDevice;
    std::unique_ptr<QPainter> m_discardPainter;  // on m_discardDevice, active once a page is left off
    QPainter* m_current = nullptr;
    GraphicsState m_state;
    std::unique_ptr<Graphics> m_graphics;
    int m_page = 1;
    int m_pagesOnPaper = 0;
};

// Runs the printer dialog, starting from the setup when one is given, and returns the started job, or
// null when the user cancels. The dialog offers a range within the job's pageCount pages.
std::unique_ptr<PrinterGraphics> OpenPrinterDialog(const PrinterSetup* setup, int pageCount);

// Prints a styled text in blocks of one width, in the lines a text area shows at that width. Each
// DrawBlock draws the next lines that fit whole into a block of the given height, so no line is ever
// cut at a block's edge; a single line taller than the block is drawn clipped to it, so that
// printing always comes to an end.
class StyledTextPrinter {
public:
    // Lays the text out at the block width; it is laid out before any job starts, so that the
    // printer dialog can be told how many pages there are.
    StyledTextPrinter(const QTextDocument& document, int width);
    ~StyledTextPrinter();

    // The number of blocks of this height that the whole text fills (0 for an empty text).
    int BlockCount(int height) const;
    void DrawBlock(PrinterGraphics& graphics, int left, int top, int height);
    // True once the whole text has been drawn (at once for an empty text). Not spelled EOF: that name
    // is the C library's macro.
    bool Eof() const { return m_nextLine >= m_lines.size(); }

private:
    struct LineSpan {
        double top;
        double bottom;
        double blockTop;  // of the paragraph the line belongs to
        QTextBlock block;
        int line;  // within the block
    };

    // The end of the block of the given height that starts at the line `first`.
    std::size_t blockEnd(std::size_t first, int height) const;

    std::unique_ptr<QTextDocument> m_document;  // a copy, laid out at the block width
    int m_width;
    std::vector<LineSpan> m_lines;
    std::size_t m_nextLine = 0;
};

// The platform's own dialogs, which the dialog service shows outside tests.
bool runQtPageSetupDialog(PrinterSetup& setup);
std::unique_ptr<PrinterGraphics> runQtPrinterDialog(const PrinterSetup* setup, int pageCount);
// The printer dialog on the printer, set up to offer the pages 1 to pageCount: what
// runQtPrinterDialog runs; tests show it without a modal loop.
std::unique_ptr<QPrintDialog> makePrinterDialog(QPrinter& printer, int pageCount);

}  // namespace platform
