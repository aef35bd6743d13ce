#pragma once

#include "platform/Color.h"

#include <optional>

namespace platform {
class MenuBar;
}

// The "Size" and "Color" items of the Format menu, as every window that styles text through them reads
// them. Their check marks live on the one shared bar, so whichever window set them last, they stay.
namespace FormatMenu {

constexpr int kColorCount = 6;  // MyTextColor(0..5)
constexpr int kSizeCount = 10;  // Size(0..9)

// The colour of MyTextColor(index), or none outside the table.
std::optional<platform::Color> colorAt(int index);
// The text size of Size(index), or none outside the table.
std::optional<int> sizeAt(int index);

// Checks the colour element whose Index is `index` and clears the other five.
void markColor(platform::MenuBar& bar, int index);
void clearSizeMarks(platform::MenuBar& bar);
// Checks the size element whose caption reads `size` and clears the others; a size no caption names
// leaves all ten clear.
void markSize(platform::MenuBar& bar, int size);
// The number in the caption of Size(index).
int sizeInCaption(const platform::MenuBar& bar, int index);

}  // namespace FormatMenu
