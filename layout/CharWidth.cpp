/*
 * Advances come from whatever font the painter currently holds, so the run's style must be applied
 * first; single characters of a fixed-pitch font skip measuring.
 */
#include "layout/CharWidth.h"

#include "layout/TextPainter.h"
#include "document/UnicodeToCp932.h"

#include <glib.h>

namespace orvex {

int TextAdvance(TextPainter& painter, const Byte* bytes, int length)
{
    const TextExtent extent = painter.MeasureText(bytes, length);
    return painter.CurrentAdvanceFromHeight ? extent.height : extent.width;
}

// The rest of IsNarrowCell, for characters outside the common wide ranges.
bool IsNarrowCellByTable(char32_t c)
{
    // Any code counts as wide here, one-byte ones too: IsNarrowCell must already have answered for
    // those.
    if (c < 0x10000 && UnicodeToCp932(c) != 0)
        return false;
    return !g_unichar_iswide(c);
}

int CharWidth(TextPainter& painter, const Byte* p, const Byte* end)
{
    int length = 0;
    const char32_t c = Utf8CharAt(p, end, length);
    // A byte that starts no character has length 1 and takes the narrow cell, whatever it decodes
    // to.
    if (painter.CurrentFixedPitch)
        return IsNarrowCell(c) || length == 1 ? painter.CurrentMetrics.averageCharWidth
                                              : painter.CurrentMetrics.maxCharWidth;
    return TextAdvance(painter, p, length);
}

}  // namespace orvex
