#include "editor/DocumentFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Encoding = DocumentFormat::Encoding;


Q_DECLARE_METATYPE(Encoding)

// Reading and writing documents: which encoding a file is read in, that writing gives its bytes
// back, and that a failed write leaves the old file whole.
class DocumentFileTest : public QObject {
    Q_OBJECT
private slots:
    void decodeChoosesEncodingAndWritesTheBytesBack_data();
    void decodeChoosesEncodingAndWritesTheBytesBack();
    void editedShiftJisKeepsTheBytesOfUntouchedLines();
    void textTheEncodingCannotHoldIsSavedAsUtf8_data();
    void textTheEncodingCannotHoldIsSavedAsUtf8();
    void writeReplacesTheFileWithExactlyTheBytes();
    void failedWriteReportsAndKeepsTheOldFile_data();
    void failedWriteReportsAndKeepsTheOldFile();
    void readReportsWhatCannotBeRead();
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
    if (readOnlyFolder) {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    }

    QString error;
    {
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit)
            limit.emplace(64);
        error = DocumentFile::write(path, QByteArray(4096, 'n'));
    }
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY2(!error.isEmpty(), "a failed write must say why");
    if (QFileInfo(path).isFile())
        QCOMPARE(readFileBytes(path), old);
}

void DocumentFileTest::readReportsWhatCannotBeRead()
{
    QTemporaryDir dir;
    const DocumentFile::ReadResult missing = DocumentFile::read(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(!missing.document);
    QVERIFY(!missing.error.isEmpty());
    const DocumentFile::ReadResult folder = DocumentFile::read(dir.path());
    QVERIFY(!folder.document);
    QVERIFY(!folder.error.isEmpty());
}

QTEST_GUILESS_MAIN(DocumentFileTest)
#include "tst_documentfile.moc"
