#include "editor/TextWindow.h"
#include "platform/Menu.h"
#include "platform/Printing.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PdfProbe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The editor's page setup and printing, printed into PDF files through the printer dialog's seam.
class EditorPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printsLongStyledTextInBlocksOfItsPage_data();
    void printsLongStyledTextInBlocksOfItsPage();
    void printsOnlyTheChosenPages_data();
    void printsOnlyTheChosenPages();
    void pageSetupBelongsToItsWindowAndCancelKeepsIt();
    void shortAndEmptyTextsPrintOnePage_data();
    void shortAndEmptyTextsPrintOnePage();
    void cancelledPrinterDialogPrintsNothing();

private:
    QString pdfPath(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

namespace {

const int kLines = 120;

void choose(const char* itemName)
{
    App::instance().chooseMenuItem(App::instance().menuBar()->item(QString::fromLatin1(itemName)));
}

// A page setup dialog answer: the user picks the paper and confirms.
std::function<bool(platform::PrinterSetup&)> confirmPaper(QPageSize::PageSizeId paper)
{
    return [paper](platform::PrinterSetup& setup) {
        setup.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        return true;
    };
}

// Numbered lines, every tenth a large bold heading, one a word too long for any line.
QStringList fillWithStyledLines(platform::TextArea& area)
{
    QStringList tags;
    QStringList lines;
    for (int i = 1; i <= kLines; ++i) {
        tags << QStringLiteral("L%1 ").arg(i, 3, 10, QLatin1Char('0'));
        lines << tags.last() + (i % 10 == 0 ? QStringLiteral("見出し") : QStringLiteral("本文の行 body text"));
    }
    lines << QString(300, QLatin1Char('q'));
    area.setText(lines.join(QLatin1Char('\n')));
    int position = 0;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("見出し"))) {
            area.select(position, line.size());
            area.setSelBold(true);
            area.setSelTextSize(24);
        }
        position += line.size() + 1;
    }
    return tags;
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2) - (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

}  // namespace

void EditorPrintingTest::printsLongStyledTextInBlocksOfItsPage_data()
{
    QTest::addColumn<int>("paper");  // -1: no page setup in the window
    QTest::addColumn<QRect>("block");
    QTest::addColumn<QSizeF>("pageSize");  // empty: the printer's default
    QTest::newRow("no page setup") << -1 << QRect(36, 36, 492, 600) << QSizeF();
    QTest::newRow("letter page setup") << int(QPageSize::Letter) << QRect(36, 36, 528, 708) << QSizeF(612, 792);
    QTest::newRow("A4 page setup") << int(QPageSize::A4) << QRect(36, 36, 511, 758) << QSizeF(595, 842);
}

void EditorPrintingTest::printsLongStyledTextInBlocksOfItsPage()
{
    QFETCH(int, paper);
    QFETCH(QRect, block);
    QFETCH(QSizeF, pageSize);
    AppFixture fixture;
    const QStringList tags = fillWithStyledLines(*TextWindow::instance().TextField);
    if (paper >= 0) {
        fixture.dialogs().pageSetupAnswers.push_back(confirmPaper(QPageSize::PageSizeId(paper)));
        choose("FilePageSetUp");
    }
    const QString path = pdfPath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".pdf");
    fixture.dialogs().printerAnswers.push_back(path);
    choose("FilePrint");

    // The stored setup goes to the printer dialog; without one, none does.
    QCOMPARE(fixture.dialogs().printerSetups.size(), size_t(1));
    QCOMPARE(fixture.dialogs().printerSetups[0].has_value(), paper >= 0);
    PdfProbe pdf(path);
    if (!pageSize.isEmpty())
        QCOMPARE(pdf.pageSize(), pageSize);
    QCOMPARE(pdf.firstMissingOrRepeated(tags), QString());
    QCOMPARE(pdf.text().count(QLatin1Char('q')), 300);

    // Full blocks reach their bottom edge and the long word their right edge, and nothing passes either.
    const QRectF bounds = pdf.textBounds();
    QVERIFY2(bounds.left() >= block.left() - 1 && bounds.top() >= block.top() - 1, qPrintable(describe(bounds)));
    QVERIFY2(bounds.right() <= block.right() + 2 && bounds.right() > block.right() - 20, qPrintable(describe(bounds)));
    QVERIFY2(bounds.bottom() <= block.bottom() + 2 && bounds.bottom() > block.bottom() - 30, qPrintable(describe(bounds)));
    // Several pages, each carrying text: no page is started after the last block.
    QVERIFY(pdf.pageCount() > 2);
    QCOMPARE(pdf.words().last().page, pdf.pageCount());
}

void EditorPrintingTest::printsOnlyTheChosenPages_data()
{
    QTest::addColumn<QString>("chosen");  // as the printer dialog's range
    QTest::addColumn<QList<int>>("printed");
    QTest::newRow("from 2 to 2") << QStringLiteral("2") << QList<int>{2};
    QTest::newRow("from 1 to 1") << QStringLiteral("1") << QList<int>{1};
    QTest::newRow("from 2 to 3") << QStringLiteral("2-3") << QList<int>{2, 3};
}

void EditorPrintingTest::printsOnlyTheChosenPages()
{
    QFETCH(QString, chosen);
    QFETCH(QList<int>, printed);
    AppFixture fixture;
    fillWithStyledLines(*TextWindow::instance().TextField);
    const QString whole = pdfPath(QStringLiteral("whole.pdf"));
    const QString part = pdfPath(QStringLiteral("part.pdf"));
    fixture.dialogs().printerAnswers.push_back(whole);
    fixture.dialogs().printerAnswers.push_back(ScriptedDialogs::PrinterAnswer(part, QPageRanges::fromString(chosen)));
    choose("FilePrint");
    choose("FilePrint");

    // The dialog is offered the pages the whole text fills, before anything is printed.
    const PdfProbe wholePdf(whole);
    QVERIFY(wholePdf.pageCount() > 3);
    QCOMPARE(fixture.dialogs().printerPageCounts, (std::vector<int>{wholePdf.pageCount(), wholePdf.pageCount()}));
    // The chosen pages come out as they stand in the whole print, and no other.
    const PdfProbe partPdf(part);
    QCOMPARE(partPdf.pageCount(), printed.size());
    for (int sheet = 1; sheet <= printed.size(); ++sheet) {
        QVERIFY(!partPdf.pageText(sheet).trimmed().isEmpty());
        QCOMPARE(partPdf.pageText(sheet), wholePdf.pageText(printed[sheet - 1]));
    }
}

void EditorPrintingTest::pageSetupBelongsToItsWindowAndCancelKeepsIt()
{
    AppFixture fixture;
    TextWindow& first = TextWindow::instance();
    fixture.dialogs().pageSetupAnswers.push_back(confirmPaper(QPageSize::Letter));
    choose("FilePageSetUp");
    const QString letter = first.PageSetup;
    QVERIFY(!letter.isEmpty());

    // A cancelled dialog keeps the setup; the next one starts from it.
    choose("FilePageSetUp");
    QCOMPARE(first.PageSetup, letter);
    QCOMPARE(fixture.dialogs().pageSetupStarts.at(1), letter);

    // Another editor window starts without a setup and prints without one.
    TextWindow* second = platform::createWindow<TextWindow>();
    QCOMPARE(fixture.app().frontWindow(), second);
    QVERIFY(second->PageSetup.isEmpty());
    second->TextField->setText(QStringLiteral("second window"));
    fixture.dialogs().printerAnswers.push_back(pdfPath(QStringLiteral("second.pdf")));
    choose("FilePrint");
    QVERIFY(!fixture.dialogs().printerSetups.at(0).has_value());
    QCOMPARE(first.PageSetup, letter);
}

void EditorPrintingTest::shortAndEmptyTextsPrintOnePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("一行だけ one line");
    QTest::newRow("empty") << QString();
}

void EditorPrintingTest::shortAndEmptyTextsPrintOnePage()
{
    QFETCH(QString, text);
    AppFixture fixture;
    TextWindow::instance().TextField->setText(text);
    const QString path = pdfPath(QStringLiteral("short.pdf"));
    fixture.dialogs().printerAnswers.push_back(path);
    choose("FilePrint");
    PdfProbe pdf(path);
    QCOMPARE(pdf.pageCount(), 1);
    QCOMPARE(pdf.text().trimmed(), text);
}

void EditorPrintingTest::cancelledPrinterDialogPrintsNothing()
{
    AppFixture fixture;
    TextWindow::instance().TextField->setText(QStringLiteral("text"));
    fixture.dialogs().printerAnswers.push_back(std::nullopt);
    choose("FilePrint");
    QCOMPARE(fixture.dialogs().printerSetups.size(), size_t(1));
    QVERIFY(fixture.dialogs().messages.isEmpty());
    QVERIFY(TextWindow::instance().PageSetup.isEmpty());
}

QTEST_MAIN(EditorPrintingTest)
#include "tst_editorprinting.moc"
