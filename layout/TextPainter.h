// The short-lived context through which body text is measured and drawn:
// wraps one device, sets the font of each run style, keeps the metrics and
// orientation flags the measuring code reads, and on End gives the device
// back its font. Made on the stack of one layout pass or one paint. Calling
// order: Begin, SetBaseFont, any number of ApplyRunStyle each followed by
// measuring or drawing, End.
#pragma once

#include "layout/FontTypes.h"
#include "layout/PaintDevice.h"
#include "layout/RunStyle.h"

namespace orvex {

class DisplaySettings;
class TypesettingRules;

class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();  // Ends the painter if End was not called.
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Starts on `device` (not owned) in its default font.
    void Begin(PaintDevice* device);
    // Sets the base font (always the Normal style's font), vertical when
    // the settings write vertically, and the rules that size the headings
    // (the layout's; not owned). The device's font stays as it was, and the
    // base font unmeasured, until the first plain run.
    void SetBaseFont(const FontSpec& font, const DisplaySettings& settings, const TypesettingRules& rules);
    // Makes the font, underline and colour of a run style current.
    void ApplyRunStyle(RunStyle style, const DisplaySettings& settings);
    // Extent of `count` bytes in the current font.
    TextExtent MeasureText(const Byte* bytes, int count);
    void End();

    PaintDevice* Device = nullptr;  // not owned
    FontSpec CurrentFont;           // the font of the last run style applied
    FontMetrics CurrentMetrics;
    int CurrentRotated = 0;
    int CurrentFixedPitch = 0;
    int CurrentAdvanceFromHeight = 0;
    FontSpec BaseFont;
    int BaseRotated = 0;

private:
    const TypesettingRules* m_rules = nullptr;
    FontSpec m_savedFont;        // the device's font at Begin
    bool m_baseCurrent = false;  // the base font is the device's font
    // The base font's metrics and flags, measured at its first plain run.
    bool m_baseMeasured = false;
    FontMetrics m_baseMetrics;
    int m_baseAdvanceFromHeight = 0;
    int m_baseFixedPitch = 0;
};

}  // namespace orvex
