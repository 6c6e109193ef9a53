#include "layout/BodyLayout.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "document/ContentsEntry.h"
#include "document/SetextParser.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
    return line.Image() ? line.Extent : settings.LinePitch(line.Extent);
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
// or off the top of the page. A gap taken up by the line before (its ruby
// on the other side) moves any line on.
int RubyClearance(const LayoutLine& line, std::int64_t gapBefore, const DisplaySettings& settings)
{
    // Wide arithmetic: a hand-edited margin may be as low as INT_MIN.
    const std::int64_t need = line.Image() || !HasRuby(line)
        ? -gapBefore
        : settings.Styles[StyleKind::Ruby].Metrics().height - gapBefore;
    return need > 0 ? Saturate(need) : 0;
}

// The free space a line leaves before the next one: its pitch beyond its
// extent, less what its ruby on the other side of its text (below it, or
// left of a column) takes of it.
int GapAfter(const LayoutLine& line, const DisplaySettings& settings)
{
    const int pitch = Pitch(line, settings);
    int gap = pitch > line.Extent ? pitch - line.Extent : 0;
    for (const auto& run : line.Runs.Items())
        if (!run->IsText() && (run->Style & (kRubyOtherSide | kRubyBothSides))) {
            gap -= settings.Styles[StyleKind::Ruby].Metrics().height;
            break;
        }
    return gap;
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
        p += line.SpaceBefore();
        int clearance = RubyClearance(line, gap + line.SpaceBefore(), settings);
        p += clearance;
        visit(line, p, clearance);
        gap = GapAfter(line, settings) + line.SpaceAfter();
        p += Pitch(line, settings) + line.SpaceAfter();
    }
}

}  // namespace

void BodyLayout::AttachSettings(const DisplaySettings* settings)
{
    m_settings = settings;
    if (settings)
        m_rules = &RulesFor(*settings);
}

bool BodyLayout::LayOutEntry(const ContentsEntry& entry, PaintDevice& device)
{
    if (!BeginEntry(entry) || !LayOutMore(device, SIZE_MAX))
        return false;
    MoveByShift();
    return true;
}

bool BodyLayout::BeginEntry(const ContentsEntry& entry)
{
    ClearLines();
    if (!m_settings)
        return false;
    m_rules = &RulesFor(*m_settings);
    m_entry = &entry;
    return true;
}

bool BodyLayout::LayOutMore(PaintDevice& device, std::size_t bytes, std::chrono::steady_clock::time_point until)
{
    if (!m_settings || !m_entry)
        return false;
    if (m_complete)
        return true;
    const DisplaySettings& settings = *m_settings;

    TextPainter painter;
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[StyleKind::Normal].Font, settings, *m_rules);
    m_scanner.m_tokens = &m_tokens;
    bool ok = true;
    do {
        if (m_titleDone) {
            m_tokens.clear();
        } else {
            m_scanner.BeginEntry(*m_entry);
            m_titleDone = true;
        }
        m_complete = m_scanner.ScanMore(bytes);
        LineBuilder builder(m_lines, painter, settings, *m_rules, m_tokens, m_pictures, m_pictureFailed,
                            m_entry->m_parser ? m_entry->m_parser->Folder() : std::string(), m_entry);
        ok = builder.AppendLines();
    } while (ok && !m_complete && std::chrono::steady_clock::now() < until);
    // Placed once for all the steps.
    if (ok)
        PlaceNewLines();
    m_scanner.m_tokens = nullptr;
    if (m_complete)
        std::vector<MarkupToken>().swap(m_tokens);
    painter.End();
    return ok;
}

void BodyLayout::ResetWalk()
{
    const int margin = m_settings ? (m_settings->Vertical ? m_settings->Right : m_settings->Top) : 0;
    m_walk = {margin, margin, 0};
    m_placed = 0;
    m_shift = 0;
    m_walkStarts.clear();
    m_reachedBy.clear();
}

void BodyLayout::PlaceNewLines()
{
    if (!m_settings)
        return;
    const DisplaySettings& settings = *m_settings;
    const auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(m_placed);
    const std::int64_t margins = settings.Vertical ? static_cast<std::int64_t>(settings.Left) + settings.Right
                                                   : static_cast<std::int64_t>(settings.Top) + settings.Bottom;
    const std::int64_t rightBefore = Saturate(margins + m_walk.pitches);
    std::vector<std::int64_t> distances;  // of the new lines from the starting edge
    for (auto it = first; it != m_lines.end(); ++it) {
        LayoutLine& line = *it;
        m_walk.next += line.SpaceBefore();
        const int clearance = RubyClearance(line, m_walk.gap + line.SpaceBefore(), settings);
        m_walk.next += clearance;
        distances.push_back(m_walk.next);
        line.Position = Saturate(m_walk.next);
        // Picture lines count with the scaled extent in the page's extent.
        m_walk.pitches += static_cast<std::int64_t>(line.SpaceBefore()) + clearance +
            static_cast<std::int64_t>(settings.LinePitch(line.Extent)) + line.SpaceAfter();
        m_walk.gap = GapAfter(line, settings) + line.SpaceAfter();
        m_walk.next += Pitch(line, settings) + line.SpaceAfter();
        const std::int64_t reach = distances.back() + line.Extent;
        if (m_placed++ % kWalkStride == 0) {
            m_walkStarts.push_back(it);
            m_reachedBy.push_back(m_reachedBy.empty() ? reach : std::max(reach, m_reachedBy.back()));
        } else {
            m_reachedBy.back() = std::max(reach, m_reachedBy.back());
        }
    }
    if (!settings.Vertical)
        return;
    // Columns run leftward from the right margin of the whole page, which
    // has grown by the new lines: the old ones move right by as much,
    // through m_shift (moving each would touch every line of a long page).
    const std::int64_t right = Saturate(margins + m_walk.pitches);
    m_shift += right - rightBefore;
    auto distance = distances.begin();
    for (auto it = first; it != m_lines.end(); ++it, ++distance)
        it->Position = Saturate(right - *distance - m_shift);
}

void BodyLayout::MoveByShift()
{
    if (!m_settings || !m_settings->Vertical)
        return;
    const DisplaySettings& settings = *m_settings;
    const std::int64_t right = TotalExtent();
    bool exact = true;
    for (LayoutLine& line : m_lines) {
        const std::int64_t moved = static_cast<std::int64_t>(line.Position) + m_shift;
        exact = exact && moved == Saturate(moved) && line.Position != INT_MIN && line.Position != INT_MAX;
        line.Position = Saturate(moved);
    }
    m_shift = 0;
    if (!exact) {
        // A position was cut to an int: place them all from the start.
        WalkLines(m_lines, settings, settings.Right,
                  [&](LayoutLine& line, std::int64_t p, int) { line.Position = Saturate(right - p); });
    }
}

BodyLayout::LineList::const_iterator BodyLayout::FirstLineReaching(long long edge) const
{
    if (!m_settings || m_walkStarts.empty())
        return m_lines.end();
    const bool vertical = m_settings->Vertical != 0;
    // Vertical columns stand at TotalExtent() - distance - PositionShift().
    const std::int64_t total = TotalExtent();
    const std::int64_t distance = vertical ? total - edge : edge;
    const auto stride = std::upper_bound(m_reachedBy.begin(), m_reachedBy.end(), distance);
    if (stride == m_reachedBy.end())
        return m_lines.end();
    const std::int64_t shift = m_shift;
    auto it = m_walkStarts[static_cast<std::size_t>(stride - m_reachedBy.begin())];
    for (; it != m_lines.end(); ++it) {
        const std::int64_t reach = vertical ? total - (it->Position + shift) + it->Extent
                                            : static_cast<std::int64_t>(it->Position) + it->Extent;
        if (reach > distance)
            return it;
    }
    return it;
}

int BodyLayout::PositionShift() const
{
    return Saturate(m_shift);
}

void BodyLayout::AssignPositions()
{
    ResetWalk();
    PlaceNewLines();
    MoveByShift();
}

int BodyLayout::TotalExtent() const
{
    if (!m_settings)
        return 0;
    const DisplaySettings& settings = *m_settings;
    const std::int64_t margins = settings.Vertical ? static_cast<std::int64_t>(settings.Left) + settings.Right
                                                   : static_cast<std::int64_t>(settings.Top) + settings.Bottom;
    return Saturate(margins + m_walk.pitches);
}

void BodyLayout::ClearLines()
{
    m_lines.clear();
    m_scanner.m_endOfText = false;
    m_entry = nullptr;
    m_complete = false;
    m_titleDone = false;
    ResetWalk();
}

}  // namespace orvex
