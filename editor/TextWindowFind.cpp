// The editor's side of find and replace.
#include "editor/TextWindow.h"

#include "editor/FindWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Text.h"

void TextWindow::Find(const QString& find, const QString& replacement)
{
    platform::silently([&] {
        // Every search starts at the first byte, so a repeated find selects the same occurrence. An
        // empty find text never matches.
        const int position = platform::InStrB(1, TextField->Text(), find);
        if (position == 0) {
            platform::Beep();
            platform::MsgBox(QStringLiteral("テキスト「") + find + QStringLiteral("」は見つかりませんでした"));
            return;
        }
        TextField->setSelStartB(position - 1);
        TextField->setSelLengthB(platform::LenB(find));
        if (FindWindow::instance().ReplaceButton->Enabled())
            TextField->setSelText(replacement);
    });
}
