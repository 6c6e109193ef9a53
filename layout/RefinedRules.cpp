// The refined rule set: paragraphs set by the paragraph setter, text drawn
// at the leads it gave each character, ruby spread 1:2:1 over or under its
// base and allowed to overhang its neighbours, emphasis beyond the ruby.
#include "layout/TypesettingRules.h"

#include "layout/BodyRun.h"
#include "layout/CharWidth.h"
#include "layout/DisplaySettings.h"
#include "layout/ParagraphSetter.h"
#include "layout/RunDrawing.h"
#include "layout/SideMarks.h"
#include "layout/TextPainter.h"
#include "layout/TextSelection.h"

#include <algorithm>

namespace orvex {

namespace {

class RefinedRules final : public TypesettingRules {
public:
    std::unique_ptr<ParagraphBreaker> MakeBreaker(const DisplaySettings& settings, TextPainter&,
                                                  ParagraphBreaker::NewLine newLine) const override
    {
        return std::make_unique<ParagraphSetter>(settings, std::move(newLine));
    }

    int DrawText(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                 int y) const override;
    int DrawRuby(const RubyRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                 int y) const override;
    int TextCells(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int pen,
                  std::vector<CharCell>& cells) const override;
    int RubyLead(const RubyRun& run) const override { return run.Lead; }
    bool DrawsLeads() const override { return true; }
    bool FillsTextCells() const override { return false; }
    // A title one body line before and half after, a subhead half before
    // and a quarter after, as a book sets headings apart.
    HeadingRoom RoomAroundHeading(bool title) const override { return title ? HeadingRoom{4, 2} : HeadingRoom{2, 1}; }
    // The body font's two-byte advance: a full line of body characters is
    // then set solid instead of stretched.
    int MeasureUnit(const DisplaySettings& settings) const override
    {
        return std::max(0, settings.Styles[StyleKind::Normal].Metrics().maxCharWidth);
    }
    // Sized by the body, so that headings keep in proportion with it.
    int HeadingPixelSize(const DisplaySettings& settings, StyleKind kind) const override
    {
        const int body = settings.Styles[StyleKind::Normal].Font.pixelSize;
        return body != 0 ? HeadingSize(body, kind) : settings.Styles[kind].Font.pixelSize;
    }
};

int RefinedRules::DrawText(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                           int y) const
{
    painter.ApplyRunStyle(run.Style, settings);
    PaintDevice& device = *painter.Device;
    const int length = static_cast<int>(run.End - run.Start);
    const bool vertical = settings.Vertical != 0;
    // Cells may overlap where a blank was taken out: no cell paints over
    // another's glyph.
    const bool filled = device.SetTextBackground(false);
    std::vector<int> advances;
    int total = 0;
    int first = 0;
    // Emphasised text is drawn at the advances its dots are placed by, so
    // that a proportional face cannot move the characters off their dots.
    if (run.Leads.empty() && !(run.Style & kEmphasis)) {
        device.ShowText(x, y, run.Start, length);
        total = TextAdvance(painter, run.Start, length);
    } else {
        advances.assign(static_cast<std::size_t>(length), 0);
        first = run.Leads.empty() ? 0 : run.Leads[0];
        std::size_t c = 1;
        for (const Byte* p = run.Start; p < run.End; p += CharLength(p, run.End), ++c) {
            const int lead = c < run.Leads.size() ? run.Leads[c] : 0;
            advances[static_cast<std::size_t>(p - run.Start)] = CharWidth(painter, p, run.End) + lead;
        }
        device.ShowSpacedText(vertical ? x : x + first, vertical ? y + first : y, run.Start, length, advances.data());
        total = first;
        for (int a : advances)
            total += a;
    }

    const int height = painter.CurrentMetrics.height;
    DrawSideLine(painter, settings, run.Style, x, y, first, total - first, height);
    if (run.Style & kEmphasis)
        DrawEmphasisMarks(painter, settings, run.Style, x, y, run.Start, run.End,
                          advances.empty() ? nullptr : advances.data(), first);
    device.SetTextBackground(filled);
    return total;
}

int RefinedRules::DrawRuby(const RubyRun& run, TextPainter& painter, const DisplaySettings& settings, int x,
                           int y) const
{
    const bool vertical = settings.Vertical != 0;
    PaintDevice& device = *painter.Device;
    const bool filled = device.SetTextBackground(false);
    const int start = run.Lead;
    painter.ApplyRunStyle(run.Style, settings);
    // How far the base's em box lies inside its cell on the ruby side.
    const int baseInset = (painter.CurrentMetrics.height -
                           std::min(painter.CurrentMetrics.maxCharWidth, painter.CurrentMetrics.height)) /
        2;
    const int baseChars = CountChars(BytesOf(run.Base), static_cast<int>(run.Base.size()));
    int offset = 0;
    int between = 0;
    if (baseChars > 0) {
        if (run.RubyWidth > run.BaseWidth) {
            // What the overhangs leave spaces the base 1:2:1: half a share
            // before the first character, a share between two, the rest after.
            const int room = std::max(0, run.RubyWidth - run.OverhangStart - run.OverhangEnd - run.BaseWidth);
            const int unit = room / (2 * baseChars);
            offset = run.OverhangStart + unit;
            between = 2 * unit;
        }
        const int along = start + offset;
        DrawSpread(painter, vertical ? x : x + along, vertical ? y + along : y, run.Base, between);
        DrawSideLine(painter, settings, run.Style, x, y, start, std::max(run.BaseWidth, run.RubyWidth),
                     painter.CurrentMetrics.height);
    }

    painter.ApplyRunStyle(kRubyStyle, settings);
    const int rubyChars = CountChars(BytesOf(run.Ruby), static_cast<int>(run.Ruby.size()));
    if (rubyChars > 0) {
        // A ruby shorter than its base spreads over it 1:2:1: half a share
        // before its first character, a share between two, half after.
        const int extra = run.RubyWidth < run.BaseWidth ? (run.BaseWidth - run.RubyWidth) / rubyChars : 0;
        const int rubyStart = start + extra / 2;
        const int h = painter.CurrentMetrics.height;
        if (vertical) {
            // Glyphs stand centred across their cells: the ruby's em box
            // touches the right side of the base's em box.
            const int rubyEm = std::min(painter.CurrentMetrics.maxCharWidth, h);
            DrawSpread(painter, x - baseInset + (h + rubyEm) / 2, y + rubyStart, run.Ruby, extra);
        } else {
            DrawSpread(painter, x + rubyStart, y - h, run.Ruby, extra);
        }
    }
    // Emphasis on the base stands beyond its ruby.
    DrawBaseMarks(painter, settings, run.Style, x, y, run.Base, start + offset, between,
                  RubyReach(painter, settings, run.Ruby));
    device.SetTextBackground(filled);
    return start + std::max(run.BaseWidth, run.RubyWidth);
}

int RefinedRules::TextCells(const TextRun& run, TextPainter& painter, const DisplaySettings& settings, int pen,
                            std::vector<CharCell>& cells) const
{
    painter.ApplyRunStyle(run.Style, settings);
    if (run.Leads.empty() && !(run.Style & kEmphasis))
        return WholeTextCells(run, painter, pen, cells);
    // Drawn a character at a time, each at its own advance and lead.
    int offset = run.Leads.empty() ? 0 : run.Leads[0];
    std::size_t c = 1;
    for (const Byte* p = run.Start; p < run.End; ++c) {
        const Byte* next = p + CharLength(p, run.End);
        const int lead = c < run.Leads.size() ? run.Leads[c] : 0;
        const int advance = CharWidth(painter, p, run.End) + lead;
        cells.push_back({p, next, pen + offset, pen + offset + advance});
        offset += advance;
        p = next;
    }
    return offset;
}

}  // namespace

const TypesettingRules& RefinedTypesetting()
{
    static const RefinedRules rules;
    return rules;
}

}  // namespace orvex
