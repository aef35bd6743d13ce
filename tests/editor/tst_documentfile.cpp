#include "editor/DocumentFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Encoding = DocumentFormat::Encoding;

namespace {

QByteArray shiftJis(const QString& text)
{
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(text);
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
    void editedShiftJisKeepsTheBytesOfUntouchedLines();
    void mixedLineBreaksAfterAnEdit_data();
    void mixedLineBreaksAfterAnEdit();
    void textTheEncodingCannotHoldIsSavedAsUtf8_data();
    void textTheEncodingCannotHoldIsSavedAsUtf8();
    void writeReplacesTheFileWithExactlyTheBytes();
    void failedWriteReportsAndKeepsTheOldFile_data();
    void failedWriteReportsAndKeepsTheOldFile();
    void readRefusesWhatIsNotADocument_data();
    void readRefusesWhatIsNotADocument();
    void readTakesTheWholeFileWhateverSizeItClaims();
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
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << Encoding::Utf8 << false << QByteArray("\r\n") << "a\nb\n";
    QTest::newRow("cr") << QByteArray("a\rb") << Encoding::Utf8 << false << QByteArray("\r") << "a\nb";
    // 日本語テキスト\r\n① in Shift_JIS.
    QTest::newRow("shift_jis") << QByteArray("\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67\r\n\x87\x40")
                               << Encoding::ShiftJis << false << QByteArray("\r\n") << "日本語テキスト\n①";
    // 0xED40 and 0xFA5C are two byte forms of one character; the encoder writes only the second.
    QTest::newRow("shift_jis with a second byte form") << QByteArray("\xED\x40\n\xFA\x5C\n\x82\xA0")
                                                       << Encoding::ShiftJis << false << QByteArray("\n")
                                                       << QString::fromUtf8("纊\n纊\nあ");
    QTest::newRow("latin-1") << QByteArray("caf\xE9 au lait\xFF") << Encoding::Latin1 << false << QByteArray("\n")
                             << QString::fromUtf8("café au laitÿ");
    QTest::newRow("a lone lead byte at the end") << QByteArray("ab\xE3") << Encoding::Latin1 << false
                                                 << QByteArray("\n") << QString::fromLatin1("ab\xE3");
    // Samples whose bytes also decode cleanly in the other encoding.
    const QString prose = QStringLiteral("吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。");
    QTest::newRow("shift_jis prose") << shiftJis(prose) << Encoding::ShiftJis << false << QByteArray("\r\n")
                                     << QString(prose).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& word : {QStringLiteral("日本語"), QStringLiteral("メモ帳"), QStringLiteral("テスト\n今日")}) {
        QTest::addRow("short shift_jis: %s", qPrintable(word))
            << shiftJis(word) << Encoding::ShiftJis << false << QByteArray("\n") << word;
    }
    for (const QString& latin : {QStringLiteral("résumés"), QStringLiteral("SCHÖN"),
                                QStringLiteral("Grüße aus München, schöne Straße.")}) {
        QTest::addRow("latin-1: %s", qPrintable(latin))
            << latin.toLatin1() << Encoding::Latin1 << false << QByteArray("\n") << latin;
    }
    const QByteArray windows1252("Les r\xE9sum\xE9s de l\x92\xE9t\xE9 sont pr\xEAts.\r\n");
    QTest::newRow("windows-1252 french") << windows1252 << Encoding::Latin1 << false << QByteArray("\r\n")
                                         << QString::fromLatin1(windows1252).chopped(2) + QLatin1Char('\n');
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

    const EncodedDocument encoded = DocumentFile::encodeForSaving(decoded.text, decoded.format);
    QVERIFY(!encoded.fellBackToUtf8);
    QCOMPARE(encoded.bytes, bytes);
}

void DocumentFileTest::editedShiftJisKeepsTheBytesOfUntouchedLines()
{
    const QByteArray bytes("\xED\x40\x82\xA0\r\n\x82\xA2\r\n\xFA\x5C");  // 纊あ / い / 纊
    DecodedDocument document = DocumentFile::decode(bytes);
    QCOMPARE(document.format.encoding, Encoding::ShiftJis);

    document.text.replace(QStringLiteral("い"), QStringLiteral("う"));
    document.text.append(QStringLiteral("\n纊"));
    const std::optional<QByteArray> written = DocumentFile::encode(document.text, document.format);
    QVERIFY(written);
    QCOMPARE(*written, QByteArray("\xED\x40\x82\xA0\r\n\x82\xA4\r\n\xFA\x5C\r\n\xFA\x5C"));
}

void DocumentFileTest::mixedLineBreaksAfterAnEdit_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("written");

    // Read from "a\r\nb\nc\r\n": CRLF ends most lines.
    QTest::newRow("a line changed: each line keeps its break") << "a\nbe\nc\n" << QByteArray("a\r\nbe\nc\r\n");
    QTest::newRow("a line added: every line takes the most used break")
        << "a\nb\nnew\nc\n" << QByteArray("a\r\nb\r\nnew\r\nc\r\n");
}

void DocumentFileTest::mixedLineBreaksAfterAnEdit()
{
    QFETCH(QString, edited);
    QFETCH(QByteArray, written);

    const DecodedDocument document = DocumentFile::decode("a\r\nb\nc\r\n");
    QCOMPARE(DocumentFile::encodeForSaving(edited, document.format).bytes, written);
}

void DocumentFileTest::textTheEncodingCannotHoldIsSavedAsUtf8_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("added");

    QTest::newRow("japanese in a latin-1 file") << QByteArray("caf\xE9\r\n") << "日本";
    QTest::newRow("an emoji in a shift_jis file") << QByteArray("\x82\xA0\r\n") << "😀";
}

void DocumentFileTest::textTheEncodingCannotHoldIsSavedAsUtf8()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, added);

    const DecodedDocument document = DocumentFile::decode(original);
    QVERIFY(document.format.encoding != Encoding::Utf8);
    const QString text = document.text + added;
    const EncodedDocument encoded = DocumentFile::encodeForSaving(text, document.format);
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

void DocumentFileTest::readTakesTheWholeFileWhateverSizeItClaims()
{
    // The kernel's files claim a size of 0.
    const DocumentFile::ReadResult read = DocumentFile::read(QStringLiteral("/proc/self/status"));
    QVERIFY2(read.document, qPrintable(read.error));
    QVERIFY(read.document->text.contains(QStringLiteral("\nPid:")));
}

QTEST_GUILESS_MAIN(DocumentFileTest)
#include "tst_documentfile.moc"
