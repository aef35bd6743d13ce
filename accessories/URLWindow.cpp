/*
 * Builds a two-pane browser window with two address fields on two rows, each with its own "Go"
 * button that loads the field's text into its own HTML viewer. The two viewers sit side by side
 * below the fields. The constructor wires the three buttons to their handlers, and Event_Resized
 * shares the window's width between the viewers after each resize. The "Back" button starts
 * disabled, is the cancel button, and closes the window when pressed.
 */
#include "accessories/URLWindow.h"

#include "platform/Text.h"

using platform::Bounds;
using platform::Locks;

const QString URLWindow::LeftHomeAddress = QStringLiteral("https://www.google.co.jp");
const QString URLWindow::RightHomeAddress = QStringLiteral("https://www.u-tokyo.ac.jp");

namespace {

// At 800 by 566 the two 400-wide viewers, starting at y=80 and 480 tall, just cover the width and
// reach down to 560.
platform::WindowLayout browserLayout()
{
    return {
        .title = QStringLiteral("Lumo-Browser"),
        .width = 800,
        .height = 566,
        .resizable = true,
        .liveResize = true,
        .backColor = platform::RGB(0, 0, 0),
    };
}

// Gives both address fields the same look: 12-point System text, black on white, with a border.
void styleAddressField(platform::TextField& field)
{
    field.setTextStyle(QStringLiteral("System"), 12);
    field.setBorder(true);
    field.setTextColor(platform::RGB(0, 0, 0));
    field.setBackColor(platform::RGB(255, 255, 255));
}

}  // namespace

URLWindow::URLWindow()
    : Window(browserLayout())
{
    FindText = add<platform::TextField>(QStringLiteral("FindText"), Bounds{66, 12, 296, 22}, Locks::leftTop(),
                                        LeftHomeAddress);
    styleAddressField(*FindText);

    BackButton = add<platform::PushButton>(QStringLiteral("BackButton"), Bounds{477, 11, 71, 22}, Locks::leftTop(),
                                           QStringLiteral("Back"));
    BackButton->setTextStyle(QStringLiteral("System"), 12);
    BackButton->setCancel(true);
    BackButton->setEnabled(false);

    URLButton = add<platform::PushButton>(QStringLiteral("URLButton"), Bounds{382, 12, 60, 21}, Locks::leftTop(),
                                          QStringLiteral("Go"));
    URLButton->setTextStyle(QStringLiteral("System"), 12, true);
    // Only the left "Go" is made the default button; URLButton1 gets the same bold text but no
    // default role.
    URLButton->setDefault(true);

    HTMLViewer1 = add<platform::HTMLViewer>(QStringLiteral("HTMLViewer1"), Bounds{0, 80, 400, 480}, Locks::all());
    HTMLViewer2 = add<platform::HTMLViewer>(QStringLiteral("HTMLViewer2"), Bounds{400, 80, 400, 480}, Locks::all());

    FindText2 = add<platform::TextField>(QStringLiteral("FindText2"), Bounds{66, 44, 296, 22}, Locks::leftTop(),
                                         RightHomeAddress);
    styleAddressField(*FindText2);

    URLButton1 = add<platform::PushButton>(QStringLiteral("URLButton1"), Bounds{382, 45, 60, 21}, Locks::leftTop(),
                                           QStringLiteral("Go"));
    URLButton1->setTextStyle(QStringLiteral("System"), 12, true);

    // Fields and buttons first, then the pages: a page keeps Tab for its own links once it has it.
    setTabOrder({FindText, BackButton, URLButton, FindText2, URLButton1, HTMLViewer1, HTMLViewer2});

    BackButton->onAction = [this] { BackButton_Action(); };
    URLButton->onAction = [this] { URLButton_Action(); };
    URLButton1->onAction = [this] { URLButton1_Action(); };
}

void URLWindow::BackButton_Action()
{
    Close();
}

void URLWindow::URLButton_Action()
{
    // Loads the field's text exactly as typed, with no check or completion of the address.
    HTMLViewer1->LoadURL(FindText->Text());
}

void URLWindow::URLButton1_Action()
{
    HTMLViewer2->LoadURL(FindText2->Text());
}

void URLWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void URLWindow::Event_Resized()
{
    // The locks stretch both pages with the window; this shares the width between them again.
    const int w2 = platform::toInt32(Width() / 2.0);
    // For example, a window 1000 wide gives w2 = 500, so each viewer is 500 wide and the right one
    // starts at x=500; heights are left to the locks.
    HTMLViewer1->setWidth(w2);
    HTMLViewer2->setWidth(w2);
    HTMLViewer1->setLeft(0);
    HTMLViewer2->setLeft(w2);
}
