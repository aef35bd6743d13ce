#pragma once

#include "platform/NotePlayer.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"

// The note keyboard window. (Until the note keyboard lands: its window with the note player and the
// instrument menu, and the defaults its Open handlers set.)
class ZOZEV : public platform::Window, public platform::ImplicitInstance<ZOZEV> {
    Q_OBJECT
public:
    ZOZEV();
    void Event_Open() override;

    platform::PopupMenu* MusicPopupMenu = nullptr;
    platform::NotePlayer* NotePlayer1 = nullptr;
};
