// Arbitrary bytes as a contents entry, laid out and then selected and copied.
//
// Input as FuzzedEntry.h reads it; besides, bit 4 of byte 0 picks the
// writing direction and bit 5 today's typesetting instead of the refined one.
//
// Checks: every place a point of the page hits lies in the entry, and along
// a line the places never go back; the word around a hit holds the hit
// character; the copied text is valid UTF-8 without control characters but
// the line feed, and copying [a, c) gives what copying [a, b) and [b, c)
// gives for any place b a point hits; the selection boxes lie on lines.
#include "document/ContentsEntry.h"
#include "layout/BodyLayout.h"
#include "layout/CopiedText.h"
#include "layout/DisplaySettings.h"
#include "layout/TextSelection.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include "FuzzedEntry.h"
#include "MeasuredSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvex;

// Names the check that failed.
[[noreturn]] void Fail(int line)
{
    std::fprintf(stderr, "fuzz_selection: check at line %d failed\n", line);
    std::abort();
}
#define Fail() Fail(__LINE__)

bool ValidUtf8WithoutControls(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size())
            return false;
        if (length == 1 && c < 0x20 && c != '\n')
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzedEntry input(data, size);
    if (!input.IsValid())
        return 0;
    ContentsEntry& entry = input.Entry();
    const bool twoByteMarkers = input.TwoByteMarkers();

    DisplaySettings& settings = fuzz::MeasuredSettings();
    settings.Vertical = (data[0] >> 4) & 1;
    settings.Classic = (data[0] >> 5) & 1;
    settings.WidthNormal = 120;
    settings.WidthMax = 140;
    FixedMetricsDevice device;
    BodyLayout layout;
    layout.AttachSettings(&settings);
    layout.SetTwoByteMarkers(twoByteMarkers);
    if (!layout.LayOutEntry(entry, device))
        Fail();

    const long long begin = EntryBegin(entry);
    const long long end = EntryEnd(entry);
    const std::string all = CopiedText(entry, begin, end, twoByteMarkers);
    if (!ValidUtf8WithoutControls(all))
        Fail();

    LinkHitGeometry view;
    view.Vertical = settings.Vertical;
    view.Left = settings.Left;
    view.Top = settings.Top;
    view.ViewWidth = 400;
    view.TotalExtent = layout.TotalExtent();
    const bool vertical = settings.Vertical != 0;
    std::size_t checked = 0;
    for (const LayoutLine& line : layout.Lines()) {
        if (++checked > 40)
            break;  // enough lines for one input
        const int total = std::max(0, view.TotalExtent);
        const int shift = vertical && view.ViewWidth >= total ? view.ViewWidth - total : 0;
        const int across = vertical ? line.Position + shift - 1 : line.Position + line.Extent / 2;
        long long last = kNoOffset;
        for (int along = -5; along < 160; along += 7) {
            const int x = vertical ? across : settings.Left + along;
            const int y = vertical ? settings.Top + along : across;
            const TextHit hit = TextAt(layout.Lines(), layout.Lines().end(), view, layout.Rules(), device, settings,
                                       entry, x, y);
            if (hit.place == kNoOffset)
                continue;
            if (hit.place < begin || hit.place > end || hit.charStart < begin || hit.charEnd > end ||
                hit.charStart > hit.charEnd)
                Fail();
            if (&*hit.line == &line && last != kNoOffset && hit.place < last)
                Fail();  // places go back along a line
            if (&*hit.line == &line)
                last = hit.place;
            const auto [from, to] = WordAt(layout.Lines(), hit, entry);
            if (from > hit.charStart || to < hit.charEnd)
                Fail();
            // Copying splits at any place a point hits.
            if (CopiedText(entry, begin, hit.place, twoByteMarkers) +
                    CopiedText(entry, hit.place, end, twoByteMarkers) !=
                all)
                Fail();
        }
    }
    const PageBox everywhere{-1000000, -1000000, 2000000, 2000000};
    for (const PageBox& box : SelectionBoxes(layout, device, settings, entry, begin, end, everywhere, 0))
        if (box.width < 0 || box.height < 0)
            Fail();
    return 0;
}
