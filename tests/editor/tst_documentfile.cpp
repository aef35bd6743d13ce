#include "editor/DocumentFile.h"
#include "editor/KeptLines.h"
#include "measuring/ThreadCpuTime.h"
#include "platform/Stopping.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <vector>

using Encoding = DocumentFormat::Encoding;

namespace {

// Texts written for these tests: a few words, and paragraphs.
const QString kJapaneseShort[] = {
    QStringLiteral("日本語"), QStringLiteral("メモ帳"), QStringLiteral("テスト\n今日"), QStringLiteral("Tシャツ"),
};
const QString kJapaneseLong[] = {
    QStringLiteral("今朝は六時に起きて、駅まで歩いた。空はよく晴れていたが、風はまだ少し冷たかった。\r\n"
                   "電車の中で新聞を読み、会社に着いてから届いていた手紙に返事を書いた。"
                   "午後は会議が二つあり、夕方には資料をまとめて課長に送った。"),
    QStringLiteral("新しいPCにLinuxを入れて、メールとWebブラウザの設定を済ませた。"
                   "古いファイルはUSBメモリに移し、要らないものは消した。\n"
                   "明日はプリンタをつなぐ予定だ。"),
};
const QString kWesternShort[] = {
    QStringLiteral("Don’t worry, it’s fine."), QStringLiteral("L’élève préférée"), QStringLiteral("Œuvre"),
    QStringLiteral("« Bonjour »"), QStringLiteral("Ça va ? Très bien."), QStringLiteral("20 °C"),
};
const QString kWesternLong[] = {
    QStringLiteral("Le marché du samedi matin — celui qu’on attend toute la semaine — ouvre à huit heures.\r\n"
                   "On y trouve des légumes, du fromage affiné et des « pâtisseries » qu’il vaut mieux "
                   "goûter tout de suite… L’été, il y a aussi des fraises à 4 € la barquette."),
    QStringLiteral("“It’s been a long day,” she said — and it had. The café on the corner had closed at "
                   "six, the last train left at 11:40, and nobody’d thought to bring an umbrella."),
    QStringLiteral("Grüße aus München: Die Straßenbahn fährt heute später – bitte um Geduld. Schöne Woche!"),
};

// The most CPU time a reading may spend without a look for a stop: between two looks, from its
// start to the first, or from the last to its return. Far above what its longest step takes beside
// a busy machine's other work, and below what a step of it that told nobody of its work takes over
// these documents.
constexpr double kLongestWithoutALookMs = 40;
// Not told under the sanitizers: their allocator takes longer to let go of a block of these
// documents' size than a step that tells nobody of its work takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWorkBetweenLooksIsTold = false;
#else
constexpr bool kWorkBetweenLooksIsTold = true;
#endif

// A reading of the file, with the most CPU time it spent without a look for a stop.
struct TimedReading {
    DocumentFile::ReadResult result;
    double longestMs = 0;
    std::size_t looks = 0;
};

// The CPU times of a reading's stretches without a look: from its start to the first look, between
// two looks, and from the last to its return.
std::vector<double> stretchesOf(const QString& path, DocumentFile::ReadResult* result = nullptr)
{
    std::vector<double> times;
    times.reserve(1 << 16);
    times.push_back(threadCpuMilliseconds());
    DocumentFile::ReadResult read =
        DocumentFile::read(path, platform::StopCheck([&times] { times.push_back(threadCpuMilliseconds()); }));
    times.push_back(threadCpuMilliseconds());
    if (result)
        *result = std::move(read);
    std::vector<double> stretches(times.size() - 1);
    for (std::size_t i = 0; i < stretches.size(); ++i)
        stretches[i] = times[i + 1] - times[i];
    return stretches;
}

// The file read three times, each stretch taken at its shortest. A step that tells nobody of its
// work is long in every reading; a machine busy with other work (or a virtual machine's host) now
// and then lengthens one stretch or another, rarely the same one each time. Readings that looked
// a different number of times are compared by their longest stretches instead.
TimedReading readTimingLooks(const QString& path)
{
    TimedReading out;
    std::vector<double> shortest = stretchesOf(path, &out.result);
    double shortestLongest = *std::max_element(shortest.begin(), shortest.end());
    bool aligned = true;
    for (int again = 0; again < 2; ++again) {
        const std::vector<double> stretches = stretchesOf(path);
        shortestLongest = std::min(shortestLongest, *std::max_element(stretches.begin(), stretches.end()));
        aligned = aligned && stretches.size() == shortest.size();
        for (std::size_t i = 0; aligned && i < stretches.size(); ++i)
            shortest[i] = std::min(shortest[i], stretches[i]);
    }
    out.longestMs = aligned ? *std::max_element(shortest.begin(), shortest.end()) : shortestLongest;
    out.looks = shortest.size() - 1;
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(Encoding)

// Reading and writing documents: which encoding a file is read in, that writing gives its bytes
// back, and that a failed write leaves the old file whole.
class DocumentFileTest : public QObject {
    Q_OBJECT
private slots:
    void decodeChoosesEncodingAndWritesTheBytesBack_data();
    void decodeChoosesEncodingAndWritesTheBytesBack();
    void samplesReadInTheirEncodingAndWriteBack_data();
    void samplesReadInTheirEncodingAndWriteBack();
    void editedJapaneseKeepsTheBytesOfUntouchedLines_data();
    void editedJapaneseKeepsTheBytesOfUntouchedLines();
    void editedLineKeepsTheBytesOfItsUntouchedCharacters_data();
    void editedLineKeepsTheBytesOfItsUntouchedCharacters();
    void eachLineKeepsItsOwnBreak_data();
    void eachLineKeepsItsOwnBreak();
    void textTheEncodingCannotHoldIsSavedAsUtf8_data();
    void textTheEncodingCannotHoldIsSavedAsUtf8();
    void writeReplacesTheFileWithExactlyTheBytes();
    void failedWriteReportsAndKeepsTheOldFile_data();
    void failedWriteReportsAndKeepsTheOldFile();
    void readRefusesWhatIsNotADocument_data();
    void readRefusesWhatIsNotADocument();
    void tooLargeSaysTheSize_data();
    void tooLargeSaysTheSize();
    void readTakesTheWholeFileWhateverSizeItClaims();
    void aCharacterAcrossAPieceReadsWhole_data();
    void aCharacterAcrossAPieceReadsWhole();
    void aReadingLooksForAStopOften_data();
    void aReadingLooksForAStopOften();
    void aReadingStopsAtTheLookThatSeesTheStop();
};

void DocumentFileTest::decodeChoosesEncodingAndWritesTheBytesBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << Encoding::Utf8 << false << QByteArray("\n") << QString();
    QTest::newRow("ascii") << QByteArray("one\ntwo\n") << Encoding::Utf8 << false << QByteArray("\n") << "one\ntwo\n";
    QTest::newRow("utf-8 japanese") << QByteArray("日本語\nかな") << Encoding::Utf8 << false << QByteArray("\n")
                                    << "日本語\nかな";
    QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "café") << Encoding::Utf8 << true
                                                << QByteArray("\n") << "café";
    // The second mark is text: a zero-width no-break space.
    QTest::newRow("utf-8 with two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "ab") << Encoding::Utf8 << true << QByteArray("\n")
        << QString(QChar(0xfeff)) + QStringLiteral("ab");
    QTest::newRow("utf-16 with two byte-order marks")
        << QByteArray("\xFF\xFE\xFF\xFE" "a\0", 6) << Encoding::Utf16LE << true << QByteArray("\n")
        << QString(QChar(0xfeff)) + QStringLiteral("a");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << false << QByteArray("\r\n") << "a\nb\n";
    QTest::newRow("cr") << QByteArray("a\rb") << Encoding::Utf8 << false << QByteArray("\r") << "a\nb";
    // 日本語テキスト\r\n① in Shift_JIS.
    QTest::newRow("shift_jis") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67\r\n\x87\x40")
                               << Encoding::ShiftJis << false << QByteArray("\r\n") << "日本語テキスト\n①";
    // 0xED40 and 0xFA5C are two byte forms of one character; the encoder writes only the second.
    QTest::newRow("shift_jis with a second byte form") << QByteArray("\xED\x40\n\xFA\x5C\n\x82\xA0")
                                                       << Encoding::ShiftJis << false << QByteArray("\n")
                                                       << QString::fromUtf8("纊\n纊\nあ");
    // A single character; in EUC-JP (C7 AD) it would be valid UTF-8 as well.
    QTest::newRow("shift_jis: one kanji") << QByteArray("\x94\x4C") << Encoding::ShiftJis << false
                                          << QByteArray("\n") << "猫";
    // ESC $ @ and ESC ( J are older ways in and out of the Japanese set than the encoder's.
    QTest::newRow("iso-2022-jp with older escapes") << QByteArray("\x1b$@F|K\\\x1b(J\r\n\x1b$BF|\x1b(B")
                                                    << Encoding::Iso2022Jp << false << QByteArray("\r\n")
                                                    << "日本\n日";
    QTest::newRow("iso-2022-jp left in the Japanese set at the end")
        << QByteArray("a\n\x1b$BF|K\\") << Encoding::Iso2022Jp << false << QByteArray("\n") << "a\n日本";
    QTest::newRow("escapes that are not iso-2022-jp") << QByteArray("\x1b[31mred\x1b[0m") << Encoding::Utf8
                                                      << false << QByteArray("\n") << "\x1b[31mred\x1b[0m";
    QTest::newRow("utf-16 with an odd byte") << QByteArray("\xFF\xFE" "a\0b", 5) << Encoding::Windows1252 << false
                                             << QByteArray("\n") << QString::fromLatin1("\xFF\xFE" "a\0b", 5);
    QTest::newRow("latin-1") << QByteArray("caf\xE9 au lait\xFF") << Encoding::Windows1252 << false
                             << QByteArray("\n") << QString::fromUtf8("café au laitÿ");
    QTest::newRow("a lone lead byte at the end") << QByteArray("ab\xE3") << Encoding::Windows1252 << false
                                                 << QByteArray("\n") << QString::fromLatin1("ab\xE3");
    // Windows-1252's five undefined bytes read as the Latin-1 control characters.
    QTest::newRow("windows-1252 undefined bytes") << QByteArray("\x80\x81\x8D\x8F\x90\x9D\x9F") << Encoding::Windows1252
                                                  << false << QByteArray("\n")
                                                  << QString::fromUtf16(u"€\u0081\u008D\u008F\u0090\u009DŸ");
    for (const QString& latin : {QStringLiteral("résumés"), QStringLiteral("SCHÖN"),
                                QStringLiteral("Grüße aus München, schöne Straße.")}) {
        QTest::addRow("latin-1: %s", qPrintable(latin))
            << latin.toLatin1() << Encoding::Windows1252 << false << QByteArray("\n") << latin;
    }
    QTest::newRow("windows-1252 french") << QByteArray("Les r\xE9sum\xE9s de l\x92\xE9t\xE9 sont pr\xEAts.\r\n")
                                         << Encoding::Windows1252 << false << QByteArray("\r\n")
                                         << QStringLiteral("Les résumés de l’été sont prêts.\n");
    // Beyond the first megabyte, which decides whether the whole is decoded at all.
    const QString page = QStringLiteral("吾輩は猫である。名前はまだ無い。\r\n").repeated(40000);
    const QString pageShown = QString(page).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTest::newRow("euc-jp, 2 MB") << encoded("EUC-JP", page) << Encoding::EucJp << false << QByteArray("\r\n")
                                  << pageShown;
    QTest::newRow("shift_jis, 2 MB") << encoded("Shift_JIS", page) << Encoding::ShiftJis << false
                                     << QByteArray("\r\n") << pageShown;
    const QByteArray brokenLate = encoded("Shift_JIS", page) + "\x85\x40";
    QStringDecoder windows1252("windows-1252");  // ICU's, which reads the five undefined bytes as Latin-1
    QString brokenLateText = windows1252.decode(brokenLate);
    QTest::newRow("shift_jis for 2 MB, then a byte it does not hold")
        << brokenLate << Encoding::Windows1252 << false << QByteArray("\r\n")
        << brokenLateText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTest::newRow("mixed crlf and lf") << QByteArray("a\r\nb\nc\r\n") << Encoding::Utf8 << false
                                       << QByteArray("\r\n") << "a\nb\nc\n";
    QTest::newRow("utf-8 with a paragraph separator") << QByteArray("a\xE2\x80\xA9" "b\nc") << Encoding::Utf8
                                                     << false << QByteArray("\n") << "a\nb\nc";
    QTest::newRow("shift_jis with mixed breaks") << QByteArray("\xED\x40\r\n\x82\xA0\n\x82\xA0\r")
                                                 << Encoding::ShiftJis << false << QByteArray("\n")
                                                 << QString::fromUtf8("纊\nあ\nあ\n");
}

void DocumentFileTest::decodeChoosesEncodingAndWritesTheBytesBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(bool, bom);
    QFETCH(QByteArray, lineBreak);
    QFETCH(QString, text);

    const DecodedDocument decoded = DocumentFile::decode(bytes);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.format.byteOrderMark, bom);
    QCOMPARE(decoded.format.lineBreak, lineBreak);
    QCOMPARE(decoded.text, text);

    const EncodedDocument encoded = DocumentFile::encodeForSaving(decoded.text, decoded.lineBreaks, decoded.format);
    QVERIFY(!encoded.fellBackToUtf8);
    QCOMPARE(encoded.bytes, bytes);
}

void DocumentFileTest::samplesReadInTheirEncodingAndWriteBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");  // added at the end
    QTest::addColumn<QByteArray>("afterTyping");

    struct Form {
        const char* name;  // Qt's
        Encoding encoding;
        QByteArray byteOrderMark;
    };
    const Form japanese[] = {
        {"Shift_JIS", Encoding::ShiftJis, {}},
        {"EUC-JP", Encoding::EucJp, {}},
        {"ISO-2022-JP", Encoding::Iso2022Jp, {}},
        {"UTF-8", Encoding::Utf8, {}},
    };
    const Form western[] = {
        {"windows-1252", Encoding::Windows1252, {}},
        {"UTF-8", Encoding::Utf8, {}},
        {"UTF-16LE", Encoding::Utf16LE, QByteArray("\xFF\xFE")},
        {"UTF-16BE", Encoding::Utf16BE, QByteArray("\xFE\xFF")},
        {"UTF-32LE", Encoding::Utf32LE, QByteArray("\xFF\xFE\0\0", 4)},
        {"UTF-32BE", Encoding::Utf32BE, QByteArray("\0\0\xFE\xFF", 4)},
    };
    const auto addRows = [](const Form& form, const QString& text, const QString& typed) {
        QString shown = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QTest::addRow("%s: %s", form.name, qPrintable(shown.left(12).replace(QLatin1Char('\n'), QLatin1Char(' '))))
            << form.byteOrderMark + encoded(form.name, text) << form.encoding << shown << typed
            << form.byteOrderMark + encoded(form.name, text + typed);
    };
    for (const Form& form : japanese) {
        for (const QString& text : kJapaneseShort)
            addRows(form, text, QStringLiteral("。"));
        for (const QString& text : kJapaneseLong)
            addRows(form, text, QStringLiteral("。"));
    }
    for (const Form& form : western) {
        for (const QString& text : kWesternShort)
            addRows(form, text, QStringLiteral("é"));
        for (const QString& text : kWesternLong)
            addRows(form, text, QStringLiteral("é"));
    }
    for (const Form& form : {western[2], western[3], western[4], western[5]}) {
        for (const QString& text : kJapaneseLong)
            addRows(form, text, QStringLiteral("。"));
    }
}

void DocumentFileTest::samplesReadInTheirEncodingAndWriteBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QByteArray, afterTyping);

    const DecodedDocument decoded = DocumentFile::decode(bytes);
    QCOMPARE(decoded.format.encoding, encoding);
    QCOMPARE(decoded.text, text);
    QCOMPARE(DocumentFile::encode(decoded.text, decoded.lineBreaks, decoded.format), bytes);
    // A line added at the end of a text with no final break adds nothing but its characters.
    QCOMPARE(DocumentFile::encode(decoded.text + typed, decoded.lineBreaks, decoded.format), afterTyping);
}

void DocumentFileTest::editedJapaneseKeepsTheBytesOfUntouchedLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("added");  // a line added at the end, after い became う
    QTest::addColumn<QByteArray>("written");

    // 纊あ / い / 纊, the first 纊 in the form the encoder does not write.
    QTest::newRow("shift_jis") << QByteArray("\xED\x40\x82\xA0\r\n\x82\xA2\r\n\xFA\x5C") << "纊"
                               << QByteArray("\xED\x40\x82\xA0\r\n\x82\xA4\r\n\xFA\x5C\r\n\xFA\x5C");
    // 日本 / い / 本, the first line with the older escapes.
    QTest::newRow("iso-2022-jp") << QByteArray("\x1b$@F|K\\\x1b(J\r\n\x1b$B$$\x1b(B\r\n\x1b$BK\\\x1b(B") << "本"
                                 << QByteArray("\x1b$@F|K\\\x1b(J\r\n\x1b$B$&\x1b(B\r\n\x1b$BK\\\x1b(B\r\n"
                                               "\x1b$BK\\\x1b(B");
}

void DocumentFileTest::editedJapaneseKeepsTheBytesOfUntouchedLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, added);
    QFETCH(QByteArray, written);

    DecodedDocument document = DocumentFile::decode(bytes);
    QVERIFY(document.format.keptLines);
    document.text.replace(QStringLiteral("い"), QStringLiteral("う"));
    document.text.append(QLatin1Char('\n') + added);
    QCOMPARE(DocumentFile::encode(document.text, document.lineBreaks, document.format), written);
}

void DocumentFileTest::editedLineKeepsTheBytesOfItsUntouchedCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("written");

    // 纊 read as ED 40, of the NEC-selected rows; the encoder writes FA 5C.
    QTest::newRow("shift_jis: typed at the end") << QByteArray("\xED\x40\x82\xA0\n\x82\xA2") << Encoding::ShiftJis
                                                 << "纊あう\nい" << QByteArray("\xED\x40\x82\xA0\x82\xA4\n\x82\xA2");
    QTest::newRow("shift_jis: typed between two") << QByteArray("\xED\x40\x82\xA0\xED\x40") << Encoding::ShiftJis
                                                  << "纊あい纊" << QByteArray("\xED\x40\x82\xA0\x82\xA2\xED\x40");
    QTest::newRow("shift_jis: one replaced, one kept")
        << QByteArray("\xED\x40\x82\xA0\xED\x40") << Encoding::ShiftJis << "纊い纊"
        << QByteArray("\xED\x40\x82\xA2\xED\x40");
    QTest::newRow("shift_jis: broken in two") << QByteArray("\xED\x40\x82\xA0\xED\x40") << Encoding::ShiftJis
                                              << "纊\nあ纊" << QByteArray("\xED\x40\n\x82\xA0\xED\x40");
    QTest::newRow("shift_jis: lines added before it")
        << QByteArray("\x82\xA0\n\xED\x40\x82\xA0\n\x82\xA2") << Encoding::ShiftJis << "あ\na\nb\nc\n纊あう\nい"
        << QByteArray("\x82\xA0\na\nb\nc\n\xED\x40\x82\xA0\x82\xA4\n\x82\xA2");
    // A line typed anew is the encoder's.
    QTest::newRow("shift_jis: a new line") << QByteArray("\xED\x40\x82\xA0") << Encoding::ShiftJis
                                           << "纊あ\n纊" << QByteArray("\xED\x40\x82\xA0\n\xFA\x5C");
    // ≒ read as AD F0, of NEC's row; the encoder writes A2 E2.
    QTest::newRow("euc-jp: typed at the end") << QByteArray("\xAD\xF0\xA4\xA2\n\xA4\xA4") << Encoding::EucJp
                                              << "≒あう\nい" << QByteArray("\xAD\xF0\xA4\xA2\xA4\xA6\n\xA4\xA4");
    // 丨 read in three bytes, of JIS X 0212; the encoder writes F9 AD.
    QTest::newRow("euc-jp: a character of three bytes")
        << QByteArray("\xA4\xA2\x8F\xB0\xA9\xA4\xA2") << Encoding::EucJp << "いあ丨あ"
        << QByteArray("\xA4\xA4\xA4\xA2\x8F\xB0\xA9\xA4\xA2");
}

void DocumentFileTest::editedLineKeepsTheBytesOfItsUntouchedCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, edited);
    QFETCH(QByteArray, written);

    const DecodedDocument document = DocumentFile::decode(bytes);
    QCOMPARE(document.format.encoding, encoding);
    const std::optional<QByteArray> encoded = DocumentFile::encode(edited, {}, document.format);
    QCOMPARE(encoded, written);
    QCOMPARE(DocumentFile::decode(written).text, edited);
}

void DocumentFileTest::eachLineKeepsItsOwnBreak_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("lineBreaks");  // as the text area carries them after the edit
    QTest::addColumn<QByteArray>("written");

    // Read from "a\r\nb\nc\r\n": CRLF ends most lines. Breaks: 1 LF, 3 CRLF, 0 one the text gained.
    QTest::newRow("a line changed") << "a\nbe\nc\n" << QByteArray("\3\1\3") << QByteArray("a\r\nbe\nc\r\n");
    QTest::newRow("a line added after b") << "a\nb\nnew\nc\n" << QByteArray("\3\1\0\3", 4)
                                          << QByteArray("a\r\nb\nnew\r\nc\r\n");
    QTest::newRow("marks that do not fit: the usual break") << "a\nb\nc\nd\n" << QByteArray("\3\1\3")
                                                            << QByteArray("a\r\nb\r\nc\r\nd\r\n");
}

void DocumentFileTest::eachLineKeepsItsOwnBreak()
{
    QFETCH(QString, edited);
    QFETCH(QByteArray, lineBreaks);
    QFETCH(QByteArray, written);

    const DecodedDocument document = DocumentFile::decode("a\r\nb\nc\r\n");
    QCOMPARE(document.lineBreaks, QByteArray("\3\1\3"));
    QCOMPARE(DocumentFile::encodeForSaving(edited, lineBreaks, document.format).bytes, written);
}

void DocumentFileTest::textTheEncodingCannotHoldIsSavedAsUtf8_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("added");

    QTest::newRow("japanese in a windows-1252 file") << QByteArray("caf\xE9\r\n") << "日本";
    QTest::newRow("an emoji in a shift_jis file") << QByteArray("\x82\xA0\r\n") << "😀";
    QTest::newRow("an emoji in an euc-jp file") << encoded("EUC-JP", QStringLiteral("吾輩は猫である。\r\n")) << "😀";
    QTest::newRow("a c1 control in a windows-1252 file") << QByteArray("caf\xE9\r\n") << "\u0080";
}

void DocumentFileTest::textTheEncodingCannotHoldIsSavedAsUtf8()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, added);

    const DecodedDocument document = DocumentFile::decode(original);
    QVERIFY(document.format.encoding != Encoding::Utf8);
    const QString text = document.text + added;
    const EncodedDocument encoded = DocumentFile::encodeForSaving(text, document.lineBreaks, document.format);
    QVERIFY(encoded.fellBackToUtf8);
    QCOMPARE(encoded.format.encoding, Encoding::Utf8);
    QCOMPARE(encoded.format.lineBreak, QByteArray("\r\n"));
    QCOMPARE(DocumentFile::decode(encoded.bytes).text, text);
}

void DocumentFileTest::writeReplacesTheFileWithExactlyTheBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    writeFileBytes(path, QByteArray(5000, 'o'));
    const QByteArray bytes("three\nlines\nno break at the end");
    QCOMPARE(DocumentFile::write(path, bytes), QString());
    QCOMPARE(readFileBytes(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
}

void DocumentFileTest::failedWriteReportsAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("target");  // within the test's folder
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<bool>("fileSizeLimit");

    QTest::newRow("folder that does not exist") << "missing/note.txt" << false << false;
    QTest::newRow("a folder in the way") << "sub" << false << false;
    QTest::newRow("read-only folder") << "sub/note.txt" << true << false;
    QTest::newRow("disk refuses the bytes") << "sub/note.txt" << false << true;
}

void DocumentFileTest::failedWriteReportsAndKeepsTheOldFile()
{
    QFETCH(QString, target);
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, fileSizeLimit);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString path = dir.filePath(target);
    const QByteArray old("the old text");
    if (QFileInfo(path).dir().exists() && !QFileInfo(path).isDir())
        writeFileBytes(path, old);
    const QString sub = dir.filePath(QStringLiteral("sub"));
    if (readOnlyFolder)
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);

    QString error;
    {
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit)
            limit.emplace(64);
        const ObeyFilePermissions asAUser;
        error = DocumentFile::write(path, QByteArray(4096, 'n'));
    }
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY2(!error.isEmpty(), "a failed write must say why");
    if (QFileInfo(path).isFile())
        QCOMPARE(readFileBytes(path), old);
}

void DocumentFileTest::readRefusesWhatIsNotADocument_data()
{
    QTest::addColumn<QString>("name");  // in the test's folder, or an absolute path
    QTest::addColumn<QString>("reason");  // a part of the reason given

    QTest::newRow("missing file") << "none.txt" << QString();
    QTest::newRow("folder") << "sub" << "フォルダー";
    QTest::newRow("named pipe") << "pipe" << "名前付きパイプ";
    QTest::newRow("device") << "/dev/null" << "デバイス";
    QTest::newRow("just above the size limit") << "huge.txt" << "64.1 MB）。開けるのは 64 MB まで";
}

void DocumentFileTest::readRefusesWhatIsNotADocument()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QFile huge(dir.filePath(QStringLiteral("huge.txt")));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(DocumentFile::maximumSize + 1));  // sparse
    huge.close();

    const DocumentFile::ReadResult read = DocumentFile::read(QDir(dir.path()).filePath(name));
    QVERIFY(!read.document);
    QVERIFY(!read.error.isEmpty());
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
}

void DocumentFileTest::tooLargeSaysTheSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("shown");  // empty: not too large

    QTest::newRow("the limit") << DocumentFile::maximumSize << QString();
    QTest::newRow("a byte more") << DocumentFile::maximumSize + 1 << "64.1 MB";
    QTest::newRow("a terabyte") << (qint64(1) << 40) << "1048576.0 MB";
    // What a sparse file can claim: 8 EiB less a byte.
    QTest::newRow("the largest size") << std::numeric_limits<qint64>::max() << "8796093022208.0 MB";
}

void DocumentFileTest::tooLargeSaysTheSize()
{
    QFETCH(qint64, size);
    QFETCH(QString, shown);

    const QString refusal = DocumentFile::sizeRefusal(size);
    if (shown.isEmpty())
        QCOMPARE(refusal, QString());
    else
        QVERIFY2(refusal.contains(QStringLiteral("（%1）").arg(shown)), qPrintable(refusal));
}

void DocumentFileTest::readTakesTheWholeFileWhateverSizeItClaims()
{
    // The kernel's files claim a size of 0.
    const DocumentFile::ReadResult read = DocumentFile::read(QStringLiteral("/proc/self/status"));
    QVERIFY2(read.document, qPrintable(read.error));
    QVERIFY(read.document->text.contains(QStringLiteral("\nPid:")));
}

void DocumentFileTest::aCharacterAcrossAPieceReadsWhole_data()
{
    // A large document is decoded a piece at a time, each piece ending where a character starts and
    // the decoder stands as at the start, and its text written a piece at a time likewise: here
    // a character of several bytes, or one that only a set switched to earlier can read, stands
    // across the end of the first piece (of the bytes after the byte-order mark, or of the text).
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");

    const qsizetype piece = platform::kStopLookInterval;
    const QString utf8 = QString(piece - 1, QLatin1Char('a')) + QStringLiteral("あ\n");
    QTest::newRow("UTF-8") << utf8.toUtf8() << Encoding::Utf8 << utf8;
    const QString textPair = QString(piece - 1, QLatin1Char('a')) + QStringLiteral("😀b");
    QTest::newRow("UTF-8, a surrogate pair across the text's piece") << textPair.toUtf8() << Encoding::Utf8 << textPair;
    // The pair's low surrogate starts the second piece.
    const QString pair = QString(piece / 2 - 1, QLatin1Char('a')) + QStringLiteral("😀b");
    QTest::newRow("UTF-16LE, a surrogate pair") << QByteArray("\xFF\xFE") + encoded("UTF-16LE", pair)
                                                << Encoding::Utf16LE << pair;
    QTest::newRow("UTF-16BE, a surrogate pair") << QByteArray("\xFE\xFF") + encoded("UTF-16BE", pair)
                                                << Encoding::Utf16BE << pair;
    for (const auto& [name, encoding] : {std::pair{"Shift_JIS", Encoding::ShiftJis}, std::pair{"EUC-JP", Encoding::EucJp}}) {
        // Japanese lines, letters up to the piece's last byte, and kanji from there on: the
        // second byte of the first is the piece's end.
        QString text;
        while (encoded(name, text).size() < piece / 2)
            text += kJapaneseLong[1] + QLatin1Char('\n');
        text += QString(piece - 1 - encoded(name, text).size(), QLatin1Char('a')) + QStringLiteral("漢字です。\n");
        QTest::newRow(name) << encoded(name, text) << encoding << text;
    }
    // ISO-2022-JP's escapes switch sets for all that follows: kanji from a few bytes before the end
    // of the bytes' piece and the text's, and JIS X 0201's Roman letters (its "¥" where ASCII has
    // "\\"), which a line feed does not end.
    const QString kanji = QString(piece - 4, QLatin1Char('a')) + QStringLiteral("漢字です。\n日本\n");
    QTest::newRow("ISO-2022-JP, kanji") << encoded("ISO-2022-JP", kanji) << Encoding::Iso2022Jp << kanji;
    const QString roman = QString(piece - 3, QLatin1Char('a')) + QStringLiteral("¥b\n¥c\\d日本\n");
    QTest::newRow("ISO-2022-JP, Roman letters") << encoded("ISO-2022-JP", roman) << Encoding::Iso2022Jp << roman;
}

void DocumentFileTest::aCharacterAcrossAPieceReadsWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);

    const DecodedDocument decoded = DocumentFile::decode(bytes);
    QCOMPARE(decoded.format.encoding, encoding);
    QVERIFY(decoded.text == text);
    // Written in pieces as the encoder writes the whole: no line is kept as read.
    QVERIFY(!decoded.format.keptLines);
    QVERIFY(DocumentFile::encodeForSaving(decoded.text, decoded.lineBreaks, decoded.format).bytes == bytes);
}

void DocumentFileTest::aReadingLooksForAStopOften_data()
{
    // Large documents that take each way through the reading: the encodings tried on the bytes, the
    // character-set detector, the check that the text gives the bytes back, the lines kept as read
    // and their check, and the line breaks made "\n"; lines of a few words, and one line of the whole
    // document. A unit of bytes is repeated to fill it, with the middle bytes once in its middle.
    QTest::addColumn<QByteArray>("byteOrderMark");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("unitText");  // as read
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<QString>("middleText");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<bool>("keepsLines");

    const QString crlf = QStringLiteral("\r\n");
    const QString oneLine = QString(kJapaneseLong[1]).remove(QLatin1Char('\n'));
    const QString secondForm = QString::fromUtf8("纊");
    const QByteArray secondFormBytes("\xED\x40");  // its NEC-selected form: the encoder writes FA 5C
    const auto read = [](QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); };
    const auto add = [&](const char* name, const char* encodingName, const QString& unit, Encoding encoding) {
        QTest::newRow(name) << QByteArray() << encoded(encodingName, unit) << read(unit) << QByteArray() << QString()
                            << encoding << false;
    };
    add("Shift_JIS, lines broken by CR LF", "Shift_JIS", kJapaneseLong[0] + crlf, Encoding::ShiftJis);
    add("Shift_JIS in one line", "Shift_JIS", oneLine, Encoding::ShiftJis);
    QTest::newRow("Shift_JIS, a second form on every line")
        << QByteArray() << encoded("Shift_JIS", kJapaneseLong[0]) + secondFormBytes + "\r\n"
        << read(kJapaneseLong[0]) + secondForm + QLatin1Char('\n') << QByteArray() << QString() << Encoding::ShiftJis
        << true;
    QTest::newRow("Shift_JIS in one line with a second form in its middle")
        << QByteArray() << encoded("Shift_JIS", oneLine) << oneLine << secondFormBytes << secondForm
        << Encoding::ShiftJis << true;
    add("EUC-JP", "EUC-JP", kJapaneseLong[1] + crlf, Encoding::EucJp);
    add("ISO-2022-JP", "ISO-2022-JP", kJapaneseLong[1] + crlf, Encoding::Iso2022Jp);
    // A space between the units: an escape that only leads to another is not ISO-2022-JP.
    add("ISO-2022-JP in one line", "ISO-2022-JP", oneLine + QLatin1Char(' '), Encoding::Iso2022Jp);
    add("UTF-8", "UTF-8", kJapaneseLong[0] + crlf, Encoding::Utf8);
    QTest::newRow("UTF-16LE with its byte-order mark")
        << QByteArray("\xFF\xFE") << encoded("UTF-16LE", kWesternLong[1] + crlf) << read(kWesternLong[1] + crlf)
        << QByteArray() << QString() << Encoding::Utf16LE << false;
    add("Windows-1252", "windows-1252", kWesternLong[0] + crlf, Encoding::Windows1252);
}

void DocumentFileTest::aReadingLooksForAStopOften()
{
    // A reading nobody waits for any more is given up at its next look for a stop: every step of it,
    // from the reading of the file to its return and within a line as well, looks often enough that
    // a stop is seen within a few hundredths of a second of its work.
    QFETCH(QByteArray, byteOrderMark);
    QFETCH(QByteArray, unit);
    QFETCH(QString, unitText);
    QFETCH(QByteArray, middle);
    QFETCH(QString, middleText);
    QFETCH(Encoding, encoding);
    QFETCH(bool, keepsLines);

    constexpr qsizetype kDocumentBytes = 60 * 1024 * 1024;
    const qsizetype units = kDocumentBytes / unit.size();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, byteOrderMark + unit.repeated(units / 2) + middle + unit.repeated(units - units / 2));

    const TimedReading timed = readTimingLooks(path);
    QVERIFY2(timed.result.document, qPrintable(timed.result.error));
    const DecodedDocument& document = *timed.result.document;
    QCOMPARE(document.format.encoding, encoding);
    QCOMPARE(document.format.keptLines && !document.format.keptLines->isEmpty(), keepsLines);
    QVERIFY(document.text == unitText.repeated(units / 2) + middleText + unitText.repeated(units - units / 2));
    if (kWorkBetweenLooksIsTold) {
        QVERIFY2(timed.longestMs < kLongestWithoutALookMs,
                 qPrintable(QStringLiteral("%1 ms of CPU without a look, among %2 looks").arg(timed.longestMs).arg(timed.looks)));
    }
}

void DocumentFileTest::aReadingStopsAtTheLookThatSeesTheStop()
{
    // The file is read a piece at a time, each told to the reading's paced check, which looks after
    // each. Stopped at any of the reading's looks, from the first to the last, the reading ends
    // there: what the look throws comes out of it, and it looks no more.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    writeFileBytes(path, encoded("Shift_JIS", kJapaneseLong[0] + QStringLiteral("\r\n")).repeated(20'000));
    std::vector<qint64> bytesRead{bytesReadByThisProcess()};
    QVERIFY(DocumentFile::read(path, platform::StopCheck([&bytesRead] { bytesRead.push_back(bytesReadByThisProcess()); }))
                .document);
    qint64 mostRead = 0;
    for (std::size_t i = 1; i < bytesRead.size(); ++i)
        mostRead = std::max(mostRead, bytesRead[i] - bytesRead[i - 1]);
    QCOMPARE_LE(mostRead, platform::kStopLookInterval + 4096);  // and a line of /proc, which each look reads

    const int looks = static_cast<int>(bytesRead.size() - 1);
    for (const int at : {1, looks / 4, looks / 2, looks * 3 / 4, looks}) {
        int seen = 0;
        QVERIFY_THROWS_EXCEPTION(platform::Stopped, DocumentFile::read(path, platform::StopCheck([&seen, at] {
                                     if (++seen == at)
                                         throw platform::Stopped();
                                 })));
        QCOMPARE(seen, at);
    }
}

QTEST_GUILESS_MAIN(DocumentFileTest)
#include "tst_documentfile.moc"
