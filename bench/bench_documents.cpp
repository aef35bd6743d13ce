// Opening a plain-text document into an editor window and saving it back after one typed
// character, timed against the same file read into a bare QPlainTextEdit with Qt's decoder for its
// encoding and its text written back with Qt's encoder, in the same run. Beside the time until the
// whole text is in, the longest the event loop went without turning from the start of the open to
// a second after it, the caret blinking in the text meanwhile: a timer that ticks every few
// milliseconds records the longest gap between its ticks.
//   bench_documents [megabytes [runs]]
#include "bench/DocumentBench.h"
#include "bench/LoopGaps.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>

#include <cstdio>

namespace {

using namespace documentbench;
using bench::median;

struct Times {
    double open = 0;   // until the whole text is in and painted
    double stall = 0;  // the longest the event loop stood still, until a second after that
    double save = 0;
};

// How long the event loop runs on after the text is in: two blinks of the caret.
constexpr int kIdleMilliseconds = 1100;

void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The reference: the file read and decoded into a bare, shown QPlainTextEdit, and its text written
// back in the same encoding.
Times bare(const QString& path, const char* encoding, int runs)
{
    std::vector<double> opens;
    std::vector<double> stalls;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        LoopGaps gaps;
        QPlainTextEdit edit;
        edit.resize(516, 519);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringDecoder decoder(encoding);
        edit.setPlainText(decoder.decode(file.readAll()));
        QCoreApplication::processEvents();
        opens.push_back(timer.nsecsElapsed() / 1e6);
        runEventLoop(kIdleMilliseconds);
        stalls.push_back(gaps.longestMilliseconds());
        timer.restart();
        QStringEncoder encoder(encoding);
        writeFile(path + QStringLiteral(".bare"), encoder.encode(edit.toPlainText()));
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {median(opens), median(stalls), median(saves)};
}

Times editor(const QString& path, int runs)
{
    std::vector<double> opens;
    std::vector<double> stalls;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        LoopGaps gaps;
        TextWindow* window = openInEditorWindow(path);
        QCoreApplication::processEvents();  // the first layout and paint
        opens.push_back(timer.nsecsElapsed() / 1e6);
        if (!window)
            return {};
        window->TextField->textEdit()->setFocus();
        runEventLoop(kIdleMilliseconds);
        stalls.push_back(gaps.longestMilliseconds());
        window->TextField->setSelStart(0);
        window->TextField->setSelText(QStringLiteral("x"));
        timer.restart();
        window->SaveFile(window->Title(), false);
        saves.push_back(timer.nsecsElapsed() / 1e6);
        window->TextHasChanged = false;
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return {median(opens), median(stalls), median(saves)};
}

void measure(const char* label, const QString& path, const char* encoding, int runs)
{
    const Times reference = bare(path, encoding, runs);
    const Times times = editor(path, runs);
    std::printf("%-30s %5.1f MB  open %6.0f ms (%4.2fx of bare)  longest stall %6.0f ms (%4.2fx)  save %5.0f ms "
                "(%4.2fx)\n",
                label, QFile(path).size() / 1e6, times.open, times.open / reference.open, times.stall,
                times.stall / reference.stall, times.save, times.save / reference.save);
}

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// One line of words and punctuation, as a minified script or a log without breaks.
QString oneLine(qsizetype bytes)
{
    const QString words = QStringLiteral("{\"key\": [1, 2, 3], \"value\": null, \"flag\": true} alpha beta gamma ");
    QString text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes)
        text += words;
    text.truncate(bytes);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    EditorProgram program(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QTemporaryDir& folder = program.folder;

    const auto bytes = static_cast<qsizetype>(megabytes * 1e6);
    const QString mixed = sampleText(bytes, QStringLiteral("行目: 吾輩は猫である。名前はまだ無い。 The quick brown fox jumps.\n"));
    const QString latin = sampleText(bytes, QStringLiteral(": The quick brown fox jumps over the lazy dog, again and again.\n"));
    const QString western = sampleText(bytes, QStringLiteral(": L’élève préférée — “Don’t worry, it’s fine.”\n"));
    // Most lines end with CRLF, every tenth with LF.
    QString mixedBreaks = latin;
    mixedBreaks.replace(QLatin1String("again.\n"), QLatin1String("again.\r\n"));
    mixedBreaks.replace(QLatin1String("0: The quick brown fox jumps over the lazy dog, again and again.\r\n"),
                        QLatin1String("0: The quick brown fox jumps over the lazy dog, again and again.\n"));
    const auto path = [&folder](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    writeFile(path("mixed.txt"), mixed.toUtf8());
    writeFile(path("latin.txt"), latin.toUtf8());
    writeFile(path("shift_jis.txt"), encoded("Shift_JIS", mixed));
    writeFile(path("euc-jp.txt"), encoded("EUC-JP", mixed));
    writeFile(path("windows-1252.txt"), encoded("windows-1252", western));
    writeFile(path("breaks.txt"), mixedBreaks.toUtf8());
    writeFile(path("one-line.txt"), oneLine(3'600'000).toUtf8());

    measure("UTF-8, Japanese and Latin", path("mixed.txt"), "UTF-8", runs);
    measure("UTF-8, Latin only", path("latin.txt"), "UTF-8", runs);
    measure("UTF-8, CRLF with some LF", path("breaks.txt"), "UTF-8", runs);
    measure("Shift_JIS, Japanese and Latin", path("shift_jis.txt"), "Shift_JIS", runs);
    measure("EUC-JP, Japanese and Latin", path("euc-jp.txt"), "EUC-JP", runs);
    measure("Windows-1252, French", path("windows-1252.txt"), "windows-1252", runs);
    measure("UTF-8, one line", path("one-line.txt"), "UTF-8", runs);
    return 0;
}
