// Opening a 10 MB plain-text document into an editor window and saving it back, timed.
//   bench_documents [megabytes]
#include "bench/DocumentBench.h"

#include <QElapsedTimer>
#include <QStringEncoder>

#include <cstdio>

namespace {

using namespace documentbench;
using bench::median;

void measure(const char* label, const QString& path, int runs)
{
    std::vector<double> opens;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        TextWindow* window = openInEditorWindow(path);
        QCoreApplication::processEvents();  // the first layout and paint
        opens.push_back(timer.nsecsElapsed() / 1e6);
        if (!window)
            return;
        window->TextField->setSelStart(0);
        window->TextField->setSelText(QStringLiteral("x"));
        timer.restart();
        window->SaveFile(window->Title(), false);
        saves.push_back(timer.nsecsElapsed() / 1e6);
        window->TextHasChanged = false;
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%-30s %5.1f MB  open %7.1f ms  save %7.1f ms  (median of %d)\n", label,
                QFile(path).size() / 1e6, median(opens), median(saves), runs);
}

}  // namespace

int main(int argc, char** argv)
{
    EditorProgram program(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const QTemporaryDir& folder = program.folder;

    const auto bytes = static_cast<qsizetype>(megabytes * 1e6);
    const QString mixed = sampleText(bytes, QStringLiteral("行目: 吾輩は猫である。名前はまだ無い。 The quick brown fox jumps.\n"));
    const QString latin = sampleText(bytes, QStringLiteral(": The quick brown fox jumps over the lazy dog, again and again.\n"));
    const QString mixedPath = folder.filePath(QStringLiteral("mixed.txt"));
    const QString latinPath = folder.filePath(QStringLiteral("latin.txt"));
    const QString shiftJisPath = folder.filePath(QStringLiteral("shift_jis.txt"));
    writeFile(mixedPath, mixed.toUtf8());
    writeFile(latinPath, latin.toUtf8());
    QStringEncoder shiftJis("Shift_JIS");
    writeFile(shiftJisPath, shiftJis.encode(mixed));

    measure("UTF-8, Japanese and Latin", mixedPath, 5);
    measure("UTF-8, Latin only", latinPath, 5);
    measure("Shift_JIS, Japanese and Latin", shiftJisPath, 5);
    return 0;
}
