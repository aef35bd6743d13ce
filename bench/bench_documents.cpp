// Opening a 10 MB plain-text document into an editor window and saving it back, timed.
//   bench_documents [megabytes]
#include "bench/BenchSupport.h"
#include "editor/TextWindow.h"
#include "platform/FolderItem.h"
#include "shell/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Numbered lines of the given text, up to `bytes` in UTF-8.
QString sampleText(qsizetype bytes, const QString& line)
{
    QString text;
    qsizetype size = 0;
    for (int number = 0; size < bytes; ++number) {
        const QString row = QString::number(number) + line;
        text += row;
        size += row.toUtf8().size();
    }
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

using bench::median;

void measure(const char* label, const QString& path, int runs)
{
    std::vector<double> opens;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        const platform::FolderItem item(path);
        QElapsedTimer timer;
        timer.start();
        TextWindow::openDocument(&item);
        QCoreApplication::processEvents();  // the first layout and paint
        opens.push_back(timer.nsecsElapsed() / 1e6);

        TextWindow* window = nullptr;
        for (platform::Window* w : App::instance().windows()) {
            auto* editor = qobject_cast<TextWindow*>(w);
            if (editor && editor->Document)
                window = editor;
        }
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
    bench::prepareQt();
    QApplication qapp(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    QTemporaryDir folder;
    platform::setApplicationFolderForTesting(folder.path());
    _Startup();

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
