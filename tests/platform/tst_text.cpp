/*
 * Table-driven QtTest checks of the platform number and text helpers: number-to-text and back,
 * saturating integer conversion, colour packing, character and UTF-8 byte lengths, byte-based
 * search, byte/UTF-16 offset mapping and case changes. Each `_data` slot fills a table of rows,
 * and the slot of the same name fetches one row at a time and compares the helper's result with
 * it. The slots share no state, so their order does not matter.
 */
#include "platform/Color.h"
#include "platform/Text.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace platform;

// The number and text rules every window shares: one table per helper.
class TextTest : public QObject {
    Q_OBJECT
private slots:
    void strOfDouble_data();
    void strOfDouble();
    void strOfInt32();
    void val_data();
    void val();
    void strReadsBackThroughVal();
    void toInt32_data();
    void toInt32();
    void rgbClampsEachComponent_data();
    void rgbClampsEachComponent();
    void lengths_data();
    void lengths();
    void inStrB_data();
    void inStrB();
    void offsetConversions_data();
    void offsetConversions();
    void caseConversions();
};

void TextTest::strOfDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 15.0 << "15";
    QTest::newRow("negative integer") << -549.0 << "-549";
    QTest::newRow("zero") << 0.0 << "0";
    // Negative zero prints without its sign, so it is written the same way as plain zero.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction") << 0.5 << "0.5";
    // The sum is not exactly 0.3, so Str must print the shortest digits that read back as this
    // very double rather than rounding to fewer digits.
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
    // These four rows fix the switch points: positional notation from 1e-6 up to 1e20, and
    // exponential notation below and above them with an explicit sign on the exponent.
    QTest::newRow("small stays positional") << 0.000001 << "0.000001";
    QTest::newRow("smaller goes exponential") << 1e-7 << "1e-7";
    QTest::newRow("large stays positional") << 1e20 << "100000000000000000000";
    QTest::newRow("larger goes exponential") << 1e21 << "1e+21";
    QTest::newRow("exponential with digits") << -1.5e300 << "-1.5e+300";
    QTest::newRow("NaN") << std::nan("") << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
}

void TextTest::strOfDouble()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Str(value), text);
}

void TextTest::strOfInt32()
{
    // The settings file holds these forms byte for byte.
    QCOMPARE(Str(549), QStringLiteral("549"));
    QCOMPARE(Str(-20), QStringLiteral("-20"));
    // The smallest int32 has no positive counterpart, so this row catches any negation of the
    // value before formatting.
    QCOMPARE(Str(std::numeric_limits<std::int32_t>::min()), QStringLiteral("-2147483648"));
}

void TextTest::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << "549" << 549.0;
    QTest::newRow("negative") << "-20" << -20.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    // Val skips leading blanks and reads the longest numeric prefix, ignoring what follows, so
    // "12abc" and "146\r" both give their number.
    QTest::newRow("leading blanks") << " \t 12" << 12.0;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("carriage return") << "146\r" << 146.0;
    QTest::newRow("fraction") << "2.75" << 2.75;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("negative point first") << "-.5" << -0.5;
    QTest::newRow("point last") << "3." << 3.0;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // An exponent marker with no digits after it is not consumed: "4e" reads as 4, and in "1.2.3"
    // the second point ends the number at 1.2.
    QTest::newRow("exponent without digits") << "4e" << 4.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    // Text with no leading number yields 0 rather than an error, and this includes a lone sign or
    // point.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    // Only ASCII digits count, so full-width digits give 0.
    QTest::newRow("full-width digits are not digits") << "１２" << 0.0;
    // Out-of-range exponents saturate to infinity or collapse to zero instead of failing.
    QTest::newRow("overflow") << "1e400" << std::numeric_limits<double>::infinity();
    QTest::newRow("underflow") << "1e-400" << 0.0;
}

void TextTest::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Val(text), value);
}

void TextTest::strReadsBackThroughVal()
{
    // The values include an exponential form (1e-7) and a subnormal (2.5e-310), so Str must keep
    // every bit for Val to restore.
    for (double v : {0.1, -123.456, 1e-7, 6.02214076e23, 1.0 / 3.0, 2.5e-310})
        QCOMPARE(Val(Str(v)), v);
}

void TextTest::toInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("whole") << 545.0 << 545;
    // Fractions truncate toward zero in both directions: 2.9 gives 2 and -2.9 gives -2.
    QTest::newRow("truncates down") << 2.9 << 2;
    QTest::newRow("truncates toward zero") << -2.9 << -2;
    QTest::newRow("largest") << 2147483647.0 << std::numeric_limits<int>::max();
    // Values beyond int range clamp to the nearest limit, infinities included, and NaN maps to 0.
    QTest::newRow("saturates high") << 1e20 << std::numeric_limits<int>::max();
    QTest::newRow("saturates low") << -1e20 << std::numeric_limits<int>::min();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<int>::max();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << std::numeric_limits<int>::min();
    QTest::newRow("NaN") << std::nan("") << 0;
}

void TextTest::toInt32()
{
    QFETCH(double, value);
    QFETCH(int, result);
    QCOMPARE(platform::toInt32(value), result);
}

void TextTest::rgbClampsEachComponent_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("in range") << 255 << 128 << 64 << 0xff8040u;
    // Each component is clamped to 0..255 separately before packing as 0xRRGGBB: 256 and 1000
    // become ff, and -5 becomes 00.
    QTest::newRow("256 is full") << 256 << 0 << 0 << 0xff0000u;
    QTest::newRow("far above") << 0 << 1000 << 0 << 0x00ff00u;
    QTest::newRow("negative is none") << -5 << 0 << 300 << 0x0000ffu;
}

void TextTest::rgbClampsEachComponent()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(uint, rgb);
    QCOMPARE(RGB(r, g, b).rgb, rgb);
}

void TextTest::lengths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("ASCII") << "Hello!" << 6 << 6;
    // Len counts characters and LenB counts UTF-8 bytes: "é" is 2 bytes and each Japanese
    // character is 3.
    QTest::newRow("Latin-1") << "café" << 4 << 5;
    QTest::newRow("Japanese") << "保存しない" << 5 << 15;
    // U+1F63A is one character but a UTF-16 surrogate pair and 4 UTF-8 bytes, so Len is not the
    // QString size here.
    QTest::newRow("outside the BMP") << QString::fromUtf8("a\xF0\x9F\x98\xBA") << 2 << 5;
    QTest::newRow("line break") << "a\nb" << 3 << 3;
    // An unpaired surrogate counts as one character and one byte, because it is written as "?".
    QTest::newRow("a lone surrogate, written as \"?\"") << QString(QChar(0xd83d)) + QStringLiteral("a") << 2 << 2;
}

void TextTest::lengths()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    QFETCH(int, bytes);
    QCOMPARE(Len(text), characters);
    QCOMPARE(LenB(text), bytes);
}

void TextTest::inStrB_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("position");
    QTest::newRow("first byte") << 1 << "abcabc" << "a" << 1;
    QTest::newRow("later") << 1 << "abcabc" << "ca" << 3;
    QTest::newRow("from a start") << 2 << "abcabc" << "a" << 4;
    // Start and result are 1-based byte positions; a start below 1 acts as 1, and a miss, an empty
    // find or a start past the end gives 0.
    QTest::newRow("start below one") << -3 << "abc" << "b" << 2;
    QTest::newRow("start past the end") << 9 << "abc" << "a" << 0;
    QTest::newRow("none") << 1 << "abc" << "d" << 0;
    QTest::newRow("empty find") << 1 << "abc" << "" << 0;
    QTest::newRow("empty text") << 1 << "" << "a" << 0;
    // Each kanji takes 3 bytes, so in "保存abc" 'a' is at byte 7 and 'b' at byte 8.
    QTest::newRow("after Japanese, in bytes") << 1 << "保存abc" << "b" << 8;
    QTest::newRow("Japanese find") << 1 << "猫と猫" << "猫" << 1;
    // Starting at byte 2 skips the first 猫 (bytes 1-3) and then と (4-6), so the next match begins
    // at byte 7.
    QTest::newRow("Japanese from its second byte") << 2 << "猫と猫" << "猫" << 7;
    QTest::newRow("case matters") << 1 << "ABC" << "b" << 0;
}

void TextTest::inStrB()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, position);
    QCOMPARE(InStrB(start, text, find), position);
    // The two-argument form is checked only on rows starting at 1, where it must agree with the
    // explicit start.
    if (start == 1)
        QCOMPARE(InStrB(text, find), position);
}

void TextTest::offsetConversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byteOffset");
    QTest::addColumn<int>("utf16Offset");
    QTest::addColumn<int>("backToBytes");
    // The literal is split so that "b" is not read as a further hex digit of the last escape.
    const QString mixed = QString::fromUtf8("a保\xF0\x9F\x98\xBA" "b");  // bytes 1 + 3 + 4 + 1, units 1 + 1 + 2 + 1
    QTest::newRow("start") << mixed << 0 << 0 << 0;
    QTest::newRow("after ASCII") << mixed << 1 << 1 << 1;
    QTest::newRow("after Japanese") << mixed << 4 << 2 << 4;
    // A byte offset inside a multibyte character maps back to that character's start, so byte 2
    // becomes unit 1 and converts back to byte 1.
    QTest::newRow("inside Japanese counts as its start") << mixed << 2 << 1 << 1;
    QTest::newRow("after the surrogate pair") << mixed << 8 << 4 << 8;
    QTest::newRow("inside the pair counts as its start") << mixed << 6 << 2 << 4;
    QTest::newRow("end") << mixed << 9 << 5 << 9;
    // Offsets past the end clamp to the end (9 bytes, 5 units), and negative offsets clamp to 0.
    QTest::newRow("past the end") << mixed << 50 << 5 << 9;
    QTest::newRow("negative") << mixed << -1 << 0 << 0;
}

void TextTest::offsetConversions()
{
    QFETCH(QString, text);
    QFETCH(int, byteOffset);
    QFETCH(int, utf16Offset);
    QFETCH(int, backToBytes);
    QCOMPARE(utf16OffsetFromByteOffset(text, byteOffset), utf16Offset);
    QCOMPARE(byteOffsetFromUtf16Offset(text, utf16Offset), backToBytes);
}

void TextTest::caseConversions()
{
    // Case mapping goes beyond ASCII: accented letters and full-width Latin letters change case
    // too.
    QCOMPARE(Uppercase(QStringLiteral("Hello, ünïcode ｌｕｍｏ")), QStringLiteral("HELLO, ÜNÏCODE ＬＵＭＯ"));
    QCOMPARE(Lowercase(QStringLiteral("CAPITAL ÄÖ")), QStringLiteral("capital äö"));
    // Kana and kanji have no case, so they pass through unchanged.
    QCOMPARE(Uppercase(QStringLiteral("かな漢字")), QStringLiteral("かな漢字"));
}

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
