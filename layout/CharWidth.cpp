#include "layout/CharWidth.h"

#include "layout/TextPainter.h"

namespace orvex {

int CountChars(const Byte* bytes, int length)
{
    int count = 0;
    for (int i = 0; i < length; i += IsLeadByte(bytes[i]) ? 2 : 1)
        ++count;
    return count;
}

int TextAdvance(TextPainter& painter, const Byte* bytes, int length)
{
    const TextExtent extent = painter.MeasureText(bytes, length);
    return painter.CurrentAdvanceFromHeight ? extent.cy : extent.cx;
}

int CharWidth(TextPainter& painter, const Byte* p, const Byte* end)
{
    const int length = CharLength(p, end);
    if (painter.CurrentFixedPitch)
        return length == 2 ? painter.CurrentMetrics.tmMaxCharWidth : painter.CurrentMetrics.tmAveCharWidth;
    return TextAdvance(painter, p, length);
}

}  // namespace orvex
