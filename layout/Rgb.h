// A colour as its red, green and blue parts, 0 to 255 each.
#pragma once

#include <cstdint>

namespace orvex {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr Rgb() = default;
    constexpr Rgb(int r, int g, int b)
        : red(static_cast<std::uint8_t>(r)), green(static_cast<std::uint8_t>(g)), blue(static_cast<std::uint8_t>(b))
    {
    }
    // A pixel of a cairo RGB24 or ARGB32 surface (0xAARRGGBB; alpha ignored).
    static constexpr Rgb FromPixel(std::uint32_t pixel)
    {
        return Rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // The parts as cairo takes them, 0 to 1.
    constexpr double Red() const { return red / 255.0; }
    constexpr double Green() const { return green / 255.0; }
    constexpr double Blue() const { return blue / 255.0; }
    // The colour as a cairo pixel without alpha, 0xRRGGBB.
    constexpr std::uint32_t Pixel() const
    {
        return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
    }

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace orvex
