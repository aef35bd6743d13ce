// Opening a 10 MB plain-text document into an editor window and saving it back after one typed
// character, timed against the same file read into a bare QPlainTextEdit with Qt's decoder for its
// encoding and its text written back with Qt's encoder, in the same run.
//   bench_documents [megabytes]
#include "bench/DocumentBench.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>

namespace {

using namespace documentbench;
using bench::median;

struct Times {
    double open = 0;
    double save = 0;
};

// The reference: the file read and decoded into a bare, shown QPlainTextEdit, and its text written
// back in the same encoding.
Times bare(const QString& path, const char* encoding, int runs)
{
    std::vector<double> opens;
    std::vector<double> saves;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QPlainTextEdit edit;
        edit.resize(516, 519);
        edit.show();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QStringDecoder decoder(encoding);
        edit.setPlainText(decoder.decode(file.readAll()));
        QCoreApplication::processEvents();
        opens.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        QStringEncoder encoder(encoding);
        writeFile(path + QStringLiteral(".bare"), encoder.encode(edit.toPlainText()));
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {median(opens), median(saves)};
}

Times editor(const QString& path, int runs)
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
            return {};
        window->TextField->setSelStart(0);
        window->TextField->setSelText(QStringLiteral("x"));
        timer.restart();
        window->SaveFile(window->Title(), false);
        saves.push_back(timer.nsecsElapsed() / 1e6);
        window->TextHasChanged = false;
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return {median(opens), median(saves)};
}

void measure(const char* label, const QString& path, const char* encoding, int runs)
{
    const Times reference = bare(path, encoding, runs);
    const Times times = editor(path, runs);
    std::printf("%-32s %5.1f MB  open %6.1f ms (%4.2fx of bare)  save %5.1f ms (%4.2fx)\n", label,
                QFile(path).size() / 1e6, times.open, times.open / reference.open, times.save,
                times.save / reference.save);
}

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

}  // namespace

int main(int argc, char** argv)
{
    EditorProgram program(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const QTemporaryDir& folder = program.folder;
    constexpr int kRuns = 5;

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

    measure("UTF-8, Japanese and Latin", path("mixed.txt"), "UTF-8", kRuns);
    measure("UTF-8, Latin only", path("latin.txt"), "UTF-8", kRuns);
    measure("UTF-8, CRLF with some LF", path("breaks.txt"), "UTF-8", kRuns);
    measure("Shift_JIS, Japanese and Latin", path("shift_jis.txt"), "Shift_JIS", kRuns);
    measure("EUC-JP, Japanese and Latin", path("euc-jp.txt"), "EUC-JP", kRuns);
    measure("Windows-1252, French", path("windows-1252.txt"), "windows-1252", kRuns);
    return 0;
}
