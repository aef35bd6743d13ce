/*
 * Builds the file-type registry once with _InitFileTypes and checks it through FileTypeRegistry.
 * The five FileTypes members must match a table and be the objects the registry finds by name. A
 * second build must not duplicate anything. Filters built from ";"-separated type names accept
 * paths by extension. The dialog name filters list each pattern once and show Qt's own wording for
 * the accept-all type.
 */
#include "platform/Dialogs.h"
#include "platform/FileTypes.h"
#include "shell/FileTypes.h"

#include <QFileDialog>

#include <QtTest>

using platform::FileTypeRegistry;

// The program's five file types and what a filter of their names lets through.
class FileTypesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test, so all of them share one built registry.
    void initTestCase() { _InitFileTypes(); }
    void membersHoldTheTable_data();
    void membersHoldTheTable();
    void buildingTwiceKeepsFiveTypes();
    void filters_data();
    void filters();
    void dialogsListEachPatternOnce();
    void dialogsOfferEveryFileInQtsWords_data();
    void dialogsOfferEveryFileInQtsWords();
};

void FileTypesTest::membersHoldTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("macType");
    QTest::addColumn<QString>("macCreator");
    QTest::addColumn<int>("memberIndex");
    QTest::newRow("accept/all") << "accept/all" << "" << "????" << "????" << 0;
    QTest::newRow("text") << "text" << ".txt" << "TEXT" << "LmpA" << 1;
    // The extension string keeps its repeats as written; extensionList has six entries, while the
    // dialog filter shows four distinct patterns.
    QTest::newRow("video/quicktime") << "video/quicktime" << ".moov;.mov;.qt;.qt;.mov;.movie" << "MooV" << "TVOD" << 2;
    QTest::newRow("application/rtf") << "application/rtf" << ".rtf" << "TEXT" << "MSWD" << 3;
    QTest::newRow("audio/mp3") << "audio/mp3" << ".mp3" << "" << "" << 4;
}

void FileTypesTest::membersHoldTheTable()
{
    QFETCH(QString, name);
    QFETCH(QString, extensions);
    QFETCH(QString, macType);
    QFETCH(QString, macCreator);
    QFETCH(int, memberIndex);
    // In the same order as the memberIndex column.
    const std::shared_ptr<platform::FileType> members[] = {FileTypes::pAcceptAll, FileTypes::pText,
                                                          FileTypes::pVideoQuicktime, FileTypes::pApplicationRtf,
                                                          FileTypes::pAudioMp3};
    const auto& member = members[memberIndex];
    QVERIFY(member);
    QCOMPARE(member->Name, name);
    QCOMPARE(member->Extensions, extensions);
    QCOMPARE(member->MacType, macType);
    QCOMPARE(member->MacCreator, macCreator);
    // Lookup by name returns the very same shared pointer, so each type exists once.
    QCOMPARE(FileTypeRegistry::instance().find(name), member);
}

// A rebuild keeps the same object for "text" and six quicktime extensions rather than twelve.
void FileTypesTest::buildingTwiceKeepsFiveTypes()
{
    // Every test application runs the start-up routine again.
    _InitFileTypes();
    QCOMPARE(FileTypeRegistry::instance().find(QStringLiteral("text")), FileTypes::pText);
    QCOMPARE(FileTypes::pVideoQuicktime->extensionList().size(), 6);
}

void FileTypesTest::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    // An empty filter accepts every path, even one without an extension. accept/all anywhere in
    // the list also accepts everything. Matching ignores case. A name that is not defined adds
    // nothing, so a filter made only of unknown names accepts nothing. "rtf" is such a name,
    // unlike "application/rtf".
    QTest::newRow("empty filter: any file") << "" << "/tmp/notes.xyz" << true;
    QTest::newRow("empty filter: no extension") << "" << "/tmp/README" << true;
    QTest::newRow("accept/all: any file") << "accept/all" << "/tmp/cat.JPG" << true;
    QTest::newRow("accept/all;rtf: any file") << "accept/all;rtf" << "/tmp/a.doc" << true;
    QTest::newRow("text: .txt") << "text" << "/tmp/a.txt" << true;
    QTest::newRow("text: upper case .TXT") << "text" << "/tmp/A.TXT" << true;
    QTest::newRow("text: not .rtf") << "text" << "/tmp/a.rtf" << false;
    QTest::newRow("text: no extension") << "text" << "/tmp/README" << false;
    QTest::newRow("quicktime: .mov") << "video/quicktime" << "/tmp/clip.mov" << true;
    QTest::newRow("quicktime: .movie") << "video/quicktime" << "/tmp/clip.movie" << true;
    QTest::newRow("quicktime: not .mp3") << "video/quicktime" << "/tmp/tone.mp3" << false;
    QTest::newRow("mp3: .mp3") << "audio/mp3" << "/tmp/tone.mp3" << true;
    QTest::newRow("two names join") << "video/quicktime;audio/mp3" << "/tmp/tone.mp3" << true;
    QTest::newRow("undefined name adds nothing") << "image/bmp" << "/tmp/a.bmp" << false;
    QTest::newRow("undefined rtf adds nothing") << "rtf" << "/tmp/a.rtf" << false;
    QTest::newRow("undefined beside a defined one") << "image/jpeg;text" << "/tmp/a.jpg" << false;
    QTest::newRow("application/rtf: .rtf") << "application/rtf" << "/tmp/a.rtf" << true;
}

void FileTypesTest::filters()
{
    QFETCH(QString, filter);
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    // filter() parses the name list and accepts() tests one path against it.
    QCOMPARE(FileTypeRegistry::instance().filter(filter).accepts(path), accepted);
}

void FileTypesTest::dialogsListEachPatternOnce()
{
    const auto& registry = FileTypeRegistry::instance();
    // Repeated extensions collapse in first-seen order: .moov .mov .qt .movie.
    QCOMPARE(registry.filter(QStringLiteral("video/quicktime")).dialogNameFilters,
             QStringList{QStringLiteral("video/quicktime (*.moov *.mov *.qt *.movie)")});
    QCOMPARE(registry.filter(QStringLiteral("text")).dialogNameFilters, QStringList{QStringLiteral("text (*.txt)")});
    // Names that are all unknown give an empty filter.
    QVERIFY(registry.filter(QStringLiteral("image/bmp")).isEmpty());
}

void FileTypesTest::dialogsOfferEveryFileInQtsWords_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<QStringList>("shown");
    // Taken from QFileDialog's translation context, so the expectation follows whichever
    // translation is loaded.
    const QString allFiles = QFileDialog::tr("All Files (*)");
    QTest::newRow("no type") << "" << QStringList{allFiles};
    QTest::newRow("accept/all") << "accept/all" << QStringList{allFiles};
    QTest::newRow("accept/all named twice") << "accept/all;accept/all" << QStringList{allFiles};
    // accept/all is named first, yet the text entry comes first and the all-files entry last.
    QTest::newRow("accept/all beside text") << "accept/all;text" << QStringList{QStringLiteral("text (*.txt)"), allFiles};
    QTest::newRow("text alone") << "text" << QStringList{QStringLiteral("text (*.txt)")};
}

void FileTypesTest::dialogsOfferEveryFileInQtsWords()
{
    // The type that takes every file has a name of the program's own, which a user should not read.
    QFETCH(QString, types);
    QFETCH(QStringList, shown);
    // Entries are joined with ";;", the separator Qt's file dialogs use between name filters.
    QCOMPARE(platform::dialogNameFilter(types).split(QStringLiteral(";;")), shown);
}

QTEST_GUILESS_MAIN(FileTypesTest)
#include "tst_filetypes.moc"
