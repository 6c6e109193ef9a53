#include "layout/BodyLayout.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "document/ContentsEntry.h"
#include "document/SetextParser.h"

#include <climits>
#include <cstdint>
#include <list>
#include <vector>

namespace orvex {

namespace {

// Page lengths are summed in 64 bits and kept within int, so that odd
// profile values (huge margins, many huge pitches) cannot overflow.
int Saturate(std::int64_t v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// How far the next line starts from this one: a picture by its extent, a
// text line by its extent times LineSpace percent.
int Pitch(const LayoutLine& line, const DisplaySettings& settings)
{
    return line.Image ? line.Extent : settings.LinePitch(line.Extent);
}

bool HasRuby(const LayoutLine& line)
{
    for (const auto& run : line.Runs.Items())
        if (!run->IsText())
            return true;
    return false;
}

// Ruby stands outside its line's extent (above it, or right of a column).
// When the free space before the line is narrower than the ruby, the line
// moves on by the difference, so the ruby never runs into the line before it
// or off the top of the page.
int RubyClearance(const LayoutLine& line, int gapBefore, const DisplaySettings& settings)
{
    if (line.Image || !HasRuby(line))
        return 0;
    int need = settings.Styles[Ruby].Metrics.height - gapBefore;
    return need > 0 ? need : 0;
}

// Walks the lines in order, handing each one its distance from the page's
// starting edge (the top margin, or the right margin in vertical writing)
// and the ruby clearance included in it.
template <typename Lines, typename Visit>
void WalkLines(Lines& lines, const DisplaySettings& settings, int margin, Visit visit)
{
    std::int64_t p = margin;
    int gap = margin;
    for (auto& line : lines) {
        int clearance = RubyClearance(line, gap, settings);
        p += clearance;
        visit(line, p, clearance);
        int pitch = Pitch(line, settings);
        gap = pitch > line.Extent ? pitch - line.Extent : 0;
        p += pitch;
    }
}

}  // namespace

bool BodyLayout::LayOutEntry(const ContentsEntry& entry, PaintDevice& device)
{
    if (!m_settings)
        return false;
    const DisplaySettings& settings = *m_settings;

    TextPainter painter;
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[Normal].Font, settings);

    std::vector<MarkupToken> tokens;
    m_scanner.m_endOfText = false;
    m_scanner.m_tokens = &tokens;
    bool ok = m_scanner.ScanEntry(entry);
    if (ok) {
        LineBuilder builder(m_lines, painter, settings, tokens, m_pictures, m_pictureFailed,
                            entry.m_parser ? entry.m_parser->Folder() : std::string());
        ok = builder.BuildLines();
    }
    if (ok)
        AssignPositions();
    m_scanner.m_tokens = nullptr;
    painter.End();
    return ok;
}

void BodyLayout::AssignPositions()
{
    if (!m_settings)
        return;
    const DisplaySettings& settings = *m_settings;
    if (settings.Vertical) {
        // Columns run leftward from the right margin of the whole page.
        std::int64_t right = TotalExtent();
        WalkLines(m_lines, settings, settings.Right,
                  [&](LayoutLine& line, std::int64_t p, int) { line.Position = Saturate(right - p); });
    } else {
        WalkLines(m_lines, settings, settings.Top,
                  [](LayoutLine& line, std::int64_t p, int) { line.Position = Saturate(p); });
    }
}

int BodyLayout::TotalExtent() const
{
    if (!m_settings)
        return 0;
    const DisplaySettings& settings = *m_settings;
    std::int64_t total = settings.Vertical ? static_cast<std::int64_t>(settings.Left) + settings.Right
                                           : static_cast<std::int64_t>(settings.Top) + settings.Bottom;
    // Picture lines count with the scaled extent here too.
    WalkLines(m_lines, settings, settings.Vertical ? settings.Right : settings.Top,
              [&](const LayoutLine& line, std::int64_t, int clearance) {
                  total += clearance + static_cast<std::int64_t>(settings.LinePitch(line.Extent));
              });
    return Saturate(total);
}

void BodyLayout::ClearLines()
{
    m_lines.clear();
    m_scanner.m_endOfText = false;
}

}  // namespace orvex
