// The classic rule set: lines broken at the character that overflows them,
// every run drawn as one string on filled cells, ruby set from its base's
// start, emphasis as the classic dot unless the text asks for a shape.
#include "layout/TypesettingRules.h"

#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/ClassicBreaker.h"
#include "layout/DisplaySettings.h"
#include "layout/RunDrawing.h"
#include "layout/SideMarks.h"
#include "layout/TextPainter.h"

#include <algorithm>

namespace orvex {

namespace {

constexpr Byte kEmphasisMark[] = {0xE3, 0x83, 0xBB};  // "・"

// Holds no state of its own: what carries over between calls sits in the painter, so the methods
// that draw or measure text first apply the style they need.
class ClassicRules final : public TypesettingRules {
public:
    std::unique_ptr<ParagraphBreaker> MakeBreaker(const DisplaySettings& settings, TextPainter& painter,
                                                  ParagraphBreaker::NewLine newLine) const override
    {
        return std::make_unique<ClassicBreaker>(settings, painter, std::move(newLine));
    }

    int DrawText(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                 int y) const override;
    int DrawRuby(const RubyRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                 int y) const override;

    int TextCells(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int pen,
                  std::vector<CharCell>& cells) const override
    {
        // Character widths depend on the painter's current font, so the style goes in before
        // measuring; otherwise the cells would be sized with the previous run's font.
        painter.ApplyRunStyle(run.Style, settings);
        return WholeTextCells(run, painter, pen, cells);
    }
    int RubyLead(const RubyRun&) const override { return 0; }
    bool DrawsLeads() const override { return false; }
    bool FillsTextCells() const override { return true; }
    HeadingRoom RoomAroundHeading(bool) const override { return {}; }
    int MeasureUnit(const DisplaySettings&) const override { return 0; }
    // Uses the size held for the heading's own style, where HeadingSize() would derive 150 or 125
    // percent of the body.
    int HeadingPixelSize(const DisplaySettings& settings, StyleKind kind) const override
    {
        return settings.Styles[kind].Font.pixelSize;
    }
};

// Draws the string, then its side line, then any emphasis marks, and returns the advance of the
// whole run, which the marks do not widen.
int ClassicRules::DrawText(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                           int y) const
{
    painter.ApplyRunStyle(run.Style, settings);
    const int length = static_cast<int>(run.End - run.Start);
    PaintDevice& device = *painter.Device;
    device.ShowText(x, y, run.Start, length);
    const int advance = TextAdvance(painter, run.Start, length);
    DrawSideLine(painter, settings, run.Style, x, y, 0, advance, painter.CurrentMetrics.height);

    if ((run.Style & kEmphasis) && EmphasisShapeOf(run.Style) != EmphasisShape::Sesame) {
        // Marks are drawn with the cell background off so that their cells do not paint over text
        // already there; the former setting is put back afterwards.
        const bool filled = device.SetTextBackground(false);
        DrawEmphasisMarks(painter, settings, run.Style, x, y, run.Start, run.End, nullptr, 0);
        device.SetTextBackground(filled);
    } else if (run.Style & kEmphasis) {
        // The classic dot, a third of the character's height clear of it.
        const bool filled = device.SetTextBackground(false);
        const int markWidth = CharWidth(painter, kEmphasisMark, kEmphasisMark + sizeof kEmphasisMark);
        // Negative, truncated toward zero: a height of 16 gives 32 / -3 = -10, so the dot goes to
        // y - 10 in horizontal writing and x + 10 in vertical.
        const int across = (2 * painter.CurrentMetrics.height) / -3;
        int offset = 0;
        for (const Byte* p = run.Start; p < run.End; p += CharLength(p, run.End)) {
            const int width = CharWidth(painter, p, run.End);
            // Centres the dot on its character: width 16 and a mark of 8 give 8 - 4 = 4. Under a
            // mark wider than the character this is negative, and the dot starts before it.
            const int along = width / 2 - markWidth / 2;
            if (settings.Vertical)
                device.ShowText(x - across, y + along + offset, kEmphasisMark, sizeof kEmphasisMark);
            else
                device.ShowText(x + along + offset, y + across, kEmphasisMark, sizeof kEmphasisMark);
            offset += width;
        }
        device.SetTextBackground(filled);
    }
    return advance;
}

int ClassicRules::DrawRuby(const RubyRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                           int y) const
{
    painter.ApplyRunStyle(run.Style, settings);
    const int baseChars = CountChars(BytesOf(run.Base), static_cast<int>(run.Base.size()));
    if (baseChars > 0) {
        // A wider ruby spreads the base by whole pixels per character: ruby 50 over base 32 with
        // two characters gives 9 each. A remainder of the division is dropped, yet the returned
        // width stays the larger one.
        if (run.RubyWidth > run.BaseWidth)
            DrawSpread(painter, x, y, run.Base, (run.RubyWidth - run.BaseWidth) / baseChars);
        else
            painter.Device->ShowText(x, y, BytesOf(run.Base), static_cast<int>(run.Base.size()));
        DrawSideLine(painter, settings, run.Style, x, y, 0, std::max(run.BaseWidth, run.RubyWidth),
                     painter.CurrentMetrics.height);
    }

    // Must follow the base and its side line, which need the base style's metrics; from here
    // CurrentMetrics.height is the ruby's, the distance the ruby is moved off the base.
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int rubyChars = CountChars(BytesOf(run.Ruby), static_cast<int>(run.Ruby.size()));
    if (rubyChars > 0) {
        const int extra = run.RubyWidth < run.BaseWidth ? (run.BaseWidth - run.RubyWidth) / rubyChars : 0;
        const int h = painter.CurrentMetrics.height;
        if (settings.Vertical)
            DrawSpread(painter, x + h, y, run.Ruby, extra);
        else
            DrawSpread(painter, x, y - h, run.Ruby, extra);
    }
    if (run.Style & kEmphasis) {
        const bool filled = painter.Device->SetTextBackground(false);
        // The same gap the base was spread by, so the marks can follow the spread characters; the
        // baseChars test keeps an empty base from dividing by zero.
        const int between = run.RubyWidth > run.BaseWidth && baseChars > 0 ? (run.RubyWidth - run.BaseWidth) / baseChars
                                                                           : 0;
        DrawBaseMarks(painter, settings, run.Style, x, y, run.Base, 0, between, RubyReach(painter, settings, run.Ruby));
        painter.Device->SetTextBackground(filled);
    }
    return std::max(run.BaseWidth, run.RubyWidth);
}

}  // namespace

const TypesettingRules& ClassicTypesetting()
{
    // Built on the first call and shared by every caller; the reference stays valid until the
    // program's static objects are destroyed.
    static const ClassicRules rules;
    return rules;
}

}  // namespace orvex
