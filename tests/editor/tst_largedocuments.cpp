#include "editor/DocumentReading.h"
#include "editor/TextWindow.h"
#include "measuring/LoopGaps.h"
#include "measuring/ThreadCpuTime.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/Menu.h"
#include "platform/Stopping.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWaits.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>

#include <pthread.h>
#include <unistd.h>

namespace {

using testwait::kHangMs;

// The bounds on work are CPU times of the thread that does it, not the wall clock, which on a busy
// machine holds whatever time the scheduler gave other processes. Each lies well above what the
// work takes on a busy machine, and below what the fault it guards takes.
// The most the GUI thread may spend between two turns of its event loop as the caret blinks in a
// very long line: below a blink that lays the whole line out anew.
constexpr double kLongestBlinkCpuMs = 200;
// ... and as a document's text goes in: a turn puts runs of text in for about 40 ms and starts no
// run that would end past that; below a turn of one run sixteen times as long.
constexpr double kLongestLoadTurnCpuMs = 100;
// The most the GUI thread may spend from a Ctrl+Q pressed while a document's text goes in to the
// program's end: below putting the rest of the text in first.
constexpr double kQuitCpuMs = 300;
// The most the reading's thread may spend once the quit has closed its window: a piece of its work
// between two looks for a stop, far below the rest of a reading.
constexpr double kReadingAfterQuitCpuMs = 100;

// Numbered lines of Japanese and Latin text, about `bytes` long in Shift_JIS.
QString japaneseLines(qsizetype bytes,
                      QStringView line = u"行目: 吾輩は猫である。名前はまだ無い。 The quick brown fox jumps.\r\n")
{
    QString text;
    for (int number = 0; text.size() * 3 / 2 < bytes; ++number) {
        text += QString::number(number);
        text += line;
    }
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

// While it lives, the threads that read documents are one, which runs nothing else: it waits until
// release(), so a reading asked for meanwhile waits for it, however fast the machine, and then runs
// on it. What the readings read is counted on that thread: a reading reads nothing but its file, so
// the thread's bytes are the documents' own, which no other thread's reads change (a sanitizer's
// reports, Qt's own files). The wait ends by itself after kHangMs, so that a program that waits for
// the held thread fails its test instead of hanging it.
class ReadingHeldBack {
public:
    ReadingHeldBack()
        : m_pool(DocumentReading::threads())
    {
        m_pool.waitForDone();
        m_threads = m_pool.maxThreadCount();
        m_expiry = m_pool.expiryTimeout();
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);  // the thread stays, so that its counts can be read after the readings
        QSemaphore started;
        m_pool.start([this, &started] {
            m_thread = gettid();
            pthread_getcpuclockid(pthread_self(), &m_cpuClock);
            started.release();
            m_held.tryAcquire(1, kHangMs);
            m_holding = false;
        });
        if (!started.tryAcquire(1, kHangMs))
            qFatal("the readings' thread never started");
        // Read from this thread: a thread that reads its own count adds that reading to it.
        m_readBefore = bytesReadByThread(m_thread);
        m_cpuBefore = cpuMilliseconds();
    }

    // Whether the thread is still held: not once released, nor once its wait gave up.
    bool isHolding() const { return m_holding; }

    ~ReadingHeldBack()
    {
        release();
        m_pool.waitForDone();
        m_pool.setMaxThreadCount(m_threads);
        m_pool.setExpiryTimeout(m_expiry);
    }

    void release()
    {
        if (!m_released)
            m_held.release();
        m_released = true;
    }

    // What the readings have read and worked on the thread so far, from the hold's start.
    qint64 bytesReadSoFar() const { return bytesReadByThread(m_thread) - m_readBefore; }
    double cpuMillisecondsSoFar() const { return cpuMilliseconds() - m_cpuBefore; }
    // Whether a reading runs on the thread now.
    bool isReading() const { return !m_holding && m_pool.activeThreadCount() > 0; }

    // Lets the readings asked for so far run, and waits for them to end.
    void finishReadings()
    {
        release();
        // Not the pool's waitForDone(), which ends its threads: work put after the readings waits
        // for them on the thread, the pool's one.
        QSemaphore ended;
        bool sameThread = false;
        m_pool.start([&] {
            sameThread = gettid() == m_thread;
            ended.release();
        });
        if (!ended.tryAcquire(1, kHangMs) || !sameThread)
            qFatal("the readings' thread was not the one counted on");
    }
    // What the readings asked for so far read in all, once they have ended.
    qint64 bytesRead()
    {
        finishReadings();
        return bytesReadSoFar();
    }

    ReadingHeldBack(const ReadingHeldBack&) = delete;
    ReadingHeldBack& operator=(const ReadingHeldBack&) = delete;

private:
    double cpuMilliseconds() const { return cpuMillisecondsOf(m_cpuClock); }

    QThreadPool& m_pool;
    QSemaphore m_held;
    std::atomic<bool> m_holding = true;
    pid_t m_thread = 0;
    clockid_t m_cpuClock{};
    qint64 m_readBefore = 0;
    double m_cpuBefore = 0;
    int m_threads = 0;
    int m_expiry = 0;
    bool m_released = false;
};

// Counts the paint events of a window's widgets: a window whose painting waits for something gets
// none meanwhile.
class PaintsOf : public QObject {
public:
    explicit PaintsOf(const QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            m_count += widget && widget->window() == m_window ? 1 : 0;
        }
        return false;
    }

private:
    const QWidget* m_window;
    int m_count = 0;
};

// What a run of this program in a process of its own does, named by its first argument: opens the
// document its second argument names and presses Ctrl+Q, the document's window in front and its
// text area focused, at the moment its third argument names: "read" once its reading has read a
// piece of the file, "text" once its first lines show and the rest of its text goes in. As it ends
// it says, a line `name value` each, whether the key came at that moment and what the quit left to
// do: the bytes of the file read, and the reading's CPU time, once the quit had closed the window,
// and the GUI thread's CPU time from the key to the end.
constexpr char kQuitByKey[] = "--quit-by-key";

int quitByKeyInThisProcess(const QString& path, const QString& moment)
{
    QTemporaryDir settings;  // the settings file the quit writes
    // The document named on the command line, as the program opens it: once its start has shown
    // its own windows.
    char name[] = "tst_largedocuments";
    QByteArray document = path.toLocal8Bit();
    char* argv[] = {name, document.data(), nullptr};
    std::optional<ReadingHeldBack> reading;
    bool atMoment = false;
    double guiCpuAtKey = 0;
    qint64 readAtQuit = 0;
    double readingCpuAtQuit = 0;
    const int code = platform::run(2, argv, [&] {
        platform::setApplicationFolderForTesting(settings.path());
        _Startup();
        reading.emplace();  // so that the reading runs on the thread it counts on
        auto* poll = new QTimer(qApp);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            TextWindow* window = newestEditorWindow();
            if (!window)
                return;
            QPlainTextEdit* edit = window->TextField->textEdit();
            const bool whileRead = moment == QLatin1String("read");
            const bool textShown = edit->document()->characterCount() > 1;
            const bool inFront = App::instance().frontWindow() == window && QApplication::focusWidget() == edit;
            // The reading waits for the window to come to the front, however long that takes.
            if (inFront)
                reading->release();
            const bool reached = inFront
                && (whileRead ? reading->bytesReadSoFar() >= platform::kStopLookInterval
                              : textShown && progressShownIn(*window) && window->TextField->isLoading());
            // Past it, the key still ends the run, which says that it came late.
            const bool past = whileRead ? textShown : !window->isLoading();
            if (!reached && !past)
                return;
            poll->stop();
            atMoment = reached && !past && (!whileRead || reading->isReading());
            guiCpuAtKey = threadCpuMilliseconds();
            QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
            readAtQuit = reading->bytesReadSoFar();
            readingCpuAtQuit = reading->cpuMillisecondsSoFar();
        });
        poll->start();
    });
    const double guiCpu = threadCpuMilliseconds() - guiCpuAtKey;
    reading->finishReadings();
    const qint64 readAfterQuit = reading->bytesReadSoFar() - readAtQuit;
    std::printf("at-moment %d\nread-after-quit %lld\nreading-cpu-after-quit-ms %.1f\ngui-cpu-after-key-ms %.1f\n",
                atMoment ? 1 : 0, static_cast<long long>(readAfterQuit),
                reading->cpuMillisecondsSoFar() - readingCpuAtQuit, guiCpu);
    std::fflush(stdout);
    return code;
}

// A file of 48 MB in Shift_JIS, made once for the tests that run the program in a process of its own.
QString largeShiftJisFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("large.txt"));
        writeFileBytes(file, encoded("Shift_JIS", japaneseLines(48'000'000)));
        return file;
    }();
    return path;
}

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
    void quittingWhileADocumentIsReadEndsTheProgramAtOnce_data();
    void quittingWhileADocumentIsReadEndsTheProgramAtOnce();
};

void LargeDocumentsTest::theProgramGoesOnWhileTheDocumentIsRead()
{
    AppFixture fixture;
    // Lines of a character or so: a run of text is mostly its paragraphs, the costliest text there
    // is to put in, so that a run longer than it should be takes a turn far past its share.
    const QString text = japaneseLines(8'000'000, u"行\r\n");
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, encoded("Shift_JIS", text));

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

    // While the reading threads are held, the program goes on: the window says that the document
    // is being read (a reading that lasts a moment says so) and paints again when asked, Qt's own
    // pool of threads runs its work (its raster painting waits for that pool), and no text comes.
    PaintsOf paints(edit->window());
    QTRY_VERIFY_WITH_TIMEOUT(progressShownIn(*window) || !window->isLoading(), kHangMs);
    QVERIFY2(progressShownIn(*window), "the document came while the reading threads were held");
    const int paintsBefore = paints.count();
    edit->window()->update();
    QTRY_VERIFY_WITH_TIMEOUT(paints.count() > paintsBefore, kHangMs);
    QSemaphore ran;
    bool ranWhileHeld = false;
    QThreadPool::globalInstance()->start([&] {
        ranWhileHeld = reading.isHolding();
        ran.release();
    });
    QVERIFY(ran.tryAcquire(1, 2 * kHangMs));  // longer than the hold lasts, so that the work has run
    QVERIFY2(ranWhileHeld, "Qt's global pool ran its work only once the reading threads were let go");
    QVERIFY2(reading.isHolding(), "the window showed and painted only once the reading threads were let go");
    QCOMPARE(edit->document()->characterCount(), 1);
    QVERIFY(window->isLoading());

    // The text goes in over many turns of the event loop, none of which works for long.
    LoopGaps gaps;
    reading.release();
    window->waitUntilLoaded();
    const double longest = gaps.longestCpuMilliseconds();
    QVERIFY2(longest < kLongestLoadTurnCpuMs, qPrintable(QStringLiteral("a turn of %1 ms").arg(longest)));
    QVERIFY(!progressShownIn(*window));
    // It was read on the readings' own thread, whatever the order in which the threads ran.
    QCOMPARE_GE(reading.bytesRead(), QFileInfo(path).size());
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
    // Letters alone, as in encoded data: a search of the whole line for a word boundary at every
    // line it fills would take seconds at the open and again at each key. The line shows and takes a
    // key as fast as the same line with a space every ten letters, measured alongside in the same
    // build on the same machine: the bound is three times the turn with spaces, and below the
    // search's.
    AppFixture fixture;
    const auto longestTurnMs = [&fixture](const QString& name, const QString& line) -> double {
        const QString path = QDir(fixture.folder()).filePath(name);
        writeFileBytes(path, line.toUtf8());
        LoopGaps gaps;
        const platform::FolderItem file(path);
        TextWindow::openDocument(&file);
        TextWindow* window = newestEditorWindow();
        if (!window)
            return -1;
        window->waitUntilLoaded();
        QPlainTextEdit* edit = window->TextField->textEdit();
        edit->setFocus();
        window->TextField->setSelStart(line.size() / 2);
        QTest::keyClick(edit, Qt::Key_X);
        QTest::qWait(600);  // a blink of the caret in the line
        const double longest = gaps.longestCpuMilliseconds();
        const bool typed = window->TextField->Text() == QString(line).insert(line.size() / 2, QLatin1Char('x'));
        window->Close();
        AppFixture::flushDeletes();
        return typed ? longest : -1;
    };
    const double withSpaces = longestTurnMs(QStringLiteral("words.txt"), QStringLiteral("abcdefghi ").repeated(30'000));
    const double withoutSpaces = longestTurnMs(QStringLiteral("encoded.txt"), QStringLiteral("abcdefghij").repeated(30'000));
    QVERIFY(withSpaces >= 0 && withoutSpaces >= 0);
    QVERIFY2(withoutSpaces < 3 * withSpaces + 50,
             qPrintable(QStringLiteral("%1 ms without spaces, %2 ms with").arg(withoutSpaces).arg(withSpaces)));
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

    std::optional<ReadingHeldBack> reading;
    if (!textComing)
        reading.emplace();  // so that the window closes before the reading has read anything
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
    // The reading is given up: it reads nothing of the file once its window has gone.
    if (reading)
        QCOMPARE(reading->bytesRead(), 0);
    reading.reset();
    // The worker ends unheard: no window comes back, nothing is said.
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

    QTRY_COMPARE_WITH_TIMEOUT(fixture.dialogs().messages.size(), 1, kHangMs);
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

void LargeDocumentsTest::quittingWhileADocumentIsReadEndsTheProgramAtOnce_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("while the file is read") << QStringLiteral("read");
    QTest::newRow("while its text goes in") << QStringLiteral("text");
}

void LargeDocumentsTest::quittingWhileADocumentIsReadEndsTheProgramAtOnce()
{
    // Ctrl+Q with a large document's window in front, while the document comes: the reading is
    // given up where it stands and the text still to go in is dropped, so that the program ends at
    // once, at any moment of the document's coming.
    QFETCH(QString, moment);
    const ChildRun run({QString::fromLatin1(kQuitByKey), largeShiftJisFile(), moment});
    QVERIFY2(run.endedCleanly(), qPrintable(run.failure()));
    const QString said = QString::fromLatin1(run.output());
    std::map<QString, double> figures;
    for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        figures[line.section(QLatin1Char(' '), 0, 0)] = line.section(QLatin1Char(' '), 1).toDouble();
    QVERIFY2(figures.size() == 4, qPrintable(said));
    QVERIFY2(figures["at-moment"] == 1, qPrintable(said));
    QVERIFY2(figures["read-after-quit"] <= platform::kStopLookInterval, qPrintable(said));
    QVERIFY2(figures["reading-cpu-after-quit-ms"] < kReadingAfterQuitCpuMs, qPrintable(said));
    QVERIFY2(figures["gui-cpu-after-key-ms"] < kQuitCpuMs, qPrintable(said));
}

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], kQuitByKey) == 0)
        return quitByKeyInThisProcess(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    // As QTEST_MAIN does.
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    LargeDocumentsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_largedocuments.moc"
