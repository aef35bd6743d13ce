#include "editor/DocumentReading.h"
#include "editor/TextWindow.h"
#include "measuring/LoopGaps.h"
#include "platform/Menu.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

// The most CPU time the GUI thread may spend between two turns of its event loop. The CPU time
// rather than the wall clock, which on a busy machine holds whatever time the scheduler gave other
// processes: a test held to the wall clock failed there with nothing wrong. Each bound is ten times
// or more what the turn takes here, and below what the fault it guards took.
// A turn of the load, or of a key in a 300 kB line without spaces: 50 and 110 ms; that line took
// 7 s at each key when Qt searched it for a word boundary.
constexpr double kLongestTurnCpuMs = 1000;
// A blink of the caret in a line of 3.6 MB: 3 ms; a quarter of a second when the line's layout
// was worked out anew at each blink.
constexpr double kLongestBlinkCpuMs = 100;

// Numbered lines of Japanese and Latin text, about `bytes` long in Shift_JIS.
QString japaneseLines(qsizetype bytes)
{
    const QString line = QStringLiteral("行目: 吾輩は猫である。名前はまだ無い。 The quick brown fox jumps.\r\n");
    QString text;
    for (int number = 0; text.size() * 3 / 2 < bytes; ++number)
        text += QString::number(number) + line;
    return text;
}

TextWindow* newestEditorWindow()
{
    for (platform::Window* w : App::instance().windows()) {
        auto* editor = qobject_cast<TextWindow*>(w);
        if (editor && editor != TextWindow::existing())
            return editor;
    }
    return nullptr;
}

QProgressBar* progressShownIn(const TextWindow& window)
{
    auto* bar = window.TextField->textEdit()->findChild<QProgressBar*>();
    return bar && bar->isVisible() ? bar : nullptr;
}

// What the label draws, on white.
QImage drawn(QLabel& label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// While it lives, the threads that read documents run nothing else: their one thread waits, so a
// reading asked for meanwhile waits for it, however fast the machine.
class ReadingHeldBack {
public:
    ReadingHeldBack()
        : m_pool(DocumentReading::threads())
    {
        m_pool.waitForDone();
        m_threads = m_pool.maxThreadCount();
        m_pool.setMaxThreadCount(1);
        m_pool.start([this] { m_held.acquire(); });
    }

    ~ReadingHeldBack()
    {
        release();
        m_pool.waitForDone();
        m_pool.setMaxThreadCount(m_threads);
    }

    void release()
    {
        if (!m_released)
            m_held.release();
        m_released = true;
    }

    ReadingHeldBack(const ReadingHeldBack&) = delete;
    ReadingHeldBack& operator=(const ReadingHeldBack&) = delete;

private:
    QThreadPool& m_pool;
    QSemaphore m_held;
    int m_threads = 0;
    bool m_released = false;
};

int windowCount()
{
    return App::instance().WindowCount();
}

// Whether the menu item is enabled with the front window as it stands.
bool offered(const char* itemName)
{
    App::instance().updateMenus();
    return App::instance().menuBar()->item(QString::fromLatin1(itemName)).Enabled;
}

}  // namespace

// Documents large enough to be read on a worker thread: the window is there at once, the program
// goes on while the text comes, and the text arrives whole, as though it had been read at once.
class LargeDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void theProgramGoesOnWhileTheDocumentIsRead();
    void aCaretInAVeryLongLineKeepsTheProgramAnswering();
    void aLongLineWithoutSpacesShowsAndTakesKeysAtOnce();
    void closingTheWindowWhileItReadsLeavesNothingBehind_data();
    void closingTheWindowWhileItReadsLeavesNothingBehind();
    void aFileThatCannotBeReadAfterAllLeavesNoWindow();
    void theIndicationNamesTheFileAsItIs();
};

void LargeDocumentsTest::theProgramGoesOnWhileTheDocumentIsRead()
{
    AppFixture fixture;
    const QString text = japaneseLines(8'000'000);
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, encoded("Shift_JIS", text));

    LoopGaps gaps;
    ReadingHeldBack reading;
    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    QCOMPARE(window->Title(), QStringLiteral("large.txt"));
    QCOMPARE(window->Document->path(), path);
    QVERIFY(window->isLoading());
    // Nothing that would write, print or change a text that is not all there yet.
    for (const char* item : {"FileSave", "FileSaveAs", "FilePrint", "EditPaste", "EditCut", "UpperSize", "StyleBold"})
        QVERIFY2(!offered(item), item);
    QVERIFY(offered("FileNew"));
    QPlainTextEdit* edit = window->TextField->textEdit();
    QTest::keyClicks(edit, QStringLiteral("typed"));
    // A reading that lasts a moment says so: this one lasts until it is let go.
    QTRY_VERIFY_WITH_TIMEOUT(progressShownIn(*window), 30000);
    reading.release();

    window->waitUntilLoaded();
    const double longest = gaps.longestCpuMilliseconds();
    QVERIFY2(longest < kLongestTurnCpuMs, qPrintable(QString::number(longest)));
    QVERIFY(!progressShownIn(*window));
    QVERIFY(!window->isLoading());

    QCOMPARE(window->TextField->Text(), QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QCOMPARE(window->TextField->document()->characterCount() - 1, window->TextField->Text().size());
    // Loading is not editing, and the undo copy is the one the window's Open took.
    QVERIFY(!window->TextHasChanged);
    QCOMPARE(window->pretext, QString());
    QVERIFY(offered("FileSaveAs"));
    QVERIFY(!edit->isReadOnly());
    QTest::keyClicks(edit, QStringLiteral("x"));
    QVERIFY(window->TextHasChanged);
    QVERIFY(window->SaveFile(window->Title(), false));
    QCOMPARE(readFileBytes(path), encoded("Shift_JIS", QStringLiteral("x") + text));
}

void LargeDocumentsTest::aCaretInAVeryLongLineKeepsTheProgramAnswering()
{
    AppFixture fixture;
    QString line;
    while (line.size() < 3'600'000)
        line += QStringLiteral("{\"key\": [1, 2, 3], \"value\": null} alpha beta gamma ");
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("one-line.txt"));
    writeFileBytes(path, line.toUtf8());

    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    window->waitUntilLoaded();
    QCOMPARE(window->TextField->Text(), line);
    window->TextField->textEdit()->setFocus();
    QVERIFY(window->TextField->textEdit()->hasFocus());

    // The caret blinks twice a second; each blink repaints the line it stands in.
    LoopGaps gaps;
    QTest::qWait(1500);
    const double longest = gaps.longestCpuMilliseconds();
    QVERIFY2(longest < kLongestBlinkCpuMs, qPrintable(QString::number(longest)));
}

void LargeDocumentsTest::aLongLineWithoutSpacesShowsAndTakesKeysAtOnce()
{
    // Letters alone, as in encoded data: Qt searched 300 kB of them for a word boundary at every
    // line it filled, seconds at the open and again at each key.
    AppFixture fixture;
    const QString line = QStringLiteral("abcdefghij").repeated(30'000);
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("encoded.txt"));
    writeFileBytes(path, line.toUtf8());

    LoopGaps gaps;
    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    window->waitUntilLoaded();
    QPlainTextEdit* edit = window->TextField->textEdit();
    edit->setFocus();
    window->TextField->setSelStart(line.size() / 2);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::qWait(600);  // a blink of the caret in the line
    const double longest = gaps.longestCpuMilliseconds();
    QVERIFY2(longest < kLongestTurnCpuMs, qPrintable(QString::number(longest)));
    QCOMPARE(window->TextField->Text(), QString(line).insert(line.size() / 2, QLatin1Char('x')));
}

void LargeDocumentsTest::closingTheWindowWhileItReadsLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("textComing");  // false: while the file is still being read
    QTest::newRow("while the file is read") << false;
    QTest::newRow("while its text goes in") << true;
}

void LargeDocumentsTest::closingTheWindowWhileItReadsLeavesNothingBehind()
{
    QFETCH(bool, textComing);

    AppFixture fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, japaneseLines(4'000'000).toUtf8());
    const int windows = windowCount();

    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    QPointer<TextWindow> window = newestEditorWindow();
    QVERIFY(window);
    if (textComing) {
        // One batch of events at a time, so as to stop at the first piece of the text.
        while (window->TextField->document()->characterCount() <= 1)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY(window->isLoading());
    }
    window->requestCloseByUser();
    AppFixture::flushDeletes();
    QVERIFY(!window);
    // The worker ends unheard: no window comes back, nothing is said.
    DocumentReading::threads().waitForDone();
    QTest::qWait(50);
    QCOMPARE(windowCount(), windows);
    QVERIFY(fixture.dialogs().messages.isEmpty());
}

void LargeDocumentsTest::aFileThatCannotBeReadAfterAllLeavesNoWindow()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("gone.txt"));
    writeFileBytes(path, japaneseLines(2'000'000).toUtf8());
    const int windows = windowCount();

    // The reading waits for a thread of the pool, and the file goes meanwhile.
    {
        ReadingHeldBack reading;
        const platform::FolderItem file(path);
        TextWindow::openDocument(&file);
        QCOMPARE(windowCount(), windows + 1);
        QVERIFY(QFile::remove(path));
    }

    QTRY_COMPARE_WITH_TIMEOUT(fixture.dialogs().messages.size(), 1, 30000);
    QVERIFY(fixture.dialogs().messages.first().contains(QStringLiteral("「gone.txt」を開けませんでした。")));
    AppFixture::flushDeletes();
    QCOMPARE(windowCount(), windows);
    // The window goes as though it had never been made: the clock and the cat stay.
    QVERIFY(App::instance().ClkWin);
    QVERIFY(App::instance().CatWin);
}

void LargeDocumentsTest::theIndicationNamesTheFileAsItIs()
{
    // A file's name is the user's text: a name that looks like markup is shown as it stands, not
    // read as markup (which would draw the rest of it in bold and leave "<b>" out).
    AppFixture fixture;
    const QString name = QStringLiteral("<b>議事録.txt");
    const QString path = QDir(fixture.folder()).filePath(name);
    writeFileBytes(path, japaneseLines(1'000'000).toUtf8());

    const platform::FolderItem file(path);
    TextWindow::openDocument(&file);
    TextWindow* window = newestEditorWindow();
    QVERIFY(window);
    QVERIFY(window->isLoading());
    auto* label = window->TextField->textEdit()->findChild<QLabel*>();
    QVERIFY(label);
    const QString message = QStringLiteral("「%1」を読み込んでいます…").arg(name);
    QCOMPARE(label->text(), message);

    // The indication shows only once the reading has lasted a moment: its label is drawn here as
    // it then is, laid out in it, at the size of the plain text.
    label->parentWidget()->layout()->activate();
    QLabel asItStands;
    asItStands.setTextFormat(Qt::PlainText);
    asItStands.setFont(label->font());
    asItStands.setPalette(label->palette());
    asItStands.setText(message);
    asItStands.resize(asItStands.sizeHint());
    label->resize(asItStands.size());
    QCOMPARE(drawn(*label), drawn(asItStands));
    window->waitUntilLoaded();
}

QTEST_MAIN(LargeDocumentsTest)
#include "tst_largedocuments.moc"
