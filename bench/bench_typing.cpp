// Working in a large document, timed against bare Qt text widgets in the same run:
// - right after a 10 MB document is opened into an editor window: Select All, a Find whose match is
//   at the end, "CAPITAL" on a word and on the whole text, each from the command until the next
//   idle moment;
// - a key press that inserts one character in the middle of the text, from the key event until the
//   next idle moment: in the editor window, in a bare QTextEdit and in a bare QPlainTextEdit holding
//   the same text.
//
//   bench_typing [megabytes] [keys]      (defaults: 10, 15)
//
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/DocumentBench.h"
#include "editor/FindWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace {

using namespace documentbench;
using bench::median;

// A bare widget holding the text, laid out whole before the keys (as it is once idle long enough).
template <class Edit>
double bareKeyPress(const QString& text, int keys)
{
    Edit edit;
    edit.resize(516, 519);
    edit.show();
    edit.setPlainText(text);
    edit.document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    return median(typeInTheMiddleOf(edit, keys));
}

void closeWindow(TextWindow* window)
{
    window->TextHasChanged = false;
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the document afresh and gives how long the command took right after the window was shown.
double rightAfterOpening(const QString& path, const std::function<void(TextWindow&)>& command)
{
    TextWindow* window = openInEditorWindow(path);
    if (!window)
        return -1;
    window->Show();
    QCoreApplication::processEvents();  // the first paint
    const double ms = timed([&] { command(*window); });
    closeWindow(window);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    EditorProgram program(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 15;
    const QTemporaryDir& folder = program.folder;

    const QString text = sampleText(static_cast<qsizetype>(megabytes * 1e6),
                                    QStringLiteral("行目: 吾輩は猫である。名前はまだ無い。 The quick brown fox jumps.\n"))
        + QStringLiteral("the last line");
    const QString path = folder.filePath(QStringLiteral("large.txt"));
    writeFile(path, text.toUtf8());
    std::printf("document: %.1f MB, %lld lines\n", QFile(path).size() / 1e6,
                static_cast<long long>(text.count(QLatin1Char('\n')) + 1));

    FindWindow::instance();  // the find routine asks the dialog whether to replace
    const double selectAll = rightAfterOpening(path, [](TextWindow& w) { w._EditSelectAll_Action(); });
    const double findAtTheEnd = rightAfterOpening(path, [](TextWindow& w) {
        w.Find(QStringLiteral("the last line"), QStringLiteral("the last line"));
    });
    const double capital = rightAfterOpening(path, [](TextWindow& w) {
        w.TextField->select(3, 2);
        w._UpperSize_Action();
    });
    const double capitalAll = rightAfterOpening(path, [](TextWindow& w) {
        w._EditSelectAll_Action();
        w._UpperSize_Action();
    });
    FindWindow::instance().Close();
    std::printf("right after opening, until the next idle moment:\n");
    std::printf("  Select All                      %8.1f ms\n", selectAll);
    std::printf("  Find, the match at the end      %8.1f ms\n", findAtTheEnd);
    std::printf("  CAPITAL on a word               %8.1f ms\n", capital);
    std::printf("  Select All, then CAPITAL        %8.1f ms\n", capitalAll);

    TextWindow* window = openInEditorWindow(path);
    window->Show();
    window->TextField->document()->documentLayout()->documentSize();
    QCoreApplication::processEvents();
    const double editor = median(typeInTheMiddle(
        window->TextField->textEdit(), [window] { window->TextField->setSelStart(window->TextField->Text().size() / 2); },
        keys));
    closeWindow(window);
    const double bareTextEdit = bareKeyPress<QTextEdit>(text, keys);
    const double barePlainTextEdit = bareKeyPress<QPlainTextEdit>(text, keys);

    std::printf("a key press in the middle of the text, until the next idle moment (median of %d):\n", keys);
    std::printf("  editor window                   %8.2f ms   %.2fx the bare QTextEdit\n", editor, editor / bareTextEdit);
    std::printf("  bare QTextEdit                  %8.2f ms\n", bareTextEdit);
    std::printf("  bare QPlainTextEdit             %8.2f ms\n", barePlainTextEdit);
    return 0;
}
