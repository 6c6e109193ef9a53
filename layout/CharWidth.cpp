/*
 * Counts and measures Shift-JIS text; widths depend on the font current in the painter at the
 * call.
 */
#include "layout/CharWidth.h"

#include "layout/TextPainter.h"

namespace orvex {

int CountChars(const Byte* bytes, int length)
{
    int count = 0;
    // A lead byte cut off by the end still counts as one, as the step of 2 just passes `length`.
    for (int i = 0; i < length; i += IsLeadByte(bytes[i]) ? 2 : 1)
        ++count;
    return count;
}

int TextAdvance(TextPainter& painter, const Byte* bytes, int length)
{
    const TextExtent extent = painter.MeasureText(bytes, length);
    return painter.CurrentAdvanceFromHeight ? extent.height : extent.width;
}

int CharWidth(TextPainter& painter, const Byte* p, const Byte* end)
{
    const int length = CharLength(p, end);
    if (painter.CurrentFixedPitch)
        return length == 2 ? painter.CurrentMetrics.maxCharWidth : painter.CurrentMetrics.averageCharWidth;
    return TextAdvance(painter, p, length);
}

}  // namespace orvex
