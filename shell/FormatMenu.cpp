/*
 * Maps the Format menu's Size and MyTextColor arrays to fixed tables by element index, and sets
 * their check marks on a given bar. The lookups return none for an index outside a table.
 */
#include "shell/FormatMenu.h"

#include "platform/Menu.h"
#include "platform/Text.h"

#include <array>

namespace FormatMenu {

namespace {

const QString kColorArray = QStringLiteral("MyTextColor");
const QString kSizeArray = QStringLiteral("Size");

// The red, green and blue elements pass 256; RGB clamps it, so they come out as pure 255.
constexpr std::array<platform::Color, kColorCount> kColors = {
    platform::RGB(0, 0, 0),       platform::RGB(256, 0, 0),    platform::RGB(0, 256, 0),
    platform::RGB(0, 0, 256),     platform::RGB(192, 64, 192), platform::RGB(240, 24, 128),
};

// Kept in step with the ten Size captions the menu builder writes, so sizeAt(3) gives 14 while
// Size(3) reads "14".
constexpr std::array<int, kSizeCount> kSizes = {9, 10, 12, 14, 18, 24, 36, 48, 72, 128};

}  // namespace

std::optional<platform::Color> colorAt(int index)
{
    if (index < 0 || index >= kColorCount)
        return std::nullopt;
    return kColors[static_cast<size_t>(index)];
}

std::optional<int> sizeAt(int index)
{
    if (index < 0 || index >= kSizeCount)
        return std::nullopt;
    return kSizes[static_cast<size_t>(index)];
}

void markColor(platform::MenuBar& bar, int index)
{
    for (int i = 0; i < kColorCount; ++i) {
        platform::MenuItem& element = bar.item(kColorArray, i);
        // Compares each element's own Index, which the builder sets to its position. So
        // markColor(bar, 2) checks Green alone, and an index outside 0 to 5 clears all six.
        element.Checked = element.Index == index;
    }
}

void clearSizeMarks(platform::MenuBar& bar)
{
    for (int i = 0; i < kSizeCount; ++i)
        bar.item(kSizeArray, i).Checked = false;
}

void markSize(platform::MenuBar& bar, int size)
{
    const QString caption = platform::Str(size);
    for (int i = 0; i < kSizeCount; ++i) {
        platform::MenuItem& element = bar.item(kSizeArray, i);
        element.Checked = element.Text == caption;
    }
}

int sizeInCaption(const platform::MenuBar& bar, int index)
{
    return platform::toInt32(platform::Val(bar.item(kSizeArray, index).Text));
}

}  // namespace FormatMenu
