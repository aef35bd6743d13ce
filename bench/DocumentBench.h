#pragma once

// What the document benchmarks share: sample texts, the program, and opening a document into an
// editor window as the open-document request does.

#include "bench/BenchSupport.h"
#include "editor/TextWindow.h"
#include "platform/FolderItem.h"
#include "shell/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <vector>

namespace documentbench {

// Numbered lines of the given text, up to `bytes` in UTF-8.
inline QString sampleText(qsizetype bytes, const QString& line)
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

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline int& prepared(int& argc)
{
    bench::prepareQt();
    return argc;
}

// The program for a benchmark: the offscreen platform unless QT_QPA_PLATFORM says otherwise, the
// settings and the benchmark's files in a temporary folder, the start-up routine run.
struct EditorProgram {
    EditorProgram(int& argc, char** argv)
        : application(prepared(argc), argv)
    {
        platform::setApplicationFolderForTesting(folder.path());
        _Startup();
    }

    QApplication application;
    QTemporaryDir folder;
};

// Runs the action and the events it leaves, and gives the time taken in milliseconds.
inline double timed(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

// Key presses that each insert one character in the middle of the text.
inline std::vector<double> typeInTheMiddle(QWidget* editor, const std::function<void()>& caretToMiddle, int keys)
{
    editor->setFocus();
    caretToMiddle();
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i)
        times.push_back(timed([editor] { QTest::keyClick(editor, Qt::Key_X); }));
    return times;
}

// Key presses in the middle of a bare Qt text widget's text.
template <class Edit>
std::vector<double> typeInTheMiddleOf(Edit& edit, int keys)
{
    return typeInTheMiddle(
        &edit,
        [&edit] {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(edit.document()->characterCount() / 2);
            edit.setTextCursor(cursor);
        },
        keys);
}

// Opens the file as the open-document request does, and gives the window it went to once the
// whole text is in.
inline TextWindow* openInEditorWindow(const QString& path)
{
    const platform::FolderItem item(path);
    TextWindow::openDocument(&item);
    TextWindow* opened = nullptr;
    for (platform::Window* w : App::instance().windows()) {
        auto* editor = qobject_cast<TextWindow*>(w);
        if (editor && editor->Document)
            opened = editor;
    }
    if (opened)
        opened->waitUntilLoaded();
    return opened;
}

}  // namespace documentbench
