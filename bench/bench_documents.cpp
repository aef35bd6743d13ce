// Opening a plain-text document into an editor window, a key typed in the middle of its text, and
// saving it back after one more typed character, timed against the same file read into a bare
// QPlainTextEdit with Qt's decoder for its encoding and its text written back with Qt's encoder, in
// the same run. Beside the time until the whole text is in, the longest the event loop went without
// turning from the start of the open to a second after it, the caret blinking in the text
// meanwhile: a timer that ticks every few milliseconds records the longest gap between its ticks.
// The documents are 10 MB of lines in several encodings (one of them Shift_JIS with a character in
// its second byte form on every line, all kept as read), and single lines: one of words and
// punctuation, one of letters with a space every ten, and the same letters without a space, which
// is timed against the bare edit given the line with spaces (Qt alone takes minutes over it). Then
// choosing the encoding alone: the document's bytes decoded as the editor reads them, against Qt's
// decoder for their encoding, for the same files and for 2 MB logs whose only Japanese line is the
// last. Last, printing from the editor window a single line of letters without a space, against
// the same line with a space every ten: the layout and page count that the printer dialog waits
// for, and the whole print into a PDF file.
//   bench_documents [megabytes [runs [megabytes of the single lines [megabytes of the printed lines]]]]
#include "bench/DocumentBench.h"
#include "editor/DocumentFile.h"
#include "measuring/LoopGaps.h"
#include "platform/Printing.h"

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
    double key = 0;    // a key typed in the middle of the text, until the next idle moment
    double save = 0;
};

// How long the event loop runs on after the text is in: two blinks of the caret.
constexpr int kIdleMilliseconds = 1100;
// Keys typed in each run; the run counts their median.
constexpr int kKeys = 3;

void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The medians of the runs.
struct Runs {
    std::vector<double> opens;
    std::vector<double> stalls;
    std::vector<double> keys;
    std::vector<double> saves;

    Times medians() const { return {median(opens), median(stalls), median(keys), median(saves)}; }
};

// The reference: the file read and decoded into a bare, shown QPlainTextEdit, and its text written
// back in the same encoding.
Times bare(const QString& path, const char* encoding, int runs)
{
    Runs times;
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
        times.opens.push_back(timer.nsecsElapsed() / 1e6);
        runEventLoop(kIdleMilliseconds);
        times.stalls.push_back(gaps.longestMilliseconds());
        times.keys.push_back(median(typeInTheMiddleOf(edit, kKeys)));
        timer.restart();
        QStringEncoder encoder(encoding);
        writeFile(path + QStringLiteral(".bare"), encoder.encode(edit.toPlainText()));
        times.saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times.medians();
}

Times editor(const QString& path, int runs)
{
    Runs times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        LoopGaps gaps;
        TextWindow* window = openInEditorWindow(path);
        QCoreApplication::processEvents();  // the first layout and paint
        times.opens.push_back(timer.nsecsElapsed() / 1e6);
        if (!window)
            return {};
        platform::TextArea& area = *window->TextField;
        area.textEdit()->setFocus();
        runEventLoop(kIdleMilliseconds);
        times.stalls.push_back(gaps.longestMilliseconds());
        times.keys.push_back(median(
            typeInTheMiddle(area.textEdit(), [&area] { area.setSelStart(area.Text().size() / 2); }, kKeys)));
        area.setSelStart(0);
        area.setSelText(QStringLiteral("x"));
        timer.restart();
        window->SaveFile(window->Title(), false);
        times.saves.push_back(timer.nsecsElapsed() / 1e6);
        window->TextHasChanged = false;
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return times.medians();
}

// The editor with the file, against the bare edit with the reference file (by default the same).
void measure(const char* label, const QString& path, const char* encoding, int runs, const QString& reference = {})
{
    const Times bareTimes = bare(reference.isEmpty() ? path : reference, encoding, runs);
    const Times times = editor(path, runs);
    std::printf("%-36s %5.1f MB  open %6.0f ms (%5.2fx of bare)  longest stall %6.0f ms (%5.2fx)  key %6.1f ms "
                "(%5.2fx)  save %5.0f ms (%4.2fx)\n",
                label, QFile(path).size() / 1e6, times.open, times.open / bareTimes.open, times.stall,
                times.stall / bareTimes.stall, times.key, times.key / bareTimes.key, times.save,
                times.save / bareTimes.save);
}

QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes = encoder.encode(text);
    bytes += encoder.encode(QStringLiteral("\n"));  // ISO-2022-JP's escape back to ASCII comes with it
    bytes.chop(1);
    return bytes;
}

// The document's bytes read as the editor reads them, against Qt's decoder for their encoding.
void measureDecoding(const char* label, const QString& path, const char* encoding, int runs)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<double> bare;
    std::vector<double> editor;
    QString chosen;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QStringDecoder decoder(encoding);
        const QString text = decoder.decode(bytes);
        bare.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const DecodedDocument document = DocumentFile::decode(bytes);
        editor.push_back(timer.nsecsElapsed() / 1e6);
        chosen = document.format.encodingName();
    }
    std::printf("%-32s %5.1f MB  decode %6.1f ms (%4.2fx of Qt's)  read as %s\n", label, bytes.size() / 1e6,
                median(editor), median(editor) / median(bare), qPrintable(chosen));
}

// One line of the given words, repeated up to `bytes`: words and punctuation as in a minified
// script or a log without breaks, or letters alone as in encoded data.
QString oneLine(qsizetype bytes, const QString& words)
{
    QString text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes)
        text += words;
    text.truncate(bytes);
    return text;
}

// The editor's text block on its default page, in points.
constexpr int kPrintWidth = 492;
constexpr int kPrintHeight = 600;

struct PrintTimes {
    double pages = 0;  // laid out for the printer and its pages counted: before the printer dialog shows
    double print = 0;  // that, and every page printed into a PDF file
    int pageCount = 0;
};

PrintTimes printing(const QString& path, const QString& pdfPath, int runs)
{
    TextWindow* window = openInEditorWindow(path);
    if (!window)
        return {};
    std::vector<double> pages;
    std::vector<double> prints;
    int pageCount = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        platform::StyledTextPrinter printer(*window->TextField->document(), kPrintWidth);
        pageCount = printer.BlockCount(kPrintHeight);
        pages.push_back(timer.nsecsElapsed() / 1e6);
        {
            const auto job = platform::PrinterGraphics::toPdfFile(pdfPath, nullptr);
            while (!printer.Eof()) {
                printer.DrawBlock(*job, 36, 36, kPrintHeight);
                if (!printer.Eof())
                    job->NextPage();
            }
        }
        prints.push_back(timer.nsecsElapsed() / 1e6);
    }
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {median(pages), median(prints), pageCount};
}

void measurePrinting(const char* label, const QString& path, const QString& reference, const QString& pdfPath,
                     int runs)
{
    const PrintTimes referenceTimes = printing(reference, pdfPath, runs);
    const PrintTimes times = printing(path, pdfPath, runs);
    std::printf("%-36s %5.1f MB  pages counted %6.0f ms (%5.2fx of spaced)  whole print %6.0f ms (%5.2fx)  "
                "%d pages (spaced %d)\n",
                label, QFile(path).size() / 1e6, times.pages, times.pages / referenceTimes.pages, times.print,
                times.print / referenceTimes.print, times.pageCount, referenceTimes.pageCount);
}

}  // namespace

int main(int argc, char** argv)
{
    EditorProgram program(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const double lineMegabytes = argc > 3 ? std::atof(argv[3]) : 3.6;
    const double printedMegabytes = argc > 4 ? std::atof(argv[4]) : 1;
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
    // 纊 on every line in its NEC-selected form (ED 40), which the encoder writes FA 5C: every line
    // is kept as read, and the two lines typed into keep the bytes of what was not touched.
    const QString secondForms =
        sampleText(bytes, QStringLiteral("行目: 吾輩は纊猫である。名前はまだ無い。 The quick brown fox jumps.\n"));
    writeFile(path("shift_jis-second-forms.txt"), encoded("Shift_JIS", secondForms).replace("\xFA\x5C", "\xED\x40"));
    writeFile(path("windows-1252.txt"), encoded("windows-1252", western));
    writeFile(path("breaks.txt"), mixedBreaks.toUtf8());
    const auto lineBytes = static_cast<qsizetype>(lineMegabytes * 1e6);
    writeFile(path("one-line.txt"),
              oneLine(lineBytes, QStringLiteral("{\"key\": [1, 2, 3], \"value\": null, \"flag\": true} alpha beta gamma "))
                  .toUtf8());
    writeFile(path("one-line-spaced.txt"), oneLine(lineBytes, QStringLiteral("abcdefghi ")).toUtf8());
    writeFile(path("one-line-letters.txt"), oneLine(lineBytes, QStringLiteral("abcdefghij")).toUtf8());

    measure("UTF-8, Japanese and Latin", path("mixed.txt"), "UTF-8", runs);
    measure("UTF-8, Latin only", path("latin.txt"), "UTF-8", runs);
    measure("UTF-8, CRLF with some LF", path("breaks.txt"), "UTF-8", runs);
    measure("Shift_JIS, Japanese and Latin", path("shift_jis.txt"), "Shift_JIS", runs);
    measure("EUC-JP, Japanese and Latin", path("euc-jp.txt"), "EUC-JP", runs);
    measure("Shift_JIS, a second byte form a line", path("shift_jis-second-forms.txt"), "Shift_JIS", runs);
    measure("Windows-1252, French", path("windows-1252.txt"), "windows-1252", runs);
    measure("UTF-8, one line", path("one-line.txt"), "UTF-8", runs);
    measure("UTF-8, one line, a space every ten", path("one-line-spaced.txt"), "UTF-8", runs);
    measure("UTF-8, one line of letters, no space", path("one-line-letters.txt"), "UTF-8", runs,
            path("one-line-spaced.txt"));

    // 40,000 lines of ASCII, then the one line that tells the encoding.
    const QString log = sampleText(2'000'000, QStringLiteral(" 2026-12-14 10:00:00 INFO request served in 12 ms\n"))
        + QStringLiteral("2026-12-14 10:01:00 ERROR 接続がタイムアウトしました。再試行します。\n");
    writeFile(path("log-shift_jis.txt"), encoded("Shift_JIS", log));
    writeFile(path("log-euc-jp.txt"), encoded("EUC-JP", log));
    writeFile(path("log-iso-2022-jp.txt"), encoded("ISO-2022-JP", log));

    const struct {
        const char* label;
        const char* file;
        const char* encoding;
    } decoded[] = {
        {"UTF-8, Japanese and Latin", "mixed.txt", "UTF-8"},
        {"Shift_JIS, Japanese and Latin", "shift_jis.txt", "Shift_JIS"},
        {"EUC-JP, Japanese and Latin", "euc-jp.txt", "EUC-JP"},
        {"Windows-1252, French", "windows-1252.txt", "windows-1252"},
        {"Shift_JIS log, Japanese last", "log-shift_jis.txt", "Shift_JIS"},
        {"EUC-JP log, Japanese last", "log-euc-jp.txt", "EUC-JP"},
        {"ISO-2022-JP log, Japanese last", "log-iso-2022-jp.txt", "ISO-2022-JP"},
    };
    for (const auto& document : decoded)
        measureDecoding(document.label, path(document.file), document.encoding, runs);

    const auto printedBytes = static_cast<qsizetype>(printedMegabytes * 1e6);
    writeFile(path("printed-spaced.txt"), oneLine(printedBytes, QStringLiteral("abcdefghi ")).toUtf8());
    writeFile(path("printed-letters.txt"), oneLine(printedBytes, QStringLiteral("abcdefghij")).toUtf8());
    measurePrinting("Print, one line of letters, no space", path("printed-letters.txt"), path("printed-spaced.txt"),
                    path("printed.pdf"), runs);
    return 0;
}
