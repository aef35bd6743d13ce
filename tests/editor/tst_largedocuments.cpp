#include "editor/DocumentReading.h"
#include "editor/TextWindow.h"
#include "measuring/LoopGaps.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/Menu.h"
#include "platform/Stopping.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The most CPU time the GUI thread may spend between two turns of its event loop. The CPU time
// rather than the wall clock, which on a busy machine holds whatever time the scheduler gave other
// processes: a test held to the wall clock failed there with nothing wrong. Each bound is ten times
// or more what the turn takes here, and below what the fault it guards took.
// A blink of the caret in a line of 3.6 MB: 1 to 10 ms, busy or not, though a turn once took 107 ms
// beside 48 busy processes and the rest of the suite; 0.56 s quiet and 0.81 s busy when the line's
// layout was worked out anew at each blink.
constexpr double kLongestBlinkCpuMs = 200;
// The wall clock bounds a wait only against a hang: what is waited for takes a second or two at
// most, on a busy machine and under the sanitizers.
constexpr int kHangMs = 30000;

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
// reading asked for meanwhile waits for it, however fast the machine. The wait ends by itself after
// kHangMs, so that a program that waits for the held thread fails its test instead of hanging it.
class ReadingHeldBack {
public:
    ReadingHeldBack()
        : m_pool(DocumentReading::threads())
    {
        m_pool.waitForDone();
        m_threads = m_pool.maxThreadCount();
        m_pool.setMaxThreadCount(1);
        m_pool.start([this] {
            m_held.tryAcquire(1, kHangMs);
            m_holding = false;
        });
    }

    // Whether the thread is still held: not once released, nor once its wait gave up.
    bool isHolding() const { return m_holding; }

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
    std::atomic<bool> m_holding = true;
    int m_threads = 0;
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

// The characters each turn of the event loop puts into a document: a timer that fires at every
// turn looks at the document's size.
class TurnsOfText {
public:
    explicit TurnsOfText(const QTextDocument& document)
        : m_document(document)
        , m_last(document.characterCount())
    {
        m_ticks.setInterval(0);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_ticks.start();
    }

    // The turns that put text in, and the most one of them put in.
    int turns()
    {
        tick();
        return m_turns;
    }
    int largest()
    {
        tick();
        return m_largest;
    }

private:
    void tick()
    {
        const int now = m_document.characterCount();
        if (now > m_last) {
            ++m_turns;
            m_largest = std::max(m_largest, now - m_last);
        }
        m_last = now;
    }

    const QTextDocument& m_document;
    QTimer m_ticks;
    int m_last;
    int m_turns = 0;
    int m_largest = 0;
};

// What a run of this program in a process of its own does, named by its first argument: opens the
// document its second argument names, quits as soon as its reading has read a piece of the file,
// and says as the process ends how many bytes the process read once the quit had closed the
// windows (the reading goes on meanwhile: the quit takes a few milliseconds).
constexpr char kQuitWhileReading[] = "--quit-while-reading";

qint64 g_readAtQuit = 0;

int quitWhileReadingInThisProcess(const QString& path)
{
    // Registered before the reading threads are made, so that it runs once their pool has ended.
    std::atexit([] {
        std::printf("%lld\n", static_cast<long long>(bytesReadByThisProcess() - g_readAtQuit));
        std::fflush(stdout);
    });
    QTemporaryDir settings;  // the settings file the quit writes
    char name[] = "tst_largedocuments";
    char* argv[] = {name, nullptr};
    return platform::run(1, argv, [&] {
        platform::setApplicationFolderForTesting(settings.path());
        _Startup();
        const qint64 readBefore = bytesReadByThisProcess();
        const platform::FolderItem file(path);
        TextWindow::openDocument(&file);
        auto* poll = new QTimer(qApp);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [poll, readBefore] {
            if (bytesReadByThisProcess() - readBefore < platform::kStopLookInterval)
                return;
            poll->stop();
            App::instance().Quit();
            g_readAtQuit = bytesReadByThisProcess();
        });
        poll->start();
    });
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
    void quittingWhileADocumentIsReadEndsTheProgramAtOnce();
};

void LargeDocumentsTest::theProgramGoesOnWhileTheDocumentIsRead()
{
    AppFixture fixture;
    const QString text = japaneseLines(8'000'000);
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
    QTRY_VERIFY_WITH_TIMEOUT(progressShownIn(*window), kHangMs);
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

    // The text goes in over many turns of the event loop, none of which puts in much of it.
    TurnsOfText turns(*edit->document());
    reading.release();
    window->waitUntilLoaded();
    QVERIFY2(turns.largest() < edit->document()->characterCount() / 3,
             qPrintable(QStringLiteral("%1 of %2 characters in one of %3 turns")
                            .arg(turns.largest())
                            .arg(edit->document()->characterCount())
                            .arg(turns.turns())));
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
    // line it filled, seconds at the open and again at each key. The line shows and takes a key as
    // fast as the same line with a space every ten letters, measured alongside in the same build on
    // the same machine: the longest turn takes 150 to 350 ms of CPU here with the machine busy, 0.8
    // to 1.2 s under the sanitizers, with spaces or without. The search took 7 to 27 times as long.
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
    const qint64 readBefore = bytesReadByThisProcess();
    reading.reset();
    DocumentReading::threads().waitForDone();
    QCOMPARE_LT(bytesReadByThisProcess() - readBefore, 64 * 1024);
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

void LargeDocumentsTest::quittingWhileADocumentIsReadEndsTheProgramAtOnce()
{
    // The program quits with the reading of a large document under way: the reading is given up,
    // and the process ends without reading more than a piece of the rest of the file (it would read
    // all of it if its end waited for the reading, as its pool's end waits for its threads).
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, encoded("Shift_JIS", japaneseLines(48'000'000)));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QString::fromLatin1(kQuitWhileReading), path});
    QVERIFY(run.waitForFinished(2 * kHangMs));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    bool said = false;
    const qint64 readAfterQuit = QString::fromLatin1(run.readAllStandardOutput()).trimmed().toLongLong(&said);
    QVERIFY(said);
    QCOMPARE_LT(readAfterQuit, 1024 * 1024);
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kQuitWhileReading) == 0)
        return quitWhileReadingInThisProcess(QString::fromLocal8Bit(argv[2]));
    // As QTEST_MAIN does.
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    LargeDocumentsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_largedocuments.moc"
