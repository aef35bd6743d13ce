#include "measuring/ThreadCpuTime.h"
#include "platform/Fonts.h"
#include "platform/Printing.h"
#include "platform/TextAreaLayout.h"
#include "tests/support/PdfProbe.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// The printing layer: setup strings, print jobs into PDF files, and the styled text printed in blocks.
class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void setupStringRoundTrip_data();
    void setupStringRoundTrip();
    void foreignSetupStringLeavesTheSetup_data();
    void foreignSetupStringLeavesTheSetup();
    void jobPrintsOnTheSetupsPaper();
    void jobKeepsOnlyTheChosenPages_data();
    void jobKeepsOnlyTheChosenPages();
    void printerDialogHandsItsPageRangeToTheJob();
    void longStyledTextPrintsEveryLineOnceInsideItsBlocks();
    void emptyTextIsAtItsEndAtOnce();
    void lineTallerThanTheBlockStillComesToAnEnd();
    void paragraphPrintsInTheLinesItsTextAreaShows_data();
    void paragraphPrintsInTheLinesItsTextAreaShows();

private:
    QString pdfPath(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

namespace {

platform::PrinterSetup setupOf(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                               QMarginsF margins = {})
{
    platform::PrinterSetup setup;
    setup.setPageLayout(QPageLayout(QPageSize(paper), orientation, margins, QPageLayout::Point));
    return setup;
}

void appendLine(QTextCursor& cursor, const QString& text, double pixelSize, bool bold = false)
{
    QTextCharFormat format;
    format.setFont(platform::makeFont(QStringLiteral("MS明朝"), pixelSize, bold));
    if (!cursor.atStart())
        cursor.insertBlock();
    cursor.insertText(text, format);
}

// Prints the text as the editor does: one block per page, a new page only while text remains.
// The blocks it counted beforehand must be the blocks it draws.
int printInBlocks(const QTextDocument& document, platform::PrinterGraphics& job, QRect block)
{
    platform::StyledTextPrinter printer(document, block.width());
    const int counted = printer.BlockCount(block.height());
    int blocks = 0;
    while (!printer.Eof()) {
        printer.DrawBlock(job, block.left(), block.top(), block.height());
        ++blocks;
        if (!printer.Eof())
            job.NextPage();
    }
    if (counted != blocks)
        qWarning("counted %d blocks, drew %d", counted, blocks);
    return counted == blocks ? blocks : -1;
}

// The most CPU time laying out a paragraph of a megabyte and counting its pages may take.
constexpr double kLayoutCpuMs = 10000;

const QStringList kPageNames{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                             QStringLiteral("delta")};

// The words of one printed page.
QStringList wordsOfPage(const PdfProbe& pdf, int page)
{
    return pdf.pageText(page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A text area (the editor's view) laid out at the given width, its fonts measured in points as
// printing measures them.
class PointTextArea {
public:
    PointTextArea(const QString& text, const QFont& font, int width)
    {
        const int dotsPerMeter = qRound(72 / 0.0254);
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
        auto* document = new QTextDocument(&m_view);
        auto* layout = new platform::TextAreaLayout(document);
        layout->setPaintDevice(&m_device);
        document->setDocumentLayout(layout);
        document->setUseDesignMetrics(true);
        m_view.setDocument(document);
        document->setDocumentMargin(0);
        // The viewport, which gives the layout its width, is the whole view.
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setFont(font);
        m_view.setPlainText(text);
        m_view.resize(width, 300);
        m_view.show();
    }

    const QTextDocument& document() const { return *m_view.document(); }

    // Its lines, white space run together as a PDF's text gives it back, and their height.
    QStringList lines(double& height) const
    {
        QStringList lines;
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
            document().documentLayout()->blockBoundingRect(block);  // lays the paragraph out
            const QTextLayout* layout = block.layout();
            // Taken once: the block makes a new copy of its text at each call.
            const QString text = block.text();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                lines << text.mid(line.textStart(), line.textLength()).simplified();
                height = line.height();
            }
        }
        return lines;
    }

private:
    QImage m_device{1, 1, QImage::Format_RGB32};
    QPlainTextEdit m_view;
};

struct PrintedLine {
    int page;
    QString text;  // its words, joined by a space
};

QList<PrintedLine> printedLines(const PdfProbe& pdf)
{
    QList<PrintedLine> lines;
    double top = 0;
    for (const PdfProbe::Word& word : pdf.words()) {
        if (!lines.isEmpty() && lines.last().page == word.page && qAbs(word.box.top() - top) < 1) {
            lines.last().text += QLatin1Char(' ') + word.text;
        } else {
            lines.append({word.page, word.text});
            top = word.box.top();
        }
    }
    return lines;
}

}  // namespace

void PrintingTest::setupStringRoundTrip_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("letter portrait") << int(QPageSize::Letter) << int(QPageLayout::Portrait) << QMarginsF(18, 18, 18, 18) << 612 << 792;
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << int(QPageLayout::Landscape) << QMarginsF(10, 20, 30, 40) << 842 << 595;
    QTest::newRow("B5 no margins") << int(QPageSize::B5) << int(QPageLayout::Portrait) << QMarginsF() << 499 << 709;
}

void PrintingTest::setupStringRoundTrip()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QMarginsF, margins);
    QFETCH(int, width);
    QFETCH(int, height);

    const auto original = setupOf(QPageSize::PageSizeId(paper), QPageLayout::Orientation(orientation), margins);
    platform::PrinterSetup copy;
    copy.setSetupString(original.SetupString());

    QCOMPARE(copy.Width(), width);
    QCOMPARE(copy.Height(), height);
    QCOMPARE(copy.pageLayout().pageSize().id(), QPageSize::PageSizeId(paper));
    QCOMPARE(copy.pageLayout().orientation(), QPageLayout::Orientation(orientation));
    QCOMPARE(copy.pageLayout().margins(QPageLayout::Point), margins);
    QCOMPARE(copy.SetupString(), original.SetupString());
}

void PrintingTest::foreignSetupStringLeavesTheSetup_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("words") << QStringLiteral("not a page setup");
    QTest::newRow("no paper") << QStringLiteral("orientation=portrait;margins=0,0,0,0");
    QTest::newRow("zero paper") << QStringLiteral("paper=0x0;orientation=portrait;margins=0,0,0,0");
    QTest::newRow("negative margin") << QStringLiteral("paper=612x792;orientation=portrait;margins=-5,0,0,0");
    QTest::newRow("unknown orientation") << QStringLiteral("paper=612x792;orientation=sideways;margins=0,0,0,0");
    QTest::newRow("three margins") << QStringLiteral("paper=612x792;orientation=portrait;margins=1,2,3");
}

void PrintingTest::foreignSetupStringLeavesTheSetup()
{
    QFETCH(QString, text);
    auto setup = setupOf(QPageSize::A5, QPageLayout::Landscape);
    const QString before = setup.SetupString();
    setup.setSetupString(text);
    QCOMPARE(setup.SetupString(), before);
}

void PrintingTest::jobPrintsOnTheSetupsPaper()
{
    const auto letter = setupOf(QPageSize::Letter, QPageLayout::Portrait);
    {
        auto job = platform::PrinterGraphics::toPdfFile(pdfPath(QStringLiteral("letter.pdf")), &letter);
        QCOMPARE(job->Width(), 612);
        QCOMPARE(job->Height(), 792);
        job->graphics().DrawString(QStringLiteral("corner"), 100, 100);
    }
    PdfProbe pdf(pdfPath(QStringLiteral("letter.pdf")));
    QCOMPARE(pdf.pageCount(), 1);
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));
    // Drawing is in points from the paper's corner, whatever the printer's resolution.
    const auto words = pdf.words();
    QCOMPARE(words.size(), 1);
    QVERIFY2(qAbs(words[0].box.left() - 100) < 2, qPrintable(QString::number(words[0].box.left())));
    QVERIFY(words[0].box.bottom() > 95 && words[0].box.top() < 100);

    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             platform::PrinterGraphics::toPdfFile(QStringLiteral("/nonexistent/folder/x.pdf"), nullptr));
}

void PrintingTest::jobKeepsOnlyTheChosenPages_data()
{
    QTest::addColumn<QString>("chosen");  // as the printer dialog's range; empty: every page
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("every page") << QString() << QList<int>{1, 2, 3, 4};
    QTest::newRow("first") << QStringLiteral("1") << QList<int>{1};
    QTest::newRow("second") << QStringLiteral("2") << QList<int>{2};
    QTest::newRow("last two") << QStringLiteral("3-4") << QList<int>{3, 4};
    QTest::newRow("two apart") << QStringLiteral("1,3") << QList<int>{1, 3};
}

void PrintingTest::jobKeepsOnlyTheChosenPages()
{
    QFETCH(QString, chosen);
    QFETCH(QList<int>, printed);
    const QString path = pdfPath(QStringLiteral("chosen.pdf"));
    {
        auto job = platform::PrinterGraphics::toPdfFile(path, nullptr, QPageRanges::fromString(chosen));
        for (int page = 1; page <= 4; ++page) {
            if (page > 1)
                job->NextPage();
            QCOMPARE(job->printsPage(), printed.contains(page));
            // Through the graphics and straight through the painter, as the text printer draws.
            job->graphics().DrawString(kPageNames[page - 1], 100, 100);
            job->painter().setFont(platform::makeFont(QStringLiteral("MS明朝"), 14));
            job->painter().drawText(100, 200, kPageNames[page - 1].toUpper());
        }
        QCOMPARE(job->pageCount(), 4);
    }
    PdfProbe pdf(path);
    QCOMPARE(pdf.pageCount(), printed.size());
    for (int sheet = 1; sheet <= printed.size(); ++sheet) {
        const QString name = kPageNames[printed[sheet - 1] - 1];
        QCOMPARE(wordsOfPage(pdf, sheet), (QStringList{name, name.toUpper()}));
    }
}

void PrintingTest::printerDialogHandsItsPageRangeToTheJob()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const auto dialog = platform::makePrinterDialog(*printer, 4);
    // Shown, not run: Qt settles what the dialog offers as it is shown.
    dialog->show();
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
    QVERIFY(range && from && to);
    // It offers the job's pages, all of them at first, and neither a current page nor a selection.
    QVERIFY(range->isEnabled());
    QCOMPARE(from->minimum(), 1);
    QCOMPARE(to->maximum(), 4);
    QCOMPARE(to->value(), 4);
    for (const char* name : {"printCurrentPage", "printSelection"}) {
        auto* option = dialog->findChild<QRadioButton*>(QString::fromLatin1(name));
        QVERIFY2(option && !option->isVisibleTo(dialog.get()), name);
    }

    // "Pages from 2 to 2", printed to a file.
    range->setChecked(true);
    from->setValue(2);
    to->setValue(2);
    dialog->accept();
    const QString path = pdfPath(QStringLiteral("dialog.pdf"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    {
        platform::PrinterGraphics job(std::move(printer));
        for (int page = 1; page <= 4; ++page) {
            if (page > 1)
                job.NextPage();
            job.graphics().DrawString(kPageNames[page - 1], 100, 100);
        }
    }
    PdfProbe pdf(path);
    QCOMPARE(pdf.pageCount(), 1);
    QCOMPARE(wordsOfPage(pdf, 1), QStringList{kPageNames[1]});
}

void PrintingTest::longStyledTextPrintsEveryLineOnceInsideItsBlocks()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const int lines = 150;
    for (int i = 1; i <= lines; ++i) {
        const QString tag = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            appendLine(cursor, tag + QStringLiteral(" 見出しの行"), 24, true);
        else
            appendLine(cursor, tag + QStringLiteral(" 本文 plain text"), 14);
    }
    // A word wider than the block must wrap rather than run past the block's right edge.
    appendLine(cursor, QStringLiteral("LONG") + QString(200, QLatin1Char('q')), 14);

    const QRect block(36, 36, 492, 600);
    int blocks = 0;
    {
        auto job = platform::PrinterGraphics::toPdfFile(pdfPath(QStringLiteral("long.pdf")), nullptr);
        blocks = printInBlocks(document, *job, block);
        QCOMPARE(job->pageCount(), blocks);
    }
    PdfProbe pdf(pdfPath(QStringLiteral("long.pdf")));
    QCOMPARE(pdf.pageCount(), blocks);
    QVERIFY2(blocks >= 5, qPrintable(QString::number(blocks)));

    QStringList tags;
    for (int i = 1; i <= lines; ++i)
        tags << QStringLiteral("L%1 ").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(pdf.firstMissingOrRepeated(tags), QString());
    // Every block stays inside its rectangle, and the long word fills it to its right edge.
    const QRectF bounds = pdf.textBounds();
    QVERIFY2(bounds.left() >= block.left() - 1 && bounds.top() >= block.top() - 1
                 && bounds.bottom() <= block.bottom() + 2 && bounds.right() <= block.right() + 2
                 && bounds.right() > block.right() - 20,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(bounds.left()).arg(bounds.top()).arg(bounds.right()).arg(bounds.bottom())));

    const QString text = pdf.text();
    QCOMPARE(text.count(QStringLiteral("見出しの行")), lines / 10);
    QCOMPARE(text.count(QLatin1Char('q')), 200);
}

void PrintingTest::emptyTextIsAtItsEndAtOnce()
{
    QTextDocument document;
    platform::StyledTextPrinter printer(document, 492);
    QVERIFY(printer.Eof());
    QCOMPARE(printer.BlockCount(600), 0);
}

void PrintingTest::lineTallerThanTheBlockStillComesToAnEnd()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    appendLine(cursor, QStringLiteral("H"), 200);
    appendLine(cursor, QStringLiteral("small"), 12);
    auto job = platform::PrinterGraphics::toPdfFile(pdfPath(QStringLiteral("tall.pdf")), nullptr);
    QCOMPARE(printInBlocks(document, *job, QRect(36, 36, 300, 50)), 2);
}

void PrintingTest::paragraphPrintsInTheLinesItsTextAreaShows_data()
{
    QTest::addColumn<QString>("words");  // repeated to fill the paragraph
    QTest::addColumn<int>("length");
    // Qt's search for word boundaries takes seconds on it: the text area wraps it anywhere.
    QTest::newRow("a megabyte of letters") << QStringLiteral("abcdefghij") << 1'000'000;
    // Qt would break after the hyphens; the text area, finding no space, wraps anywhere.
    QTest::newRow("letters and hyphens") << QStringLiteral("abcdefghi-") << 30'000;
    QTest::newRow("words") << QStringLiteral("abcdefghi ") << 30'000;
}

void PrintingTest::paragraphPrintsInTheLinesItsTextAreaShows()
{
    QFETCH(QString, words);
    QFETCH(int, length);
    QString text;
    while (text.size() < length)
        text += words;
    const QRect block(36, 36, 492, 600);
    const PointTextArea area(text, platform::makeFont(QStringLiteral("MS明朝"), 12), block.width());
    double lineHeight = 0;
    const QStringList shown = area.lines(lineHeight);
    const int linesPerBlock = int(block.height() / lineHeight);
    const int blocks = int((shown.size() + linesPerBlock - 1) / linesPerBlock);

    const ThreadCpuTimer work;
    platform::StyledTextPrinter printer(area.document(), block.width());
    QCOMPARE(printer.BlockCount(block.height()), blocks);
    // The work of laying a megabyte out and counting its pages, by this thread's CPU time, which a
    // busy machine hardly stretches: the bound is ten times what it takes busy or sanitized, and a
    // third of what laying the paragraph out whole, as Qt's rich-text layout does, takes.
    QCOMPARE_LT(work.elapsedMilliseconds(), kLayoutCpuMs);

    const QString path = pdfPath(QStringLiteral("paragraph.pdf"));
    {
        auto job = platform::PrinterGraphics::toPdfFile(path, nullptr);
        QCOMPARE(printInBlocks(area.document(), *job, block), blocks);
    }
    const QList<PrintedLine> printed = printedLines(PdfProbe(path));
    QStringList printedTexts;
    for (const PrintedLine& line : printed)
        printedTexts << line.text;
    QCOMPARE(printedTexts, shown);
    // Full blocks, none cut short or overfilled.
    for (qsizetype i = 0; i < printed.size(); ++i)
        QCOMPARE(printed[i].page, int(i / linesPerBlock) + 1);
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
