/*
 * Checks the about window on a fresh AppFixture per test: its fixed size, the texts of its three
 * static labels, which of them show, and that Return closes it. A new fixture means
 * frmApple::instance() opens a new window each time.
 */
#include "platform/Fonts.h"
#include "shell/frmApple.h"
#include "tests/support/AppFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

// The about box.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheNameAndKeepsTheVersionHidden();
    void returnPressesCloseAndClosesIt();
};

void AboutBoxTest::showsTheNameAndKeepsTheVersionHidden()
{
    AppFixture fixture;
    frmApple& about = frmApple::instance();

    QVERIFY(about.isVisible());
    QCOMPARE(about.Width(), 293);
    QCOMPARE(about.Height(), 187);
    // The stored text keeps a trailing "\r", while the widget shows the name without it.
    QCOMPARE(about.StaticText1->Text(), QStringLiteral("Lumopad\r"));
    // The trailing line end of the one-line name shows nothing.
    QCOMPARE(about.StaticText1->widget()->property("text").toString(), QStringLiteral("Lumopad"));
    QCOMPARE(about.StaticText2->Text(), QStringLiteral("version 0.77"));
    // Hidden both in the control's own state and on its widget.
    QVERIFY(!about.StaticText2->Visible());
    QVERIFY(!about.StaticText2->widget()->isVisible());
    QVERIFY(about.StaticText3->widget()->isVisible());

    // The free line fits its label, wrapped, at its font.
    const QFont font = platform::makeFont(QStringLiteral("Sand"), 9, true);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, about.StaticText3->Width(), 1000),
                                                          Qt::TextWordWrap | Qt::AlignHCenter,
                                                          about.StaticText3->Text());
    QVERIFY2(needed.height() <= about.StaticText3->Height(), qPrintable(QString::number(needed.height())));
}

void AboutBoxTest::returnPressesCloseAndClosesIt()
{
    AppFixture fixture;
    frmApple& about = frmApple::instance();
    QWidget* focus = QApplication::focusWidget();
    // Return goes to the focused widget, or to the window if none has focus. It must close the
    // window and unregister it.
    QTest::keyClick(focus ? focus : about.widget(), Qt::Key_Return);
    QVERIFY(about.isClosed());
    QVERIFY(!frmApple::existing());
}

QTEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
