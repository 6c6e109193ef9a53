#include "layout/ShownSettings.h"

#include "layout/DisplaySettings.h"
#include "layout/PageTheme.h"
#include "layout/TypesettingRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orvex {

namespace {

int Scale(int value, int percent)
{
    const long long scaled = (static_cast<long long>(value) * percent + (value < 0 ? -50 : 50)) / 100;
    return static_cast<int>(std::clamp<long long>(scaled, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

int ClampZoom(int percent)
{
    return std::clamp(percent, kMinZoom, kMaxZoom);
}

int ShownTheme(const DisplaySettings& stored)
{
    switch (stored.Contrast) {
    case 1:
        return static_cast<int>(PageTheme::HighContrast);
    case 2:
        return static_cast<int>(PageTheme::HighContrastInverse);
    default:
        return stored.Theme;
    }
}

int ShownZoom(const DisplaySettings& stored)
{
    const long long scale = std::clamp(stored.TextScale, 25, 400);
    return static_cast<int>(ClampZoom(stored.Zoom) * scale / 100);
}

int WholeCharacterWidth(const DisplaySettings& shown)
{
    // The rules the next layout of `shown` takes.
    return RulesFor(shown).MeasureUnit(shown);
}

bool FitShownSettings(const DisplaySettings& stored, int paneWidth, int paneHeight, int characterWidth,
                      DisplaySettings& shown)
{
    const int zoom = ShownZoom(stored);
    int normal = stored.WidthNormal;
    int max = stored.WidthMax;
    int left = stored.Left;
    int top = stored.Top;
    const bool vertical = shown.Vertical != 0;  // the page's own, which may differ for a while
    const int pane = vertical ? paneHeight : paneWidth;
    if (stored.Fit && pane > 0) {
        const long long allowance = std::max(0LL, Scale(max, zoom) - static_cast<long long>(Scale(normal, zoom)));
        // The page across a vertical page is as long as a horizontal one's
        // (Left and Right), its text between Top and Bottom: the larger pair
        // is kept clear.
        const long long sides = static_cast<long long>(stored.Left) + stored.Right;
        const long long margins = vertical ? std::max(sides, static_cast<long long>(stored.Top) + stored.Bottom)
                                           : sides;
        // At least one body character a line, whatever the pane.
        const long long least = std::max(1, std::abs(shown.Styles[StyleKind::Normal].Font.pixelSize));
        const long long room = pane - margins - allowance;
        long long fitted = std::max(least, std::min<long long>(Scale(normal, zoom), room));
        // Whole characters: a full line of them needs no stretching.
        if (characterWidth > 0)
            fitted = std::max(1LL, fitted / characterWidth) * characterWidth;
        normal = static_cast<int>(fitted);
        max = static_cast<int>(std::min<long long>(INT_MAX, fitted + allowance));
        // The slack left beside a measure narrower than the pane goes to
        // both sides alike.
        const long long slack = room - fitted;
        if (slack > 1) {
            if (vertical)
                top = static_cast<int>(std::min<long long>(INT_MAX, top + slack / 2));
            else
                left = static_cast<int>(std::min<long long>(INT_MAX, left + slack / 2));
        }
    }
    const bool changed = shown.WidthNormal != normal || shown.WidthMax != max || shown.Left != left || shown.Top != top;
    shown.WidthNormal = normal;
    shown.WidthMax = max;
    shown.Left = left;
    shown.Top = top;
    return changed;
}

void DeriveShownSettings(const DisplaySettings& stored, int paneWidth, int paneHeight, PaintDevice& device,
                         DisplaySettings& shown)
{
    shown = stored;
    shown.Theme = ShownTheme(stored);
    const int zoom = ShownZoom(stored);
    if (zoom != 100) {
        for (const StyleKind style : StoredStyleKinds()) {
            FontSpec font = stored.Styles[style].Font;
            // 0 is the default size, which is not scaled.
            if (font.pixelSize != 0)
                font.pixelSize = Scale(font.pixelSize, zoom) != 0 ? Scale(font.pixelSize, zoom)
                                                                  : (font.pixelSize > 0 ? 1 : -1);
            shown.SetStyleFont(style, font, device);
        }
        shown.DeriveSymbolStyles(device);
    }
    FitShownSettings(stored, paneWidth, paneHeight, 0, shown);
}

}  // namespace orvex
