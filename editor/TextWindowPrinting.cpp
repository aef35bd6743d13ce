// The editor's page setup and printing of its text.
#include "editor/TextWindow.h"

bool TextWindow::_FilePageSetUp_Action()
{
    return false;
}

bool TextWindow::_FilePrint_Action()
{
    return false;
}
