// The short-lived context through which body text is measured and drawn:
// wraps one device, realises the font of each run style, keeps the metrics
// and orientation flags the measuring code reads, and on End puts the device
// back as it found it, deleting every font it realised. Made on the stack of
// one layout pass or one paint. Calling order: Begin, SetBaseFont, any number
// of ApplyRunStyle each followed by measuring or drawing, End.
#pragma once

#include "layout/FontTypes.h"
#include "layout/PaintDevice.h"
#include "layout/RunStyle.h"

namespace orvex {

class DisplaySettings;

class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();  // Ends the painter if End was not called.
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    void Begin(PaintDevice* device);
    // Realises and measures the base font (always the Normal style's font).
    void SetBaseFont(const LogFont& font, const DisplaySettings& settings);
    // Makes the font and colour of a run style current.
    void ApplyRunStyle(RunStyle style, const DisplaySettings& settings);
    // Extent of `count` bytes in the selected font.
    TextExtent MeasureText(const Byte* bytes, int count);
    void End();

    // Applies the vertical face rule to `font` for a style whose measured
    // character set is `charSet` ("@" face when 128; escapement 2700 always).
    static void ApplyVerticalFaceRule(LogFont& font, int charSet);

    PaintDevice* Device = nullptr;  // not owned
    FontHandle SavedFont = 0;
    FontHandle CurrentFont = 0;
    TextMetrics CurrentMetrics;
    int CurrentRotated = 0;
    int CurrentFixedPitch = 0;
    int CurrentAdvanceFromHeight = 0;
    LogFont BaseLogFont;
    FontHandle BaseFont = 0;
    TextMetrics BaseMetrics;
    int BaseAdvanceFromHeight = 0;
    int BaseFixedPitch = 0;
    int BaseRotated = 0;
};

}  // namespace orvex
