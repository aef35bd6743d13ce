#include "accessories/CanvasWindow.h"
#include "accessories/URLWindow.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/HTMLViewer.h"
#include "platform/MoviePlayer.h"
#include "shell/App.h"
#include "shell/Menu.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/StderrRecorder.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWaits.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QUrl>

namespace {

QString colourPage(const char* colour)
{
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(QLatin1String(colour));
}

// The colour shown at a point of the window, as the user sees it with the pages drawn in.
QColor shownColour(platform::Window& window, int x, int y)
{
    return window.widget()->grab().toImage().pixelColor(x, y);
}

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithDefaultsAndEmptyPanes();
    void eachGoLoadsItsOwnPane();
    void opensAfterTheMoviePlayer();
    void theFirstPaneSaysNothingOnStderr();
    void returnInTheRightFieldLoadsTheLeftPane();
    void closingForgetsPagesAndTyping();
    void resizeSharesTheWidth_data();
    void resizeSharesTheWidth();
    void unloadableAddressShowsTheEnginesErrorPage();
    void editMenuActsOnTheFocusedPage();
    void downloadsNeedAPlaceChosenByTheUser();
    void pagesGetNoPopUpsNoLocationAndPlainAlerts();
    void aPageThatAlertsAgainIsNotShownAgain();
    void aPageAndAFrameOfAnotherSiteTakingTurnsGetOneBoxEach();

private:
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<LocalHttpServer> m_server;
};

void BrowserTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_server = std::make_unique<LocalHttpServer>();
    m_server->serveHtml(QStringLiteral("/red"), colourPage("#ff0000"));
    m_server->serveHtml(QStringLiteral("/blue"), colourPage("#0000ff"));
}

void BrowserTest::cleanup()
{
    m_fixture.reset();
    m_server.reset();
}

void BrowserTest::opensWithDefaultsAndEmptyPanes()
{
    QVERIFY(!URLWindow::existing());
    URLWindow& w = URLWindow::instance();
    QCOMPARE(w.Title(), QStringLiteral("Lumo-Browser"));
    QCOMPARE(w.Width(), 800);
    QCOMPARE(w.Height(), 566);
    QVERIFY(platform::HTMLViewer::engineLoaded());

    for (const QString& address : {w.FindText->Text(), w.FindText2->Text()}) {
        const QUrl url(address);
        QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty(), qPrintable(address));
        QVERIFY2(url.path().isEmpty() && !url.hasQuery(), qPrintable(address));
    }
    QVERIFY(w.FindText->Text() != w.FindText2->Text());
    QVERIFY(w.HTMLViewer1->URL().isEmpty());
    QVERIFY(w.HTMLViewer2->URL().isEmpty());
    QVERIFY(!w.BackButton->Enabled());

    // The black window shows around the panes, which stay blank until a "Go".
    QCOMPARE(shownColour(w, 20, 70), QColor(Qt::black));

    // Escape would press the cancel button, but it is disabled: the window stays.
    QTest::keyClick(w.FindText->widget(), Qt::Key_Escape);
    QVERIFY(URLWindow::existing());

    // Tab walks the address row before it reaches the pages, which keep Tab for their links.
    const QList<QWidget*> expected{w.FindText->widget(), w.URLButton->widget(), w.FindText2->widget(),
                                   w.URLButton1->widget()};
    w.FindText->widget()->setFocus();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(expected[i - 1], Qt::Key_Tab);
        QCOMPARE(w.frameWidget()->focusWidget(), expected[i]);
    }
}

void BrowserTest::closingForgetsPagesAndTyping()
{
    URLWindow* first = &URLWindow::instance();
    first->FindText->setText(m_server->url(QStringLiteral("/red")));
    first->FindText2->setText(QStringLiteral("typed"));
    first->URLButton->Push();
    QTRY_COMPARE_WITH_TIMEOUT(first->HTMLViewer1->URL(), m_server->url(QStringLiteral("/red")), testwait::kHangMs);
    const QString leftHome = URLWindow::LeftHomeAddress;

    first->Close();
    AppFixture::flushDeletes();
    QVERIFY(!URLWindow::existing());

    URLWindow& again = URLWindow::instance();
    QCOMPARE(again.FindText->Text(), leftHome);
    QCOMPARE(again.FindText2->Text(), URLWindow::RightHomeAddress);
    QVERIFY(again.HTMLViewer1->URL().isEmpty());
    QCOMPARE(shownColour(again, 20, 70), QColor(Qt::black));
}

// Both panes load and show their pages: the whole road from the engine's start to the screen.
void BrowserTest::eachGoLoadsItsOwnPane()
{
    URLWindow& w = URLWindow::instance();
    w.FindText->setText(m_server->url(QStringLiteral("/red")));
    w.FindText2->setText(m_server->url(QStringLiteral("/blue")));

    w.URLButton->Push();
    QTRY_COMPARE_WITH_TIMEOUT(w.HTMLViewer1->URL(), m_server->url(QStringLiteral("/red")), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w, 200, 300), QColor(Qt::red), testwait::kHangMs);
    QVERIFY(w.HTMLViewer2->URL().isEmpty());

    w.URLButton1->Push();
    QTRY_COMPARE_WITH_TIMEOUT(w.HTMLViewer2->URL(), m_server->url(QStringLiteral("/blue")), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w, 600, 300), QColor(Qt::blue), testwait::kHangMs);
    QCOMPARE(w.HTMLViewer1->URL(), m_server->url(QStringLiteral("/red")));
    QCOMPARE(shownColour(w, 200, 300), QColor(Qt::red));
}

// The movie player draws its pictures before the engine has started; the engine's GL comes after.
// (CTest also runs this case alone, so that the player really is first.)
void BrowserTest::opensAfterTheMoviePlayer()
{
    const QString clip = testmedia::makeClipMov(m_fixture->folder(), 2);
    if (clip.isEmpty())
        QFAIL(testmedia::kNeedsFfmpeg);
    platform::MoviePlayer& player = *CanvasWindow::instance().MoviePlayer1;
    player.setMovie(platform::FolderItem(clip).openAsMovie());
    player.Play();
    QTRY_VERIFY_WITH_TIMEOUT(player.Position() > 200, testmedia::kPlaysWithinMs);
    QTRY_VERIFY_WITH_TIMEOUT(player.videoShown(), testmedia::kPlaysWithinMs);

    eachGoLoadsItsOwnPane();
}

// A desktop program says nothing on stderr unless something failed. Under X the engine draws with
// GL, as on the user's desktop. (CTest runs this case alone there, so that the engine starts in it.)
void BrowserTest::theFirstPaneSaysNothingOnStderr()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Without X the engine finds no GL and says so");
    if (platform::HTMLViewer::engineLoaded())
        QSKIP("The engine has started in this process already");

    QString said;
    {
        const StderrRecorder stderrText;
        URLWindow& w = URLWindow::instance();
        w.FindText->setText(m_server->url(QStringLiteral("/red")));
        w.URLButton->Push();
        QTRY_COMPARE_WITH_TIMEOUT(shownColour(w, 200, 300), QColor(Qt::red), testwait::kHangMs);
        said = stderrText.text();
    }
    // Tests run as root switch the engine's sandbox off, and the engine says so.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        said.remove(QStringLiteral("Sandboxing disabled by user.\n"));
    QCOMPARE(said, QString());
}

void BrowserTest::returnInTheRightFieldLoadsTheLeftPane()
{
    URLWindow& w = URLWindow::instance();
    w.FindText->setText(m_server->url(QStringLiteral("/red")));
    w.FindText2->setText(m_server->url(QStringLiteral("/blue")));

    // Return in the right field presses the window's default button, the left "Go".
    w.FindText2->lineEdit()->setFocus();
    QTest::keyClick(w.FindText2->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(w.HTMLViewer1->URL(), m_server->url(QStringLiteral("/red")), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w, 200, 300), QColor(Qt::red), testwait::kHangMs);
    QVERIFY(w.HTMLViewer2->URL().isEmpty());
    QVERIFY(!m_server->requestedPaths().contains(QStringLiteral("/blue")));
}

void BrowserTest::resizeSharesTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("half");

    QTest::newRow("1000 x 700") << 1000 << 700 << 500;
    QTest::newRow("odd width truncates: 801") << 801 << 566 << 400;
    QTest::newRow("back to 800") << 800 << 566 << 400;
    QTest::newRow("minimum 64") << 64 << 64 << 32;
}

void BrowserTest::resizeSharesTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, half);

    URLWindow& w = URLWindow::instance();
    w.setWidth(1000);  // away from the asked size first, so every row really resizes
    w.setWidth(width);
    w.setHeight(height);

    QCOMPARE(w.Width(), width);
    QCOMPARE(w.HTMLViewer1->Left(), 0);
    QCOMPARE(w.HTMLViewer1->Width(), half);
    QCOMPARE(w.HTMLViewer2->Left(), half);
    QCOMPARE(w.HTMLViewer2->Width(), half);
    for (platform::HTMLViewer* v : {w.HTMLViewer1, w.HTMLViewer2}) {
        QCOMPARE(v->Top(), 80);
        QCOMPARE(height - (v->Top() + v->Height()), 6);  // the bottom edge keeps its distance
    }
    // The address row stays where it was laid out.
    QCOMPARE(w.FindText->Left(), 66);
    QCOMPARE(w.URLButton->Left(), 382);
    QCOMPARE(w.FindText2->Top(), 44);
    QCOMPARE(w.URLButton1->Top(), 45);
    QCOMPARE(w.BackButton->Left(), 477);
}

void BrowserTest::unloadableAddressShowsTheEnginesErrorPage()
{
    // A port nobody listens on: the server is made and dropped to find one.
    QString refused;
    {
        LocalHttpServer gone;
        refused = gone.url(QStringLiteral("/nothing"));
    }
    URLWindow& w = URLWindow::instance();
    std::optional<bool> result;
    w.HTMLViewer1->onDocumentComplete = [&](bool ok) { result = ok; };
    w.FindText->setText(refused);
    w.URLButton->Push();
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), testwait::kHangMs);
    QVERIFY(!*result);
    QVERIFY(m_fixture->dialogs().messages.isEmpty());

    // The pane goes on working afterwards, and so does an empty address.
    result.reset();
    w.FindText->setText(QString());
    w.URLButton->Push();
    w.FindText->setText(m_server->url(QStringLiteral("/red")));
    w.URLButton->Push();
    QTRY_COMPARE_WITH_TIMEOUT(w.HTMLViewer1->URL(), m_server->url(QStringLiteral("/red")), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(shownColour(w, 200, 300), QColor(Qt::red), testwait::kHangMs);
}

void BrowserTest::editMenuActsOnTheFocusedPage()
{
    m_server->serveHtml(QStringLiteral("/words"),
                        QStringLiteral("<html><body><p>Lumo pages copy</p></body></html>"));
    URLWindow& w = URLWindow::instance();
    bool loaded = false;
    w.HTMLViewer2->onDocumentComplete = [&](bool ok) { loaded = ok; };
    w.FindText2->setText(m_server->url(QStringLiteral("/words")));
    w.URLButton1->Push();
    QTRY_VERIFY_WITH_TIMEOUT(loaded, testwait::kHangMs);

    QApplication::clipboard()->clear();
    QWidget* page = w.HTMLViewer2->widget()->findChild<QWidget*>();
    QVERIFY(page);
    page->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page,
                             testwait::kHangMs);

    platform::Application& app = *platform::Application::instance();
    app.chooseMenuItem(app.menuBar()->item(QStringLiteral("EditSelectAll")));
    app.chooseMenuItem(app.menuBar()->item(QStringLiteral("EditCopy")));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text().trimmed(), QStringLiteral("Lumo pages copy"),
                              testwait::kHangMs);
}

void BrowserTest::downloadsNeedAPlaceChosenByTheUser()
{
    LocalHttpServer::Response file;
    file.body = "saved by the browser\n";
    file.contentType = "application/octet-stream";
    file.extraHeaders = "Content-Disposition: attachment; filename=\"notes.txt\"\r\n";
    m_server->serve(QStringLiteral("/notes.txt"), file);

    URLWindow& w = URLWindow::instance();
    const QString target = QDir(m_fixture->folder()).filePath(QStringLiteral("chosen.txt"));
    ScriptedDialogs& dialogs = m_fixture->dialogs();

    // Cancelled: nothing is written anywhere the user did not choose.
    w.FindText->setText(m_server->url(QStringLiteral("/notes.txt")));
    w.URLButton->Push();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.saveDefaultNames.size(), 1, testwait::kHangMs);
    QCOMPARE(dialogs.saveDefaultNames.first(), QStringLiteral("notes.txt"));
    QTest::qWait(500);
    QVERIFY(!QFileInfo::exists(target));

    // Given a place: the file arrives there, whole.
    dialogs.saveAnswers.push_back(target);
    w.URLButton->Push();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.saveDefaultNames.size(), 2, testwait::kHangMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() == file.body.size(), testwait::kHangMs);
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), file.body);
}

void BrowserTest::pagesGetNoPopUpsNoLocationAndPlainAlerts()
{
    // The page reports back to the server what the engine allowed it.
    m_server->serveHtml(QStringLiteral("/asks"), QStringLiteral(R"(<html><body><script>
        const report = (what, value) => fetch('/said-' + what + '?' + encodeURIComponent(value));
        const popup = window.open('/popup', '_blank', 'width=200,height=200');
        report('popup', popup === null ? 'blocked' : 'opened');
        report('confirm', confirm('Go on?') ? 'yes' : 'no');
        alert('<b>plain</b> & simple');
        navigator.geolocation.getCurrentPosition(() => report('location', 'granted'),
                                                 e => report('location', 'denied ' + e.code));
    </script></body></html>)"));

    URLWindow& w = URLWindow::instance();
    const int windowsBefore = platform::Application::instance()->WindowCount();
    w.FindText->setText(m_server->url(QStringLiteral("/asks")));
    w.URLButton->Push();

    // Each report comes on a connection of its own, in no fixed order.
    const auto said = [this](const char* what) { return m_server->lastQuery(QStringLiteral("/said-") + QLatin1String(what)); };
    QTRY_COMPARE_WITH_TIMEOUT(said("popup"), QStringLiteral("blocked"), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(said("confirm"), QStringLiteral("no"), testwait::kHangMs);
    QTRY_COMPARE_WITH_TIMEOUT(said("location"), QStringLiteral("denied 1"), testwait::kHangMs);
    QVERIFY(!m_server->requestedPaths().contains(QStringLiteral("/popup")));
    QCOMPARE(platform::Application::instance()->WindowCount(), windowsBefore);
    QCOMPARE(m_fixture->dialogs().messages, QStringList{QStringLiteral("<b>plain</b> & simple")});
}

void BrowserTest::aPageThatAlertsAgainIsNotShownAgain()
{
    // Each alert holds the page until it is answered; a page that alerts in a loop would hold the
    // program in one message box after another.
    m_server->serveHtml(QStringLiteral("/alerts"), QStringLiteral(R"(<html><body><script>
        alert('first');
        alert('second');
        fetch('/after-alerts');
    </script></body></html>)"));

    URLWindow& w = URLWindow::instance();
    w.FindText->setText(m_server->url(QStringLiteral("/alerts")));
    w.URLButton->Push();

    QTRY_VERIFY_WITH_TIMEOUT(m_server->requestedPaths().contains(QStringLiteral("/after-alerts")), testwait::kHangMs);
    QCOMPARE(m_fixture->dialogs().messages, QStringList{QStringLiteral("first")});
}

void BrowserTest::aPageAndAFrameOfAnotherSiteTakingTurnsGetOneBoxEach()
{
    // The frame comes from a second server: another port is another site.
    LocalHttpServer otherSite;
    otherSite.serveHtml(QStringLiteral("/frame"), QStringLiteral(R"(<html><body><script>
        addEventListener('message', e => {
            alert('frame ' + e.data);
            parent.postMessage('next', '*');
        });
        parent.postMessage('ready', '*');
    </script></body></html>)"));
    // Twenty rounds of the page's alert and then the frame's.
    m_server->serveHtml(QStringLiteral("/two-sites"), QStringLiteral(R"(<html><body>
        <iframe src='%1'></iframe>
        <script>
        let round = 0;
        addEventListener('message', () => {
            if (round === 20) {
                fetch('/after-alerts');
                return;
            }
            alert('page ' + round);
            frames[0].postMessage(round++, '*');
        });
    </script></body></html>)").arg(otherSite.url(QStringLiteral("/frame"))));

    URLWindow& w = URLWindow::instance();
    w.FindText->setText(m_server->url(QStringLiteral("/two-sites")));
    w.URLButton->Push();

    QTRY_VERIFY_WITH_TIMEOUT(m_server->requestedPaths().contains(QStringLiteral("/after-alerts")), testwait::kHangMs);
    QCOMPARE(m_fixture->dialogs().messages, (QStringList{QStringLiteral("page 0"), QStringLiteral("frame 0")}));
}

QTEST_MAIN(BrowserTest)
#include "tst_browser.moc"
