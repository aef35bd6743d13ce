/*
 * Tests closing an editor window through requestCloseByUser and quitting through App::Quit, each
 * on an AppFixture whose dialogs() records modal runs and reported messages and plays queued
 * answers. Each test first queues callbacks in modalAnswers, which are applied to the modal window
 * as it runs, and paths in saveAnswers for the save dialog. It then triggers the close or quit and
 * checks modalRuns, which windows still exist, what the file holds and how many messages were
 * reported. answering() turns an Answer into such a callback, and changedEditor() prepares a
 * TextWindow with unsaved text.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/catWindow.h"
#include "calculator/CalcWindow.h"
#include "drawing/DrawingWindows.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "platform/Errors.h"
#include "shell/App.h"
#include "statistics/C2Window.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QtTest>

namespace {

// The ways the save-changes question can be answered: three by its buttons, and Escape, CloseBox
// and Return by key presses or a close request on the dialog itself.
enum class Answer { DontSave, Cancel, Save, Escape, CloseBox, Return };

std::function<void(platform::Window&)> answering(Answer answer)
{
    // The callback casts whatever window it is given to SaveChanges, so it may only be queued for
    // a modal run that shows that dialog; the captions checked in
    // dialogShowsTheQuestionAndMakesRoom tie PushButton1, 2 and 3 to don't save, cancel and save.
    return [answer](platform::Window& window) {
        auto& dialog = static_cast<SaveChanges&>(window);
        switch (answer) {
        case Answer::DontSave:
            dialog.PushButton1->Push();
            break;
        case Answer::Cancel:
            dialog.PushButton2->Push();
            break;
        case Answer::Save:
            dialog.PushButton3->Push();
            break;
        case Answer::Escape:
            QTest::keyClick(dialog.widget(), Qt::Key_Escape);
            break;
        case Answer::CloseBox:
            dialog.requestCloseByUser();
            break;
        case Answer::Return:
            QTest::keyClick(dialog.widget(), Qt::Key_Return);
            break;
        }
    };
}

// The default editor window with a changed text, bound to a file of the fixture's folder or to none.
TextWindow& changedEditor(AppFixture& fixture, bool withDocument)
{
    // The window is the shared instance, not a new one; with a document, doc.txt is first written
    // as "old" so a test can tell whether a save reached the file.
    TextWindow& window = TextWindow::instance();
    if (withDocument) {
        const QString path = QDir(fixture.folder()).filePath(QStringLiteral("doc.txt"));
        writeFileBytes(path, "old");
        window.Document = platform::FolderItem(path);
        window.setTitle(QStringLiteral("doc.txt"));
    }
    // This edit is what makes a close ask the question; answers() checks that TextHasChanged stays
    // set when the window is kept.
    window.TextField->setText(QStringLiteral("new text"));
    window.Show();
    return window;
}

}  // namespace

// Registering Answer lets it be a column of the data-driven tests below.
Q_DECLARE_METATYPE(Answer)

// Closing an editor window: the tools it closes first, the save-before-close question and each of
// its answers, and quitting with changed documents.
class CloseRequestTest : public QObject {
    Q_OBJECT
private slots:
    void unchangedWindowClosesWithTheToolsAndAsksNothing();
    void answers_data();
    void answers();
    void errorWhileAskingKeepsTheWindowAndIsReported();
    void dialogShowsTheQuestionAndMakesRoom();
    void cancelledDialogIsShownAgainWithoutItsOpen();
    void quit_data();
    void quit();
};

void CloseRequestTest::unchangedWindowClosesWithTheToolsAndAsksNothing()
{
    // Starting with the open event brings up the catalog window, as the check on CatWin below
    // requires; the three tools are created on top of it.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    DrawWindow::instance();
    CalcWindow::instance();
    C2Window::instance();
    App& app = fixture.app();
    QVERIFY(app.DrawWin && app.CalcWin && app.C2Win && app.CatWin);

    // With unchanged text the close runs no modal at all and takes every tool window with it.
    TextWindow::instance().requestCloseByUser();
    QCOMPARE(fixture.dialogs().modalRuns, 0);
    QVERIFY(!TextWindow::existing());
    QVERIFY(!app.DrawWin && !app.CalcWin && !app.C2Win && !app.CatWin);
    QVERIFY(!DrawWindow::existing() && !CalcWindow::existing() && !C2Window::existing());
    QVERIFY2(!app.ClkWin && !app.CanWin, "the editor's own Close closes what the tools showed again");
}

void CloseRequestTest::answers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<QString>("saveAs");  // the Save dialog's answer: "" cancels, "missing/" fails
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("written");  // what the file holds afterwards

    // Rows without a document reach the save dialog after Save or Return; an empty saveAs queues
    // no answer for it, and that counts as cancelling the save.
    QTest::newRow("don't save") << Answer::DontSave << true << QString() << true << QByteArray("old");
    QTest::newRow("cancel") << Answer::Cancel << true << QString() << false << QByteArray("old");
    QTest::newRow("escape means cancel") << Answer::Escape << true << QString() << false << QByteArray("old");
    QTest::newRow("the close box means cancel") << Answer::CloseBox << true << QString() << false << QByteArray("old");
    QTest::newRow("save to the window's file") << Answer::Save << true << QString() << true << QByteArray("new text");
    QTest::newRow("return saves") << Answer::Return << true << QString() << true << QByteArray("new text");
    QTest::newRow("save through the dialog") << Answer::Save << false << "doc.txt" << true << QByteArray("new text");
    QTest::newRow("save dialog cancelled keeps the window") << Answer::Save << false << QString() << false
                                                            << QByteArray("<unreadable>");
    QTest::newRow("failed save keeps the window") << Answer::Save << false << "missing/doc.txt" << false
                                                  << QByteArray("<unreadable>");
}

void CloseRequestTest::answers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, withDocument);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(QByteArray, written);

    AppFixture fixture;
    TextWindow& window = changedEditor(fixture, withDocument);
    // Only a named target is queued, so the cancelled-save row leaves saveAnswers empty.
    if (!saveAs.isEmpty())
        fixture.dialogs().saveAnswers.push_back(QDir(fixture.folder()).filePath(saveAs));
    fixture.dialogs().modalAnswers.push_back(answering(answer));

    window.requestCloseByUser();
    QCOMPARE(fixture.dialogs().modalRuns, 1);
    QCOMPARE(TextWindow::existing() == nullptr, closes);
    // Without saveAs the file read is doc.txt; for "missing/doc.txt" its folder does not exist, so
    // nothing can have been written there.
    QCOMPARE(readFileBytes(QDir(fixture.folder()).filePath(saveAs.isEmpty() ? QStringLiteral("doc.txt") : saveAs)),
             written);
    if (!closes) {
        QCOMPARE(window.TextField->Text(), QStringLiteral("new text"));
        QVERIFY(window.TextHasChanged);
        // A kept window leaves its dialog alive but hidden, which
        // cancelledDialogIsShownAgainWithoutItsOpen relies on.
        QVERIFY2(SaveChanges::existing() && !SaveChanges::existing()->isVisible(), "the question waits, hidden");
    } else {
        QVERIFY2(!SaveChanges::existing(), "an answered question is closed");
    }
    // Only the failed save into the missing folder reports a message; a cancel, at either dialog,
    // reports nothing.
    QCOMPARE(fixture.dialogs().messages.size(), saveAs.startsWith(QLatin1String("missing")) ? 1 : 0);
}

void CloseRequestTest::errorWhileAskingKeepsTheWindowAndIsReported()
{
    AppFixture fixture;
    TextWindow& window = changedEditor(fixture, false);
    // The answer throws while the question is up, so the close must catch it, report its text once
    // and keep the window with its edit.
    fixture.dialogs().modalAnswers.push_back(
        [](platform::Window&) { throw platform::NilObjectException(QStringLiteral("broken dialog")); });
    window.requestCloseByUser();
    QVERIFY(TextWindow::existing());
    QCOMPARE(window.TextField->Text(), QStringLiteral("new text"));
    QCOMPARE(fixture.dialogs().messages.size(), 1);
    QVERIFY(fixture.dialogs().messages.first().contains(QStringLiteral("broken dialog")));
}

void CloseRequestTest::dialogShowsTheQuestionAndMakesRoom()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    // The open event shows the clock and the catalog window; the canvas is added so that the
    // dialog's opening can be seen to close all three.
    QVERIFY(Clock1::existing() && catWindow::existing());
    CanvasWindow::instance();
    TextWindow& window = changedEditor(fixture, false);
    QImage icon;
    // The checks run inside the callback, while the dialog is showing; the image is grabbed there
    // too, since after Cancel the dialog is hidden.
    fixture.dialogs().modalAnswers.push_back([&icon](platform::Window& w) {
        auto& dialog = static_cast<SaveChanges&>(w);
        QCOMPARE(dialog.Title(), QString());
        QCOMPARE(dialog.Width(), 329);
        QCOMPARE(dialog.Height(), 132);
        QCOMPARE(dialog.StaticText1->Text(), QStringLiteral("閉じる前に保存してください"));
        QCOMPARE(dialog.StaticText1->TextColor(), platform::RGB(255, 128, 64));
        QCOMPARE(dialog.PushButton1->Caption(), QStringLiteral("保存しない"));
        QCOMPARE(dialog.PushButton2->Caption(), QStringLiteral("キャンセル"));
        QCOMPARE(dialog.PushButton3->Caption(), QStringLiteral("保存"));
        icon = dialog.widget()->grab().toImage();
        dialog.PushButton2->Push();
    });
    window.requestCloseByUser();

    QVERIFY(!Clock1::existing() && !catWindow::existing() && !CanvasWindow::existing());
    QVERIFY(!fixture.app().ClkWin && !fixture.app().CatWin && !fixture.app().CanWin);
    // Black behind everything, and the caution icon drawn on the canvas at (13, 13).
    QCOMPARE(icon.pixelColor(5, 5), QColor(Qt::black));
    // Counts non-black pixels in the 32 by 32 square at (13, 13); more than 100 of its 1024 means
    // something was drawn there.
    int iconPixels = 0;
    for (int y = 13; y < 13 + 32; ++y) {
        for (int x = 13; x < 13 + 32; ++x)
            iconPixels += icon.pixelColor(x, y) != QColor(Qt::black);
    }
    QVERIFY2(iconPixels > 100, "the caution icon is drawn");
}

void CloseRequestTest::cancelledDialogIsShownAgainWithoutItsOpen()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow& window = changedEditor(fixture, false);
    fixture.dialogs().modalAnswers.push_back(answering(Answer::Cancel));
    window.requestCloseByUser();
    SaveChanges* first = SaveChanges::existing();
    QVERIFY(first);

    // The clock is shown again between the two requests; if the dialog's Open ran a second time it
    // would close the clock again.
    Clock1::instance().Show();
    fixture.dialogs().modalAnswers.push_back(answering(Answer::Cancel));
    window.requestCloseByUser();
    // The second request reuses the hidden dialog from the first instead of creating a new one.
    QCOMPARE(SaveChanges::existing(), first);
    QVERIFY2(Clock1::existing(), "the dialog's Open, which closes the clock, runs only once");
    QCOMPARE(fixture.dialogs().modalRuns, 2);
}

void CloseRequestTest::quit_data()
{
    QTest::addColumn<Answer>("firstAnswer");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("questions");

    // Two changed editors each ask once, and the first answer decides whether the second is asked:
    // "don't save" goes on to a second question, while Cancel stops at one.
    QTest::newRow("don't save both") << Answer::DontSave << true << 2;
    QTest::newRow("cancel stops the quit") << Answer::Cancel << false << 1;
    // With no document and no queued save path, Save ends in a cancelled save dialog, which also
    // stops the quit after one question.
    QTest::newRow("a cancelled save stops the quit") << Answer::Save << false << 1;
}

void CloseRequestTest::quit()
{
    QFETCH(Answer, firstAnswer);
    QFETCH(bool, quits);
    QFETCH(int, questions);

    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    // createWindow gives a second editor apart from the shared instance, so the quit has two
    // changed windows to ask about.
    TextWindow* second = platform::createWindow<TextWindow>();
    second->TextField->setText(QStringLiteral("second"));
    changedEditor(fixture, false);
    fixture.dialogs().modalAnswers.push_back(answering(firstAnswer));
    // This second answer is consumed only when the first answer lets the quit go on.
    fixture.dialogs().modalAnswers.push_back(answering(Answer::DontSave));

    fixture.app().Quit();
    QCOMPARE(fixture.dialogs().modalRuns, questions);
    QCOMPARE(fixture.app().hasQuit(), quits);
    QCOMPARE(TextWindow::existing() == nullptr, quits);
    // The settings file is written by the Close event, so it exists exactly when the quit went
    // through.
    QVERIFY2(QFile::exists(QDir(fixture.folder()).filePath(QStringLiteral("lumopadsettings"))) == quits,
             "a stopped quit runs no Close event, which writes the settings");
    if (!quits)
        QCOMPARE(TextWindow::instance().TextField->Text(), QStringLiteral("new text"));
}

QTEST_MAIN(CloseRequestTest)
#include "tst_closerequest.moc"
