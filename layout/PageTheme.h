// The page colours the reader can choose, and what each draws with: text,
// links and emphasis dots stay readable on every page; pictures are drawn as
// they are, in a frame just outside them so their edge shows on every page
// (at least 3:1 against the page).
#pragma once

#include "layout/PaintDevice.h"

#include <algorithm>

namespace orvex {

// The stored themes, then the shown-only ones the desktop's high-contrast
// theme (dark on light, light on dark) puts in their place.
enum class PageTheme { Light = 0, Sepia = 1, Dark = 2, HighContrast = 3, HighContrastInverse = 4 };

struct ThemeColours {
    Rgb page;
    Rgb text;
    Rgb link;
    Rgb frame;      // around pictures
    Rgb selection;  // under selected text, which keeps the text and link colours
};

inline PageTheme ClampTheme(int theme)
{
    return static_cast<PageTheme>(std::clamp(theme, 0, 2));
}

inline ThemeColours ColoursOf(int theme)
{
    if (theme == static_cast<int>(PageTheme::HighContrast))
        return {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 0, 170), Rgb(0, 0, 0), Rgb(160, 200, 255)};
    if (theme == static_cast<int>(PageTheme::HighContrastInverse))
        return {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 255, 255), Rgb(0, 72, 150)};
    switch (ClampTheme(theme)) {
    case PageTheme::Sepia:
        return {Rgb(244, 236, 216), Rgb(64, 48, 32), Rgb(0, 112, 0), Rgb(136, 116, 88), Rgb(214, 190, 140)};
    case PageTheme::Dark:
        return {Rgb(32, 32, 32), Rgb(220, 220, 214), Rgb(120, 208, 120), Rgb(128, 128, 128), Rgb(40, 76, 118)};
    case PageTheme::Light:
    case PageTheme::HighContrast:
    case PageTheme::HighContrastInverse:
        break;
    }
    return {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 128, 0), Rgb(128, 128, 128), Rgb(176, 208, 250)};
}

}  // namespace orvex
