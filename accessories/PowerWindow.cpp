/*
 * The card window holds four corner canvases, a centre canvas and three multiline titles, and each
 * canvas paints its own backdrop stretched. Open sizes the card to 800 x 600 at 0, 0, lays the
 * canvases out through CardCanvasLayout and places the titles. It then links the palette
 * (ExWindow) above the card, gives the palette fresh copy pictures and takes the undo snapshot.
 * Resizing lays the canvases out again from the window's current size. enableFormatItems is shared
 * with the palette so that its strip enables the same items, and Pwin and the EXtools item follow
 * whether the card is open.
 */
#include "accessories/PowerWindow.h"

#include "accessories/CardCanvasLayout.h"
#include "accessories/Clock1.h"
#include "accessories/ExWindow.h"
#include "accessories/catWindow.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "platform/Picture.h"
#include "shell/App.h"

using platform::Bounds;
using platform::Canvas;
using platform::Locks;
using platform::StaticText;

namespace {

platform::WindowLayout cardLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Card");
    l.width = 400;  // Open makes it 800 x 600
    l.height = 300;
    l.minWidth = 64;
    l.minHeight = 64;
    l.maxWidth = 32000;
    l.maxHeight = 32000;
    l.resizable = true;
    l.liveResize = true;
    l.minimizeBox = true;
    l.maximizeBox = true;
    l.menuBarVisible = true;
    return l;
}

// These sizes fix the card at Open, and through it the size of the palette's copy pictures.
constexpr int kCardWidth = 800;
constexpr int kCardHeight = 600;

// Where the titles stand once the card is open. They are laid out here once; later only their edge
// locks move them.
constexpr Bounds kTextMainAtOpen{100, 250, 700, 300};
constexpr Bounds kTextcreditAtOpen{100, 380, 700, 200};
constexpr Bounds kTextTitleAtOpen{100, 70, 650, 700};

// Styles a freshly added title and returns it, so each title is added and styled in one
// expression: black, left-aligned, multiline, in the given size.
StaticText* makeTitle(StaticText* title, double size)
{
    title->setTextStyle(QStringLiteral("平成明朝"), size);
    title->setTextColor(platform::RGB(0, 0, 0));
    title->setAlignment(StaticText::AlignLeft);
    title->setMultiline(true);
    return title;
}

}  // namespace

PowerWindow::PowerWindow()
    : Window(cardLayout())
{
    // These bounds fit the 400 x 300 layout. Open replaces every one of them, and layOutCanvases
    // sets all five canvases whatever their locks.
    Canvas1 = add<Canvas>(QStringLiteral("Canvas1"), {0, 0, 200, 150}, Locks::all());
    Canvas2 = add<Canvas>(QStringLiteral("Canvas2"), {200, 0, 200, 150}, Locks::all());
    Canvas3 = add<Canvas>(QStringLiteral("Canvas3"), {0, 150, 200, 150}, Locks::all());
    Canvas4 = add<Canvas>(QStringLiteral("Canvas4"), {200, 150, 200, 150}, Locks::all());
    CenterCanvas = add<Canvas>(QStringLiteral("CenterCanvas"), {100, 0, 200, 300}, Locks::leftTop());
    TextMain = makeTitle(add<StaticText>(QStringLiteral("TextMain"), Bounds{105, 98, 233, 85}, Locks::all(),
                                         QStringLiteral("MAIN TEXT")),
                         96);
    TextTitle = makeTitle(add<StaticText>(QStringLiteral("TextTitle"), Bounds{90, 30, 200, 61}, Locks::leftTop(),
                                          QStringLiteral("Title\r")),
                          72);
    Textcredit = makeTitle(add<StaticText>(QStringLiteral("Textcredit"), Bounds{90, 225, 248, 62}, Locks::all(),
                                           QStringLiteral("CREDIT")),
                           72);

    Canvas1->onPaint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
    Canvas2->onPaint = [this](platform::Graphics& g) { Canvas2_Paint(g); };
    Canvas3->onPaint = [this](platform::Graphics& g) { Canvas3_Paint(g); };
    Canvas4->onPaint = [this](platform::Graphics& g) { Canvas4_Paint(g); };
    CenterCanvas->onPaint = [this](platform::Graphics& g) { CenterCanvas_Paint(g); };

    AddMenuHandlers();
}

void PowerWindow::Canvas1_Paint(platform::Graphics& g)
{
    Canvas1->PaintStretchedBackdrop(g);
}

void PowerWindow::Canvas2_Paint(platform::Graphics& g)
{
    Canvas2->PaintStretchedBackdrop(g);
}

void PowerWindow::Canvas3_Paint(platform::Graphics& g)
{
    Canvas3->PaintStretchedBackdrop(g);
}

void PowerWindow::Canvas4_Paint(platform::Graphics& g)
{
    Canvas4->PaintStretchedBackdrop(g);
}

void PowerWindow::CenterCanvas_Paint(platform::Graphics& g)
{
    CenterCanvas->PaintStretchedBackdrop(g);
}

void PowerWindow::AddMenuHandlers()
{
    addMenuHandler(QStringLiteral("MyTextColor"), [this](int index) { return _MyTextColor_Action(index); });
    // Handlers for items without an index are wrapped explicitly in std::function<bool()> so that
    // the no-index overload of addMenuHandler is chosen.
    addMenuHandler(QStringLiteral("EXtools"), std::function<bool()>([this] { return _EXtools_Action(); }));
    addMenuHandler(QStringLiteral("FontFontname"), [this](int index) { return _FontFontname_Action(index); });
    addMenuHandler(QStringLiteral("EditUndo"), std::function<bool()>([this] { return _EditUndo_Action(); }));
    addMenuHandler(QStringLiteral("ColorPicker"), std::function<bool()>([this] { return _ColorPicker_Action(); }));
    addMenuHandler(QStringLiteral("Size"), [this](int index) { return _Size_Action(index); });
    addMenuHandler(QStringLiteral("StyleBold"), std::function<bool()>([this] { return _StyleBold_Action(); }));
    addMenuHandler(QStringLiteral("StyleItalic"), std::function<bool()>([this] { return _StyleItalic_Action(); }));
    addMenuHandler(QStringLiteral("StyleUnderline"),
                   std::function<bool()>([this] { return _StyleUnderline_Action(); }));
    addMenuHandler(QStringLiteral("StylePlainText"),
                   std::function<bool()>([this] { return _StylePlainText_Action(); }));
}

void PowerWindow::Event_Open()
{
    setLeft(0);
    setTop(0);
    // The window is resized here to 800 x 600, replacing the 400 x 300 it was built with.
    setWidth(kCardWidth);
    setHeight(kCardHeight);
    App::instance().Pwin = true;

    // The layout is taken from the fixed card size: each corner is 400 x 300 at (0,0), (400,0),
    // (0,300) and (400,300), and the centre starts at x 200, 400 wide and 600 high.
    const CardCanvasLayout canvases = CardCanvasLayout::forWindow(kCardWidth, kCardHeight);
    for (size_t i = 0; i < canvases.corners.size(); ++i)
        corners()[i]->setBounds(canvases.corners[i]);
    CenterCanvas->setBounds(canvases.centre);
    TextMain->setBounds(kTextMainAtOpen);
    Textcredit->setBounds(kTextcreditAtOpen);
    TextTitle->setBounds(kTextTitleAtOpen);

    // The palette's copies start afresh with every card, sized as the card lays itself out here.
    // Reaching the palette opens it when it is not open yet.
    ExWindow& palette = ExWindow::instance();
    // Reaching the palette opens it if it is not open yet, so a card always opens with its
    // palette.
    palette.floatAbove(*this);
    // The copies are sized to the layout above: 800 x 600 for the backdrop, 400 x 300 for each
    // corner and 400 x 600 for the centre.
    palette.ipicture = platform::NewPicture(kCardWidth, kCardHeight, 32);
    palette.picture1 = platform::NewPicture(kCardWidth / 2, kCardHeight / 2, 32);
    palette.picture2 = platform::NewPicture(kCardWidth / 2, kCardHeight / 2, 32);
    palette.picture3 = platform::NewPicture(kCardWidth / 2, kCardHeight / 2, 32);
    palette.picture4 = platform::NewPicture(kCardWidth / 2, kCardHeight / 2, 32);
    palette.Cpicture = platform::NewPicture(kCardWidth / 2, kCardHeight, 32);

    // This comes last because it reads the palette's fields, so the undo point is the card and
    // palette exactly as they opened.
    TakeUndoSnapshot();
}

void PowerWindow::Event_Close()
{
    // The card makes way for the clock and the cat, but card mode stays on: only the palette's Exit
    // and the card-mode item end it.
    Clock1::instance().Show();
    catWindow::instance().Show();
    // Pwin is cleared before the palette can close, so the palette's Close sees that no card is
    // left and makes the EXtools item ready again.
    App::instance().Pwin = false;
    // The empty text holds until a card in front sets it back to "Extools" in
    // Event_EnableMenuItems.
    App::instance().menuBar()->item(QStringLiteral("EXtools")).Text = QString();
}

void PowerWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void PowerWindow::Event_Resizing()
{
    // Because the card resizes live, the canvases follow while the user drags the edge; Resized
    // lays them out once more at the end.
    layOutCanvases();
}

void PowerWindow::Event_Resized()
{
    layOutCanvases();
}

void PowerWindow::layOutCanvases()
{
    // Only the canvases follow the window's halves: the titles keep to their edge locks, which the
    // platform has applied already.
    const CardCanvasLayout canvases = CardCanvasLayout::forWindow(Width(), Height());
    for (size_t i = 0; i < canvases.corners.size(); ++i)
        corners()[i]->setBounds(canvases.corners[i]);
    CenterCanvas->setBounds(canvases.centre);
    // Every canvas and then the window are redrawn, so each stretched backdrop fills its new size.
    for (Canvas* canvas : corners())
        canvas->Refresh(true);
    CenterCanvas->Refresh(true);
    Refresh(true);
}

void PowerWindow::Event_EnableMenuItems()
{
    enableFormatItems();
    // The palette's item is enabled and named only while a card is in front.
    platform::MenuItem& tools = App::instance().menuBar()->item(QStringLiteral("EXtools"));
    tools.Enabled = true;
    tools.Text = QStringLiteral("Extools");
}

const QStringList& PowerWindow::formatItems()
{
    // The palette forwards only these items to the card; EditUndo and EXtools are left out, so the
    // palette's strip does not forward them.
    static const QStringList items{
        QStringLiteral("MyTextColor"),    QStringLiteral("ColorPicker"), QStringLiteral("FontFontname"),
        QStringLiteral("Size"),           QStringLiteral("StyleBold"),   QStringLiteral("StyleItalic"),
        QStringLiteral("StyleUnderline"), QStringLiteral("StylePlainText"),
    };
    return items;
}

void PowerWindow::enableFormatItems()
{
    platform::MenuBar& bar = *App::instance().menuBar();
    // Menu titles and items are enabled by name, including several with no handler here.
    for (const char* name : {"ColorPicker", "menuTextSize", "Style", "StylePlainText", "StyleBold", "StyleItalic",
                             "StyleUnderline", "MySize"})
        bar.item(QString::fromLatin1(name)).Enabled = true;
    // The fixed counts, ten Size elements (0..9) and six MyTextColor elements (0..5), must match
    // the menu bar, since item is looked up by index.
    for (int i = 0; i <= 9; ++i) {
        bar.item(QStringLiteral("Size"), i).Enabled = true;
        platform::Application::DoEvents();
    }
    // The Font menu was filled at start-up; a font installed since has no element to enable.
    for (int i = 0; i <= platform::FontCount() - 1; ++i) {
        if (platform::MenuItem* element = bar.find(QStringLiteral("FontFontname"), i))
            element->Enabled = true;
        platform::Application::DoEvents();
    }
    bar.item(QStringLiteral("MyColor")).Enabled = true;
    for (int i = 0; i <= 5; ++i) {
        bar.item(QStringLiteral("MyTextColor"), i).Enabled = true;
        platform::Application::DoEvents();
    }
}

void PowerWindow::TakeUndoSnapshot()
{
    // The titles go into pretext1..3 and the palette's fields into PREX1..3, numbered the same
    // way: 1 title, 2 main, 3 credit.
    takeTitleSnapshot();
    const ExWindow& palette = ExWindow::instance();
    PREX1 = palette.TitleField->Text();
    PREX2 = palette.MainField->Text();
    PREX3 = palette.CreditField->Text();
}

void PowerWindow::takeTitleSnapshot()
{
    pretext1 = TextTitle->Text();
    pretext2 = TextMain->Text();
    pretext3 = Textcredit->Text();
}
