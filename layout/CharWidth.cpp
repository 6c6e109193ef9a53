#include "layout/CharWidth.h"

#include "layout/TextPainter.h"

namespace orvex {

int TextAdvance(TextPainter& painter, const Byte* bytes, int length)
{
    const TextExtent extent = painter.MeasureText(bytes, length);
    return painter.CurrentAdvanceFromHeight ? extent.height : extent.width;
}

int CharWidth(TextPainter& painter, const Byte* p, const Byte* end)
{
    int length = 0;
    const char32_t c = Utf8CharAt(p, end, length);
    if (painter.CurrentFixedPitch)
        return IsNarrowChar(c) || length == 1 ? painter.CurrentMetrics.averageCharWidth
                                              : painter.CurrentMetrics.maxCharWidth;
    return TextAdvance(painter, p, length);
}

}  // namespace orvex
