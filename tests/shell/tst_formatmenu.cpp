/*
 * Checks the Format menu helpers that set check marks on the shared Menu bar's "Size" and
 * "MyTextColor" arrays, and the tables those arrays are built from. init and cleanup reset the
 * Menu singleton, so marks from one test cannot leak into the next.
 */
#include "shell/FormatMenu.h"
#include "shell/Menu.h"

#include <QtTest>

// The Format menu's colour and size tables and the check marks they set on the shared bar.
class FormatMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Menu::resetForTesting(); }
    void cleanup() { Menu::resetForTesting(); }
    void sizeMarkFollowsTheCaptions_data();
    void sizeMarkFollowsTheCaptions();
    void colourMarkMovesAndSizeMarksClear();
    void tablesHaveNothingOutsideTheirItems();
};

void FormatMenuTest::sizeMarkFollowsTheCaptions_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("9") << 9 << QList<int>{0};
    QTest::newRow("36") << 36 << QList<int>{6};
    QTest::newRow("128") << 128 << QList<int>{9};
    QTest::newRow("13, no item") << 13 << QList<int>{};
    QTest::newRow("0") << 0 << QList<int>{};
}

void FormatMenuTest::sizeMarkFollowsTheCaptions()
{
    QFETCH(int, size);
    QFETCH(QList<int>, checked);
    Menu& bar = Menu::instance();
    // Marks 72 first, so every row also proves the old mark is cleared. A size with no item, such
    // as 13, leaves nothing checked.
    FormatMenu::markSize(bar, 72);

    FormatMenu::markSize(bar, size);

    QList<int> marks;
    for (int i = 0; i < FormatMenu::kSizeCount; ++i) {
        if (bar.item("Size", i).Checked)
            marks << i;
        // Each caption's number must equal the size table's entry at the same index.
        QCOMPARE(FormatMenu::sizeInCaption(bar, i), *FormatMenu::sizeAt(i));
    }
    QCOMPARE(marks, checked);
}

void FormatMenuTest::colourMarkMovesAndSizeMarksClear()
{
    Menu& bar = Menu::instance();
    // Only the last colour marked stays checked.
    FormatMenu::markColor(bar, 2);
    FormatMenu::markColor(bar, 5);

    for (int i = 0; i < FormatMenu::kColorCount; ++i)
        QCOMPARE(bar.item("MyTextColor", i).Checked, i == 5);

    FormatMenu::clearSizeMarks(bar);
    FormatMenu::markSize(bar, 10);
    FormatMenu::clearSizeMarks(bar);
    for (int i = 0; i < FormatMenu::kSizeCount; ++i)
        QVERIFY(!bar.item("Size", i).Checked);
}

void FormatMenuTest::tablesHaveNothingOutsideTheirItems()
{
    QCOMPARE(FormatMenu::colorAt(1), platform::RGB(255, 0, 0));
    // Indices outside the tables give empty results instead of a value.
    QVERIFY(!FormatMenu::colorAt(-1));
    QVERIFY(!FormatMenu::colorAt(6));
    QVERIFY(!FormatMenu::sizeAt(10));
}

QTEST_MAIN(FormatMenuTest)
#include "tst_formatmenu.moc"
