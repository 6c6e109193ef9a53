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

bool IsNarrowCell(char32_t c)
{
    if (IsNarrowChar(c))
        return true;
    // Kana, CJK punctuation and ideographs, full-width forms: wide whether
    // Shift-JIS has them or not, so most characters of a Japanese line are
    // told without the table.
    if ((c >= 0x2E80 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6))
        return false;
    if (c < 0x10000 && UnicodeToCp932(c) != 0)
        return false;
    return !g_unichar_iswide(c);
}

int CharWidth(TextPainter& painter, const Byte* p, const Byte* end)
{
    int length = 0;
    const char32_t c = Utf8CharAt(p, end, length);
    if (painter.CurrentFixedPitch)
        return IsNarrowCell(c) || length == 1 ? painter.CurrentMetrics.averageCharWidth
                                              : painter.CurrentMetrics.maxCharWidth;
    return TextAdvance(painter, p, length);
}

}  // namespace orvex
