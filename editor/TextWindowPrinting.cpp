// The editor's page setup and printing. Sizes are in points, the units of the printer setup and of
// the printed page.
#include "editor/TextWindow.h"

#include "platform/Application.h"
#include "platform/Printing.h"

namespace {

// The page the text is laid out for when the window has no page setup of its own.
constexpr int kDefaultPageWidth = 540;
constexpr int kDefaultPageHeight = 648;
// A stored setup's page is taken this much smaller than its paper.
constexpr int kSetupInset = 36;
// The text block stands this far in from the paper's left and top edges...
constexpr int kBlockOffset = 36;
// ...and is this much narrower and shorter than the page.
constexpr int kBlockShrink = 48;

}  // namespace

bool TextWindow::_FilePageSetUp_Action()
{
    platform::PrinterSetup setup;
    if (!PageSetup.isEmpty())
        setup.setSetupString(PageSetup);
    if (setup.PageSetupDialog())
        PageSetup = setup.SetupString();
    return false;
}

bool TextWindow::_FilePrint_Action()
{
    platform::PrinterSetup setup;
    const platform::PrinterSetup* dialogSetup = nullptr;
    int pageWidth = kDefaultPageWidth;
    int pageHeight = kDefaultPageHeight;
    if (!PageSetup.isEmpty()) {
        setup.setSetupString(PageSetup);
        // Measured before the printer dialog runs: what is chosen there does not move the text block.
        pageWidth = setup.Width() - kSetupInset;
        pageHeight = setup.Height() - kSetupInset;
        dialogSetup = &setup;
    }
    const int blockHeight = pageHeight - kBlockShrink;
    // Every page carries one block, so the text's blocks are the pages the dialog offers to choose from.
    platform::StyledTextPrinter printer(*TextField->document(), pageWidth - kBlockShrink);
    const std::unique_ptr<platform::PrinterGraphics> job =
        platform::OpenPrinterDialog(dialogSetup, printer.BlockCount(blockHeight));
    if (!job)
        return false;

    while (!printer.Eof()) {
        printer.DrawBlock(*job, kBlockOffset, kBlockOffset, blockHeight);
        if (!printer.Eof())
            job->NextPage();
        platform::Application::DoEvents();
    }
    return false;
}
