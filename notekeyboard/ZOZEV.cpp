#include "notekeyboard/ZOZEV.h"

#include "shell/App.h"

namespace {
platform::WindowLayout keyboardLayout()
{
    return {
        .title = QStringLiteral("ZOZEV VELTA"),
        .width = 880,
        .height = 495,
        .backColor = platform::RGB(0, 0, 0),
    };
}

QStringList programRows()
{
    QStringList rows;
    for (int program = 1; program <= 128; ++program)
        rows << QStringLiteral("@Program %1").arg(program);
    return rows;
}
}  // namespace

ZOZEV::ZOZEV()
    : Window(keyboardLayout())
{
    MusicPopupMenu = add<platform::PopupMenu>(QStringLiteral("MusicPopupMenu"), {20, 20, 200, 22},
                                              platform::Locks::leftTop(), programRows());
    NotePlayer1 = new platform::NotePlayer(this, QStringLiteral("NotePlayer1"), 1);
    MusicPopupMenu->onOpen = [this] {
        App& app = App::instance();
        app.MyVelocity = 64;
        NotePlayer1->PlayNote(app.LastPitch, 0);
        app.MyInstrument = MusicPopupMenu->ListIndex() + 1;
    };
    NotePlayer1->onOpen = [this] { NotePlayer1->setInstrument(App::instance().MyInstrument); };
}

void ZOZEV::Event_Open()
{
    App& app = App::instance();
    NotePlayer1->PlayNote(app.LastPitch, 0);
    app.MyInstrument = MusicPopupMenu->ListIndex() + 1;
}
