#include "platform/System.h"

#include <QtTest>

#include <cstdint>
#include <limits>

// The program's one random source: below 1.0 whatever bits the generator gives, and repeatable once
// a test seeds it.
class RandomTest : public QObject {
    Q_OBJECT
private slots:
    void staysBelowOne();
    void seedingRepeatsTheSequence();
};

void RandomTest::staysBelowOne()
{
    QCOMPARE(platform::unitFromBits(0), 0.0);
    QCOMPARE(platform::unitFromBits(std::numeric_limits<std::uint64_t>::max()), 1.0 - 0x1.0p-53);
    // The bits a rounding conversion would carry up to 1.0.
    QVERIFY(platform::unitFromBits(std::numeric_limits<std::uint64_t>::max() - 1000) < 1.0);
    QCOMPARE(platform::unitFromBits(std::uint64_t(1) << 63), 0.5);
}

void RandomTest::seedingRepeatsTheSequence()
{
    platform::setRandomSeedForTesting(42);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(platform::Rnd());
    platform::setRandomSeedForTesting(42);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(platform::Rnd(), first[i]);
    platform::setRandomSeedForTesting(43);
    QVERIFY(platform::Rnd() != first[0]);
}

QTEST_MAIN(RandomTest)
#include "tst_random.moc"
