#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// A 24-bit RGB colour, as the windows store and compare colours.
struct Color {
    std::uint32_t rgb = 0;  // 0xRRGGBB

    constexpr int red() const { return static_cast<int>((rgb >> 16) & 0xff); }
    constexpr int green() const { return static_cast<int>((rgb >> 8) & 0xff); }
    constexpr int blue() const { return static_cast<int>(rgb & 0xff); }
    QColor toQColor() const { return QColor(red(), green(), blue()); }
    static Color fromQColor(const QColor& c) { return Color{static_cast<std::uint32_t>(c.rgb() & 0xffffff)}; }
    friend constexpr bool operator==(Color a, Color b) { return a.rgb == b.rgb; }
};

// Builds a colour from components, each clamped to 0..255: RGB(256, 0, 0) is pure red.
constexpr Color RGB(int r, int g, int b)
{
    auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return Color{(clamp(r) << 16) | (clamp(g) << 8) | clamp(b)};
}

}  // namespace platform
