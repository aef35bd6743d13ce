#include "editor/EncodingDetector.h"
#include "editor/TextCodecs.h"
#include "tests/support/TestFiles.h"

#include <QStringDecoder>
#include <QtTest>

using Encoding = DocumentFormat::Encoding;

Q_DECLARE_METATYPE(Encoding)

namespace {

// Qt's names, for its own decoder.
const char* qtName(Encoding encoding)
{
    if (const char* japanese = textcodecs::japaneseName(encoding))
        return japanese;
    return encoding == Encoding::Windows1252 ? "windows-1252" : "UTF-8";
}

// About two megabytes of a log's ASCII lines.
QString asciiLog()
{
    QString lines;
    for (int i = 0; i < 40000; ++i)
        lines += QStringLiteral("2026-12-14 10:00:%1 INFO request %2 served in 12 ms\n").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
    return lines;
}

const QString kTimeout = QStringLiteral("2026-12-14 10:01:00 ERROR 接続がタイムアウトしました。再試行します。");

}  // namespace

// Which encoding a document's bytes are judged to be in, from the bytes alone.
class EncodingDetectorTest : public QObject {
    Q_OBJECT
private slots:
    void likeliestEncoding_data();
    void likeliestEncoding();
    void eachEncodingIsOfferedOnceAndWindows1252Last_data();
    void eachEncodingIsOfferedOnceAndWindows1252Last();
};

void EncodingDetectorTest::likeliestEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");

    // The lines that tell the encoding come after megabytes that tell nothing.
    const QString log = asciiLog();
    QTest::newRow("shift_jis: japanese after 2 MB of ascii")
        << encoded("Shift_JIS", log + kTimeout + "\n") << Encoding::ShiftJis;
    QTest::newRow("euc-jp: japanese after 2 MB of ascii") << encoded("EUC-JP", log + kTimeout + "\n") << Encoding::EucJp;
    QTest::newRow("iso-2022-jp: japanese after 2 MB of ascii")
        << encoded("ISO-2022-JP", log + kTimeout + "\n") << Encoding::Iso2022Jp;
    QTest::newRow("shift_jis: a japanese line every 40 lines for 4 MB")
        << encoded("Shift_JIS", (QString(log).left(2000) + kTimeout + "\n").repeated(2000)) << Encoding::ShiftJis;
    QTest::newRow("windows-1252: french after 2 MB of ascii")
        << encoded("windows-1252", log + QStringLiteral("Don’t worry, it’s fine.\n")) << Encoding::Windows1252;
    QTest::newRow("escapes of a terminal after 2 MB of ascii")
        << (log + QStringLiteral("\x1b[31mERROR\x1b[0m\n")).toUtf8() << Encoding::Utf8;

    // Short texts whose bytes decode cleanly both as Windows-1252 and as EUC-JP or Shift_JIS: the
    // Japanese lines with Latin words in them read as Japanese, and the Western names, words and
    // lines (whose accented letters land in kanji of the second level, the extension rows, the rows
    // for the user's own characters or half-width katakana) as Windows-1252.
    const struct {
        const char* encoding;
        const char* text;
    } japanese[] = {
        {"Shift_JIS", "Windows版とMac版"}, {"Shift_JIS", "Linux用とWindows用"}, {"Shift_JIS", "iPhone版"},
        {"EUC-JP", "iPhone版"},            {"Shift_JIS", "A型"},                {"EUC-JP", "A型"},
        {"Shift_JIS", "UNIX系"},           {"EUC-JP", "UNIX系"},                {"Shift_JIS", "CPU使用率"},
        {"EUC-JP", "Windows版とMac版"},    {"Shift_JIS", "「Windows」"},         {"Shift_JIS", "USB接続"},
        {"Shift_JIS", "第2版"},            {"Shift_JIS", "ﾃｽﾄ ﾃﾞｰﾀ"},            {"Shift_JIS", "Excel形式\nPDF形式"},
        {"Shift_JIS", "HTTP通信"},         {"EUC-JP", "日本語Windows"},
        // A kanji of the IBM extensions, which kana outweigh.
        {"Shift_JIS", "髙橋です"},
    };
    for (const auto& row : japanese) {
        const Encoding expected = QByteArray(row.encoding) == "EUC-JP" ? Encoding::EucJp : Encoding::ShiftJis;
        QTest::addRow("%s: %s", row.encoding, row.text) << encoded(row.encoding, QString::fromUtf8(row.text))
                                                        << expected;
    }
    const char* const western[] = {
        // Spanish
        "María García\nLucía Martín\nSofía Díaz", "Señora García", "Policía", "Niño", "Mañana", "Peña",
        "Andrés", "Íñigo", "Ángel", "Óscar", "Úrsula",
        // Portuguese
        "João", "São Paulo", "coração", "Ação", "INFORMAÇÃO", "AÇÃO",
        // French
        "préférée", "crème brûlée", "L’élève préférée", "garçon", "façade", "François", "Hélène",
        "Élodie Léa", "crêpe", "créé", "agréé", "Émile",
        // German and Scandinavian
        "Tschüß", "Grüß Gott", "Björn", "Köln", "schön", "Straße", "Göteborg", "Ålesund",
        // English with curly quotes and dashes
        "Don’t worry, it’s fine.", "naïve café — “quoted” €5", "Don’t", "this—perhaps",
    };
    for (const char* text : western)
        QTest::addRow("windows-1252: %s", text) << encoded("windows-1252", QString::fromUtf8(text)) << Encoding::Windows1252;
}

void EncodingDetectorTest::likeliestEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);

    const EncodingReading reading = EncodingDetector::likeliest(bytes);
    QCOMPARE(reading.encoding, encoding);
    QVERIFY(!reading.byteOrderMark);
    QCOMPARE(reading.body.size(), bytes.size());
    QStringDecoder decoder(qtName(encoding));
    const QString text = decoder.decode(bytes);
    QCOMPARE(reading.text.size(), text.size());
    QVERIFY(reading.text == text);  // not QCOMPARE: it would print megabytes
}

void EncodingDetectorTest::eachEncodingIsOfferedOnceAndWindows1252Last_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Encoding>>("offered");  // in order, when none is taken

    using E = Encoding;
    // Named by the detector and read as Japanese as well, but offered once.
    QTest::newRow("shift_jis") << encoded("Shift_JIS", kTimeout) << QList<E>{E::ShiftJis, E::Windows1252};
    // Its two bytes are half-width kana in Shift_JIS.
    QTest::newRow("euc-jp") << encoded("EUC-JP", QStringLiteral("iPhone版"))
                            << QList<E>{E::EucJp, E::ShiftJis, E::Windows1252};
    QTest::newRow("iso-2022-jp, valid utf-8 too") << encoded("ISO-2022-JP", kTimeout)
                                                  << QList<E>{E::Iso2022Jp, E::Utf8, E::Windows1252};
    QTest::newRow("utf-16") << QByteArray("\xFE\xFF\0a", 4) << QList<E>{E::Utf16BE, E::Windows1252};
}

void EncodingDetectorTest::eachEncodingIsOfferedOnceAndWindows1252Last()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Encoding>, offered);

    QList<Encoding> seen;
    EncodingDetector::offer(bytes, [&seen](EncodingReading&& reading) {
        seen << reading.encoding;
        return false;
    });
    QCOMPARE(seen, offered);
}

QTEST_GUILESS_MAIN(EncodingDetectorTest)
#include "tst_encodingdetector.moc"
