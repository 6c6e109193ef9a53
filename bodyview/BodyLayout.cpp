#include "bodyview/BodyLayout.h"

#include "bodyview/DisplaySettings.h"
#include "bodyview/TextPainter.h"
#include "document/ContentsEntry.h"

#include <climits>
#include <cstdint>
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

}  // namespace

bool BodyLayout::LayOutEntry(const ContentsEntry& entry, PaintDevice& device)
{
    if (!m_pSettings)
        return false;
    const DisplaySettings& settings = *m_pSettings;

    TextPainter painter;
    painter.Begin(&device);
    painter.SetBaseFont(settings.Styles[Normal].Font, settings);

    std::vector<MarkupToken> tokens;
    m_scanner.m_bEndOfText = false;
    m_scanner.m_pTokens = &tokens;
    bool ok = m_scanner.ScanEntry(entry);
    if (ok) {
        LineBuilder builder(m_lines, painter, settings, tokens, m_pictureFailed);
        ok = builder.BuildLines();
    }
    if (ok)
        AssignPositions();
    m_scanner.m_pTokens = nullptr;
    painter.End();
    return ok;
}

void BodyLayout::AssignPositions()
{
    if (!m_pSettings)
        return;
    const DisplaySettings& settings = *m_pSettings;
    if (settings.Vertical) {
        std::int64_t p = static_cast<std::int64_t>(TotalExtent()) - settings.Right;
        for (LayoutLine& line : m_lines) {
            line.Position = Saturate(p);
            p -= Pitch(line, settings);
        }
    } else {
        std::int64_t p = settings.Top;
        for (LayoutLine& line : m_lines) {
            line.Position = Saturate(p);
            p += Pitch(line, settings);
        }
    }
}

int BodyLayout::TotalExtent() const
{
    if (!m_pSettings)
        return 0;
    const DisplaySettings& settings = *m_pSettings;
    std::int64_t total = settings.Vertical ? static_cast<std::int64_t>(settings.Left) + settings.Right
                                           : static_cast<std::int64_t>(settings.Top) + settings.Bottom;
    // Picture lines count with the scaled extent here too.
    for (const LayoutLine& line : m_lines)
        total += settings.LinePitch(line.Extent);
    return Saturate(total);
}

void BodyLayout::ClearLines()
{
    m_lines.clear();
    m_scanner.m_bEndOfText = false;
}

}  // namespace orvex
