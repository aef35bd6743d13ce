#include "shell/frmApple.h"

namespace {
platform::WindowLayout aboutLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("名称未設定");
    l.width = 293;
    l.height = 187;
    l.frame = platform::FrameKind::PlainBox;
    l.backColor = platform::RGB(0, 0, 0);
    l.centred = true;
    return l;
}
}  // namespace

frmApple::frmApple()
    : Window(aboutLayout())
{
}
