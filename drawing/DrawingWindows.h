#pragma once

// The drawing tool's windows: the size dialog that starts it, the drawing window and its palette.
#include "drawing/DrawWindow.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
