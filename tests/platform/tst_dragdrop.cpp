/*
 * Checks that a drop goes to the control under the point that accepts its file type or picture,
 * and otherwise falls through to the control beneath it. It also checks that an unreadable dropped
 * picture is reported after the drop, and that drags carry their rectangle and picture.
 * initTestCase registers the file types once. Each drop test builds a TestWindow with Canvas
 * controls that declare what they accept and record what onDropObject receives, then delivers mime
 * data with simulateDrop. The drag test swaps in a handler that collects each started DragItem.
 */
#include "platform/Controls.h"
#include "platform/FileTypes.h"
#include "platform/Picture.h"
#include "tests/support/DropSimulator.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

// Drops reach the control under the point that takes them, else fall through to what lies beneath;
// drags carry a picture out of a window.
class DragDropTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dropsGoToTheControlThatTakesThem_data();
    void dropsGoToTheControlThatTakesThem();
    void aDroppedPictureThatCannotBeReadIsSaid();
    void aDragCarriesItsRectangleAndPicture();

private:
    // Writes the given bytes into the temporary folder and returns the path. Most rows only need
    // the file to exist, so the default content is one byte.
    QString fileNamed(const QString& name, const QByteArray& content = "x");
    QTemporaryDir m_dir;
};

namespace {

void addType(const char* name, const char* extensions, const char* macType)
{
    // The registry is global and the types are added in initTestCase, so they stay registered for
    // every test in this file.
    auto type = std::make_shared<platform::FileType>();
    type->Name = QString::fromUtf8(name);
    type->Extensions = QString::fromUtf8(extensions);
    type->MacType = QString::fromUtf8(macType);
    platform::FileTypeRegistry::instance().add(type);
}

}  // namespace

void DragDropTest::initTestCase()
{
    // Tests use this type's name to let a control take any file. It is how the canvas takes the
    // text file.
    addType("accept/all", "", "????");
    addType("audio/mp3", ".mp3", "");
    // Several extensions are separated by semicolons, and the "clip.MOV" row shows that the match
    // ignores case.
    addType("video/quicktime", ".moov;.mov;.qt", "MooV");
}

QString DragDropTest::fileNamed(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    writeFileBytes(path, content);
    return path;
}

void DragDropTest::dropsGoToTheControlThatTakesThem_data()
{
    QTest::addColumn<QString>("dropped");  // a file name, or "picture" for a dragged picture
    QTest::addColumn<QString>("takenBy");
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("sound file: the player") << "tone.mp3" << "player" << false;
    QTest::newRow("movie file: the player") << "clip.MOV" << "player" << false;
    QTest::newRow("text file: falls through to the canvas") << "notes.txt" << "canvas" << false;
    QTest::newRow("picture file: falls through, with its picture") << "photo.png" << "canvas" << true;
    QTest::newRow("dragged picture: falls through") << "picture" << "canvas" << true;
}

void DragDropTest::dropsGoToTheControlThatTakesThem()
{
    QFETCH(QString, dropped);
    QFETCH(QString, takenBy);
    QFETCH(bool, withPicture);

    platform::WindowLayout l;
    l.width = 200;
    l.height = 200;
    TestWindow window(l);
    // The canvas runs past the 200x200 window on every side, and the player sits inside it as its
    // child, so the point (50, 50) lies on both and the player gets the first chance to take the
    // drop.
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {-1, -1, 300, 300}, platform::Locks::all());
    auto* player = window.make<platform::Canvas>(QStringLiteral("Player"), {0, 0, 200, 150}, platform::Locks::all());
    player->setParentControl(canvas);
    canvas->AcceptPictureDrop();
    canvas->AcceptFileDrop(QStringLiteral("accept/all"));
    player->AcceptFileDrop(QStringLiteral("audio/mp3"));
    player->AcceptFileDrop(QStringLiteral("video/quicktime"));
    QString taker;
    bool gotPicture = false;
    QString gotFile;
    canvas->onDropObject = [&](platform::DragItem& item, int) {
        taker = QStringLiteral("canvas");
        gotPicture = item.PictureAvailable();
    };
    player->onDropObject = [&](platform::DragItem& item, int) {
        taker = QStringLiteral("player");
        gotPicture = item.PictureAvailable();
        gotFile = item.FolderItem().name();
    };
    window.openAndShow();

    std::unique_ptr<QMimeData> data;
    if (dropped == QLatin1String("picture")) {
        data = pictureMimeData(QImage(8, 8, QImage::Format_RGB32));
    } else if (dropped.endsWith(QLatin1String(".png"))) {
        const QString path = m_dir.filePath(dropped);
        // A real 4x4 image is written, so that the canvas, which accepts pictures, can read a
        // picture from the dropped file.
        QImage(4, 4, QImage::Format_RGB32).save(path);
        data = filesMimeData({path});
    } else {
        data = filesMimeData({fileNamed(dropped)});
    }

    QVERIFY(simulateDrop(window, QPoint(50, 50), *data));
    QCOMPARE(taker, takenBy);
    QCOMPARE(gotPicture, withPicture);
    // The player receives the file under the name it was dropped with, case included.
    if (takenBy == QLatin1String("player"))
        QCOMPARE(gotFile, dropped);
}

void DragDropTest::aDroppedPictureThatCannotBeReadIsSaid()
{
    ScriptedDialogs dialogs;
    platform::WindowLayout l;
    TestWindow window(l);
    auto* canvas = window.make<platform::Canvas>(QStringLiteral("Canvas1"), {0, 0, 200, 200}, platform::Locks::all());
    canvas->AcceptPictureDrop();
    canvas->AcceptFileDrop(QStringLiteral("accept/all"));
    // The flag starts true, so reading false afterwards shows that the handler ran and found no
    // picture.
    bool gotPicture = true;
    canvas->onDropObject = [&](platform::DragItem& item, int) { gotPicture = item.PictureAvailable(); };
    window.openAndShow();

    // A PNG signature and then nothing a decoder can use.
    QByteArray damaged("\x89PNG\r\n\x1a\n", 8);
    damaged += QByteArray(64, '\0');
    const auto data = filesMimeData({fileNamed(QStringLiteral("damaged.png"), damaged)});
    QVERIFY(simulateDrop(window, QPoint(50, 50), *data));
    QVERIFY(!gotPicture);
    QVERIFY(dialogs.messages.isEmpty());  // not inside the drop
    // The message only arrives once the event loop runs after the drop, so the check waits for it,
    // for up to kHangMs.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, testwait::kHangMs);
    QVERIFY(dialogs.messages.first().startsWith(QStringLiteral("「damaged.png」を画像として開けませんでした。")));
}

void DragDropTest::aDragCarriesItsRectangleAndPicture()
{
    QList<platform::DragItem> started;
    // Each item that would start a real drag is copied into the list instead. The handler is
    // cleared again before the checks.
    platform::setDragHandlerForTesting([&started](const platform::DragItem& item) { started << item; });

    platform::WindowLayout l;
    TestWindow window(l);
    window.openAndShow();
    // The bounds are kept as given even where they start outside the window.
    platform::DragItem empty = window.NewDragItem(-1, -1, 312, 317);
    empty.Drag();
    platform::DragItem withPicture = window.NewDragItem(0, 0, 10, 10);
    withPicture.setPicture(platform::Picture::create(3, 3));
    withPicture.Drag();
    platform::setDragHandlerForTesting({});

    QCOMPARE(started.size(), 2);
    QCOMPARE(started[0].bounds(), QRect(-1, -1, 312, 317));
    QVERIFY(!started[0].PictureAvailable());
    QVERIFY(started[1].PictureAvailable());
    QCOMPARE(started[1].Picture()->Width(), 3);
}

QTEST_MAIN(DragDropTest)
#include "tst_dragdrop.moc"
