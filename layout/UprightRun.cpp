#include "layout/UprightRun.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"

namespace orvex {

int UprightRun::Draw(TextPainter& painter, const TypesettingRules&, const DisplaySettings& settings, int x, int y) const
{
    painter.ApplyRunStyle(Style, settings);
    PaintDevice& device = *painter.Device;
    const Byte* shown = Shown.empty() ? Start : reinterpret_cast<const Byte*>(Shown.data());
    const int count = Shown.empty() ? static_cast<int>(End - Start) : static_cast<int>(Shown.size());
    // Cells may overlap where a blank was taken out.
    const bool filled = device.SetTextBackground(false);
    const bool vertical = settings.Vertical != 0;
    if (!vertical) {
        device.ShowText(x + Lead, y, shown, count);
    } else if (!Across) {
        device.ShowText(x, y + Lead, shown, count);
    } else {
        // The column's cells lie left of x, its middle half a cell height
        // in; the horizontal text is centred on it and in the room along.
        const int column = painter.CurrentMetrics.height;
        FontSpec font = painter.CurrentFont;
        font.vertical = false;
        device.SetFont(font);
        const TextExtent extent = device.MeasureText(shown, count);
        const double scale = extent.width > Width && extent.width > 0 ? static_cast<double>(Width) / extent.width : 1.0;
        const int drawn = extent.width > Width ? Width : extent.width;
        device.ShowScaledText(x - column / 2 - drawn / 2, y + Lead + (Width - extent.height) / 2, shown, count, scale);
        device.SetFont(painter.CurrentFont);
    }
    device.SetTextBackground(filled);
    return Lead + Width;
}

}  // namespace orvex
