/*
 * Runs regress on fixed sample sets and compares all twelve results as the texts platform::Str
 * makes of them, so rounding and the text form of NaN and -0 are checked along with the values.
 * Variances divide by n, and Sxy is the undivided sum of products of deviations. The slope equals
 * Sxy over the undivided sum of squared x deviations, and r equals Sxy over the square root of
 * both undivided sums of squares. No application object is made, since regress and Str are called
 * directly.
 */
#include "platform/Text.h"
#include "statistics/Regression.h"

#include <QtTest>

#include <vector>

// The statistics and the least-squares line of a set of samples, as the texts the window shows.
class RegressionTest : public QObject {
    Q_OBJECT
private slots:
    void resultsAsShown_data();
    void resultsAsShown();
    void onlyTheFirstNSamplesCount();
};

namespace {

// The twelve results in the order of the window's fields: the x row, the y row, then Sxy, slope,
// intercept and correlation.
QStringList shown(const Regression& r)
{
    using platform::Str;
    return {Str(r.sumX),      Str(r.meanX),      Str(r.varianceX), Str(r.deviationX),
            Str(r.sumY),      Str(r.meanY),      Str(r.varianceY), Str(r.deviationY),
            Str(r.sxy),       Str(r.slope),      Str(r.intercept), Str(r.correlation)};
}

using Samples = std::vector<double>;

}  // namespace

void RegressionTest::resultsAsShown_data()
{
    QTest::addColumn<Samples>("x");
    QTest::addColumn<Samples>("y");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("expected");

    // Worked: means 3 and 4; squared x deviations 4, 1, 0, 1, 4 sum to 10, so variance 2; Sxy =
    // (-2)(-2) + 0 + 0 + 0 + 2·1 = 6; slope 6/10 = 0.6; intercept 4 - 0.6·3 = 2.2; r = 6/√(10·6).
    QTest::newRow("five samples") << Samples{1, 2, 3, 4, 5} << Samples{2, 4, 5, 4, 5} << 5
                                  << QStringList{"15", "3", "2", "1.4142135623730951", "20", "4", "1.2",
                                                 "1.0954451150103321", "6", "0.6", "2.2", "0.7745966692414834"};
    // Divided by n, not n - 1: 2/3 and 8/3.
    QTest::newRow("population variance") << Samples{1, 2, 3} << Samples{2, 4, 6} << 3
                                         << QStringList{"6", "2", "0.6666666666666666", "0.816496580927726", "12", "4",
                                                        "2.6666666666666665", "1.632993161855452", "4", "2", "0", "1"};
    // An exact line, yet r comes out a hair below 1 in this order of operations.
    QTest::newRow("exact line") << Samples{0, 1, 2, 3, 4} << Samples{1, 3, 5, 7, 9} << 5
                                << QStringList{"10", "2", "2", "1.4142135623730951", "25", "5", "8",
                                               "2.8284271247461903", "20", "2", "1", "0.9999999999999998"};
    // With one sample every deviation is 0, so the slope is 0/0 and shows as NaN, and the
    // intercept and r follow it.
    QTest::newRow("one sample") << Samples{7.5} << Samples{3} << 1
                                << QStringList{"7.5", "7.5", "0", "0", "3", "3", "0", "0", "0", "NaN", "NaN", "NaN"};
    // With no samples the sums stay 0 and each mean is 0/0.
    QTest::newRow("no samples") << Samples{} << Samples{} << 0
                                << QStringList{"0", "NaN", "NaN", "NaN", "0", "NaN", "NaN", "NaN", "0", "NaN", "NaN", "NaN"};
    // Means and variances are -0, shown as "0".
    QTest::newRow("negative count") << Samples{} << Samples{} << -3
                                    << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "NaN", "NaN", "NaN"};
    // Zero y spread gives slope 0 and the mean 5 as intercept, but r divides by a zero deviation.
    QTest::newRow("constant y") << Samples{1, 2, 3, 4} << Samples{5, 5, 5, 5} << 4
                                << QStringList{"10", "2.5", "1.25", "1.118033988749895", "20", "5", "0", "0", "0", "0",
                                               "5", "NaN"};
    // Small y values show where the text switches to exponent form, as with 7e-7, while 0.0000015
    // stays decimal.
    QTest::newRow("small values") << Samples{0.1, 0.2, 0.3} << Samples{1e-7, 2e-7, 4e-7} << 3
                                  << QStringList{"0.6000000000000001", "0.20000000000000004", "0.006666666666666665",
                                                 "0.0816496580927726", "7e-7", "2.3333333333333333e-7",
                                                 "1.5555555555555555e-14", "1.2472191289246472e-7", "3e-8",
                                                 "0.0000015", "-6.666666666666676e-8", "0.9819805060619656"};

    Samples x25;
    Samples y25;
    // Each y is 2(i + 1) - 2 plus 7i mod 5, which cycles 0, 2, 4, 1, 3 and adds 10 per five
    // samples; over 25 samples that 50 cancels the 50 subtracted, so sumY is 650, twice sumX.
    for (int i = 0; i < 25; ++i) {
        x25.push_back(i + 1);
        y25.push_back(2 * (i + 1) + (i * 7) % 5 - 2);
    }
    QTest::newRow("25 samples") << x25 << y25 << 25
                                << QStringList{"325", "13", "52", "7.211102550927978", "650", "26", "214",
                                               "14.628738838327793", "2625", "2.019230769230769", "-0.25",
                                               "0.995361275625638"};
}

void RegressionTest::resultsAsShown()
{
    QFETCH(Samples, x);
    QFETCH(Samples, y);
    QFETCH(int, n);
    QFETCH(QStringList, expected);
    QCOMPARE(shown(regress(x, y, n)), expected);
}

void RegressionTest::onlyTheFirstNSamplesCount()
{
    // Entries past the third, the far-off 100 and -50 among them, must not move any result.
    const Samples x{1, 2, 3, 100, -50, 7};
    const Samples y{2, 4, 6, 9, 9, 9};
    QCOMPARE(shown(regress(x, y, 3)), shown(regress(Samples{1, 2, 3}, Samples{2, 4, 6}, 3)));
}

QTEST_APPLESS_MAIN(RegressionTest)
#include "tst_regression.moc"
