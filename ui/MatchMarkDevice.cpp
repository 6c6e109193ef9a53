/*
 * Paints a box behind the part of a text piece that lies in the marked byte range, then has the
 * inner device draw the text over it. Both text calls ask Overlap which bytes are marked, turn
 * those indexes into distances along the line and pass them to Mark. Membership goes by memory
 * address, so a copy of the same text elsewhere gets no box.
 */
#include "ui/MatchMarkDevice.h"

#include <cstdint>

namespace orvex {

bool MatchMarkDevice::Overlap(const Byte* bytes, int count, int& first, int& last) const
{
    // The pieces may come from other buffers: compare addresses as numbers.
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
    const auto end = begin + static_cast<std::uintptr_t>(count);
    const auto start = reinterpret_cast<std::uintptr_t>(m_start);
    const auto stop = reinterpret_cast<std::uintptr_t>(m_end);
    if (!bytes || count <= 0 || end <= start || begin >= stop)
        return false;
    // With a piece of 10 bytes at 100 and the range [104, 107), first is 4 and last is 7; a range
    // running past the piece gives last 10.
    first = start > begin ? static_cast<int>(start - begin) : 0;
    last = stop < end ? static_cast<int>(stop - begin) : count;
    return first < last;
}

void MatchMarkDevice::Mark(int x, int y, int along, int length)
{
    const int across = m_inner.CurrentMetrics().height;
    // Saved and restored so the box's colour does not leak into the text drawn next.
    cairo_save(m_cairo);
    cairo_set_source_rgba(m_cairo, 1.0, 0.85, 0.2, 0.9);
    // A vertical font runs downward from (x, y), its cells left of x.
    if (m_inner.Font().vertical)
        cairo_rectangle(m_cairo, x - across, y + along, across, length);
    else
        cairo_rectangle(m_cairo, x + along, y, length, across);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
    ++m_marked;
}

void MatchMarkDevice::ShowText(int x, int y, const Byte* bytes, int count)
{
    int first = 0;
    int last = 0;
    if (Overlap(bytes, count, first, last)) {
        const bool vertical = m_inner.Font().vertical;
        auto along = [&](int n) {
            const TextExtent e = m_inner.MeasureText(bytes, n);
            return vertical ? e.height : e.width;
        };
        // The box length is the difference of two measurements from the piece's start: for bytes 4
        // to 7, the extent of 7 bytes less that of 4.
        const int before = first > 0 ? along(first) : 0;
        Mark(x, y, before, along(last) - before);
    }
    m_inner.ShowText(x, y, bytes, count);
}

void MatchMarkDevice::ShowSpacedText(int x, int y, const Byte* bytes, int count, const int* advances)
{
    int first = 0;
    int last = 0;
    if (advances && Overlap(bytes, count, first, last)) {
        int before = 0;
        int length = 0;
        // Advances before the marked part move the box, those inside it lengthen it; the loop
        // needs one advance for each byte up to last.
        for (int i = 0; i < last; ++i)
            (i < first ? before : length) += advances[i];
        Mark(x, y, before, length);
    } else if (!advances) {
        ShowText(x, y, bytes, count);
        return;
    }
    m_inner.ShowSpacedText(x, y, bytes, count, advances);
}

}  // namespace orvex
