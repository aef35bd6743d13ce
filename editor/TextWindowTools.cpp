// The editor's launchers of the tools, the find dialog and the about box, and the viewer commands
// that are registered under names no menu item carries.
#include "editor/TextWindow.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/URLWindow.h"
#include "accessories/catWindow.h"
#include "calculator/CalcWindow.h"
#include "drawing/DrawingWindows.h"
#include "editor/FindWindow.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "shell/App.h"
#include "shell/WindowPlacement.h"
#include "shell/frmApple.h"
#include "statistics/C2Window.h"

namespace {

// The default editor window's message line, whichever window runs the command.
void tellOnMessageLine(const QString& message)
{
    // Writes only while App's CatWin flag is set; otherwise the message is dropped.
    if (App::instance().CatWin)
        TextWindow::writeMessageLine(message);
}

// Arguments reach place in the order top, left, width, height, so callers pass the vertical
// position first.
void placeViewer(int top, int left, int width, int height)
{
    place(CanvasWindow::instance(), {top, left, width, height});
}

}  // namespace

bool TextWindow::_EditFind_Action()
{
    FindWindow::instance().Show();
    return false;
}

bool TextWindow::_mnuApple_Action()
{
    frmApple::instance().Show();
    return false;
}

bool TextWindow::_mnuBrowser_Action()
{
    URLWindow::instance().Show();
    return false;
}

bool TextWindow::_mnuCalc_Action()
{
    CalcWindow::instance().Show();
    return false;
}

bool TextWindow::_mnuC2_Action()
{
    C2Window::instance().Show();
    return false;
}

bool TextWindow::_Aclock_Action()
{
    // ClkWin decides between showing and closing the clock. This method only reads the flag and
    // never sets it.
    if (!App::instance().ClkWin)
        Clock1::instance().Show();
    else
        Clock1::instance().Close();
    return false;
}

bool TextWindow::_mnuCat_Action()
{
    // The cat and the viewer share one place on the screen.
    if (!App::instance().CatWin) {
        // The cat is shown before the viewer is closed. The reverse branch shows the viewer after
        // the cat is closed.
        catWindow::instance().Show();
        CanvasWindow::instance().Close();
    } else {
        catWindow::instance().Close();
        CanvasWindow::instance().Show();
    }
    return false;
}

bool TextWindow::_mnuDraw_Action()
{
    // The message is written before the sizing window opens, so it appears even if that window
    // never finishes.
    tellOnMessageLine(QStringLiteral("Running Lumo-Draw."));
    SizeWindow::instance().Show();
    return false;
}

bool TextWindow::_mnuZOZEV_Action()
{
    tellOnMessageLine(QStringLiteral("Run ZOZEV."));
    ZOZEV::instance().Show();
    return false;
}

bool TextWindow::_mnuZOZEV2_Action()
{
    return false;
}

bool TextWindow::_OpenGRF_Action()
{
    App& app = App::instance();
    // The file is asked for first. So cancelling still takes the viewer out of movie mode (closed,
    // QTF cleared, shown again), but leaves GRF unchanged and sets no picture.
    const auto file = platform::GetOpenFolderItem(QStringLiteral("accept/all"));
    if (app.QTF) {
        CanvasWindow::instance().Close();
        app.QTF = false;
        CanvasWindow::instance().Show();
    }
    if (file) {
        CanvasWindow::instance().setBackdrop(platform::openChosenPicture(*file));
        // GRF is set only when a picture was chosen.
        app.GRF = true;
    }
    return false;
}

bool TextWindow::_mnuQT_Action()
{
    App& app = App::instance();
    const auto file = platform::GetOpenFolderItem(QStringLiteral("video/quicktime"));
    // Mirrors _OpenGRF_Action: a viewer in picture mode is closed, has GRF cleared and is shown
    // again before the movie goes in.
    if (app.GRF) {
        CanvasWindow::instance().Close();
        app.GRF = false;
        CanvasWindow::instance().Show();
    }
    if (file) {
        CanvasWindow::instance().MoviePlayer1->setMovie(file->openAsMovie());
        CanvasWindow::instance().MoviePlayer1->Play();
    }
    // QTF is set even when the dialog is cancelled, whereas _OpenGRF_Action sets GRF only for a
    // chosen file.
    app.QTF = true;
    return false;
}

bool TextWindow::_CanFull_Action()
{
    // Msize picks the larger screen box. Either way the viewer's corner sits at (1, 1).
    if (App::instance().Msize)
        placeViewer(1, 1, 800, 600);
    else
        placeViewer(1, 1, 640, 480);
    return false;
}

bool TextWindow::_CanDefolt_Action()
{
    App& app = App::instance();
    // Because the cat and the viewer share one place, the viewer replaces the cat before it is
    // placed.
    if (app.CatWin) {
        catWindow::instance().Close();
        CanvasWindow::instance().Show();
    }
    // With Msize set, the default is a 219-point square at top 245, left 565; otherwise it is a
    // 160 square at top 230, left 470.
    if (app.Msize)
        placeViewer(245, 565, 219, 219);
    else
        placeViewer(230, 470, 160, 160);
    return false;
}

bool TextWindow::_CanOriginal_Action()
{
    const platform::PicturePtr picture = CanvasWindow::instance().Backdrop();
    // With no backdrop the viewer is left where it is.
    if (!picture)
        return false;
    // The viewer moves to top 40, left 6 and takes the picture's own height and width.
    CanvasWindow::instance().setTop(40);
    CanvasWindow::instance().setLeft(6);
    CanvasWindow::instance().setHeight(picture->Height());
    CanvasWindow::instance().setWidth(picture->Width());
    return false;
}
