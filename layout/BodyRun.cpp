#include "layout/BodyRun.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "layout/CharWidth.h"
#include "layout/SideMarks.h"

#include <algorithm>
#include <vector>

namespace orvex {

namespace {

constexpr Byte kEmphasisMark[] = {0xE3, 0x83, 0xBB};  // "・"

const Byte* Bytes(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

std::string Copy(const Byte* bytes, int length)
{
    if (bytes == nullptr || length <= 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Draws `text` with every character's own width plus `extra` after it.
void DrawSpread(TextPainter& painter, int x, int y, const std::string& text, int extra)
{
    const Byte* p = Bytes(text);
    const Byte* end = p + text.size();
    std::vector<int> advances(text.size(), 0);
    for (const Byte* q = p; q < end; q += CharLength(q, end))
        advances[static_cast<std::size_t>(q - p)] = CharWidth(painter, q, end) + extra;
    painter.Device->ShowSpacedText(x, y, p, static_cast<int>(text.size()), advances.data());
}

// Emphasis marks over a ruby run's base, whose characters stand `first`
// along and `between` apart, `beyond` further out than on plain text (past
// the ruby). Leaves the painter in the Ruby style.
void DrawBaseMarks(TextPainter& painter, const DisplaySettings& settings, RunStyle style, int x, int y,
                   const std::string& base, int first, int between, int beyond)
{
    if (!(style & kEmphasis) || base.empty())
        return;
    painter.ApplyRunStyle(style, settings);
    const Byte* p = Bytes(base);
    const Byte* end = p + base.size();
    std::vector<int> advances(base.size(), 0);
    for (const Byte* q = p; q < end; q += CharLength(q, end))
        advances[static_cast<std::size_t>(q - p)] = CharWidth(painter, q, end) + between;
    const bool vertical = settings.Vertical != 0;
    DrawEmphasisMarks(painter, settings, style, vertical ? x + beyond : x, vertical ? y : y - beyond, p, end,
                      advances.data(), first);
}

// How far out a ruby reaches from its base: its em across in vertical
// writing, its height in horizontal writing; 0 without ruby text.
int RubyReach(TextPainter& painter, const DisplaySettings& settings, const std::string& ruby)
{
    if (ruby.empty())
        return 0;
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int h = painter.CurrentMetrics.height;
    return settings.Vertical ? std::min(painter.CurrentMetrics.maxCharWidth, h) : h;
}

}  // namespace

int TextRun::Draw(TextPainter& painter, const DisplaySettings& settings, int x, int y) const
{
    if (settings.Classic)
        return DrawClassic(painter, settings, x, y);
    painter.ApplyRunStyle(Style, settings);
    PaintDevice& device = *painter.Device;
    const int length = static_cast<int>(End - Start);
    const bool vertical = settings.Vertical != 0;
    // Cells may overlap where a blank was taken out: no cell paints over
    // another's glyph.
    const bool filled = device.SetTextBackground(false);
    std::vector<int> advances;
    int total = 0;
    int first = 0;
    // Emphasised text is drawn at the advances its dots are placed by, so
    // that a proportional face cannot move the characters off their dots.
    if (Leads.empty() && !(Style & kEmphasis)) {
        device.ShowText(x, y, Start, length);
        total = TextAdvance(painter, Start, length);
    } else {
        advances.assign(static_cast<std::size_t>(length), 0);
        first = Leads.empty() ? 0 : Leads[0];
        std::size_t c = 1;
        for (const Byte* p = Start; p < End; p += CharLength(p, End), ++c) {
            const int lead = c < Leads.size() ? Leads[c] : 0;
            advances[static_cast<std::size_t>(p - Start)] = CharWidth(painter, p, End) + lead;
        }
        device.ShowSpacedText(vertical ? x : x + first, vertical ? y + first : y, Start, length, advances.data());
        total = first;
        for (int a : advances)
            total += a;
    }

    const int height = painter.CurrentMetrics.height;
    DrawSideLine(painter, settings, Style, x, y, first, total - first, height);
    if (Style & kEmphasis)
        DrawEmphasisMarks(painter, settings, Style, x, y, Start, End, advances.empty() ? nullptr : advances.data(),
                          first);
    device.SetTextBackground(filled);
    return total;
}

int TextRun::DrawClassic(TextPainter& painter, const DisplaySettings& settings, int x, int y) const
{
    painter.ApplyRunStyle(Style, settings);
    const int length = static_cast<int>(End - Start);
    PaintDevice& device = *painter.Device;
    device.ShowText(x, y, Start, length);
    const int advance = TextAdvance(painter, Start, length);
    DrawSideLine(painter, settings, Style, x, y, 0, advance, painter.CurrentMetrics.height);

    if ((Style & kEmphasis) && EmphasisShapeOf(Style) != EmphasisShape::Sesame) {
        const bool filled = device.SetTextBackground(false);
        DrawEmphasisMarks(painter, settings, Style, x, y, Start, End, nullptr, 0);
        device.SetTextBackground(filled);
    } else if (Style & kEmphasis) {
        // The classic dot, a third of the character's height clear of it.
        const bool filled = device.SetTextBackground(false);
        const int markWidth = CharWidth(painter, kEmphasisMark, kEmphasisMark + sizeof kEmphasisMark);
        const int across = (2 * painter.CurrentMetrics.height) / -3;
        int offset = 0;
        for (const Byte* p = Start; p < End; p += CharLength(p, End)) {
            const int width = CharWidth(painter, p, End);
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

RubyRun::RubyRun(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength, int rubyWidth,
                 RunStyle style)
    : BodyRun(style), Base(Copy(base, baseLength)), Ruby(Copy(ruby, rubyLength)), BaseStart(base),
      BaseEnd(base && baseLength > 0 ? base + baseLength : base), BaseWidth(baseWidth), RubyWidth(rubyWidth)
{
}

int WarichuSplit(const Byte* text, int length)
{
    const int chars = CountChars(text, length);
    const Byte* end = text + length;
    const Byte* p = text;
    for (int i = 0; i < (chars + 1) / 2 && p < end; ++i)
        p += CharLength(p, end);
    return static_cast<int>(p - text);
}

int RubyRun::DrawPlaced(TextPainter& painter, const DisplaySettings& settings, int x, int y) const
{
    const bool vertical = settings.Vertical != 0;
    PaintDevice& device = *painter.Device;
    const bool filled = device.SetTextBackground(false);
    const int start = Lead;
    painter.ApplyRunStyle(Style, settings);
    const int baseHeight = painter.CurrentMetrics.height;
    const int baseInset = (baseHeight - std::min(painter.CurrentMetrics.maxCharWidth, baseHeight)) / 2;
    const int advance = (Style & kKanbunMark) ? BaseWidth : std::max(BaseWidth, RubyWidth);
    if (!Base.empty()) {
        const int extra = (Style & kRubyOtherSide) && RubyWidth > BaseWidth
            ? (RubyWidth - BaseWidth) / CountChars(Bytes(Base), static_cast<int>(Base.size()))
            : 0;
        DrawSpread(painter, vertical ? x : x + start + extra / 2, vertical ? y + start + extra / 2 : y, Base, extra);
        DrawSideLine(painter, settings, Style, x, y, start, advance, baseHeight);
        // Emphasis where it stands on plain text: this ruby is not on that side.
        DrawBaseMarks(painter, settings, Style, x, y, Base, start + extra / 2, extra, 0);
    }
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int h = painter.CurrentMetrics.height;
    const int em = std::min(painter.CurrentMetrics.maxCharWidth, h);
    const Byte* ruby = Bytes(Ruby);
    const int rubyLength = static_cast<int>(Ruby.size());
    // Where a line of small text stands across with its em box just left
    // of the base's (vertical) or just below its cell (horizontal).
    const int otherSide = vertical ? x - baseHeight + baseInset - em + (h + em) / 2 : y + baseHeight;
    if (Style & kWarichu) {
        // Two lines in the base's height: the first to the right (vertical)
        // or on top (horizontal), each centred in its half.
        const int first = WarichuSplit(ruby, rubyLength);
        const int half = baseHeight / 2;
        const int across1 = vertical ? x - (half - h) / 2 : y + (half - h) / 2;
        const int across2 = vertical ? across1 - half : across1 + half;
        if (vertical) {
            device.ShowText(across1, y + start, ruby, first);
            device.ShowText(across2, y + start, ruby + first, rubyLength - first);
        } else {
            device.ShowText(x + start, across1, ruby, first);
            device.ShowText(x + start, across2, ruby + first, rubyLength - first);
        }
    } else if (Style & kKanbunMark) {
        // At the base's lower corner, clear of it: the left in vertical
        // writing, the right in horizontal writing, ending with the base.
        const int along = start + BaseWidth - TextAdvance(painter, ruby, rubyLength);
        if (vertical)
            device.ShowText(otherSide, y + along, ruby, rubyLength);
        else
            device.ShowText(x + along, otherSide, ruby, rubyLength);
    } else if (CountChars(ruby, rubyLength) > 0) {
        const int chars = CountChars(ruby, rubyLength);
        const int extra = RubyWidth < BaseWidth ? (BaseWidth - RubyWidth) / chars : 0;
        const int along = start + extra / 2;
        if (vertical)
            DrawSpread(painter, otherSide, y + along, Ruby, extra);
        else
            DrawSpread(painter, x + along, otherSide, Ruby, extra);
    }
    device.SetTextBackground(filled);
    return start + advance;
}

int RubyRun::Draw(TextPainter& painter, const DisplaySettings& settings, int x, int y) const
{
    if (Style & kRubyPlacementMask)
        return DrawPlaced(painter, settings, x, y);
    if (settings.Classic)
        return DrawClassic(painter, settings, x, y);
    const bool vertical = settings.Vertical != 0;
    PaintDevice& device = *painter.Device;
    const bool filled = device.SetTextBackground(false);
    const int start = Lead;
    painter.ApplyRunStyle(Style, settings);
    // How far the base's em box lies inside its cell on the ruby side.
    const int baseInset = (painter.CurrentMetrics.height -
                           std::min(painter.CurrentMetrics.maxCharWidth, painter.CurrentMetrics.height)) /
        2;
    const int baseChars = CountChars(Bytes(Base), static_cast<int>(Base.size()));
    int offset = 0;
    int between = 0;
    if (baseChars > 0) {
        if (RubyWidth > BaseWidth) {
            // What the overhangs leave spaces the base 1:2:1: half a share
            // before the first character, a share between two, the rest after.
            const int room = std::max(0, RubyWidth - OverhangStart - OverhangEnd - BaseWidth);
            const int unit = room / (2 * baseChars);
            offset = OverhangStart + unit;
            between = 2 * unit;
        }
        const int along = start + offset;
        DrawSpread(painter, vertical ? x : x + along, vertical ? y + along : y, Base, between);
        DrawSideLine(painter, settings, Style, x, y, start, std::max(BaseWidth, RubyWidth),
                     painter.CurrentMetrics.height);
    }

    painter.ApplyRunStyle(kRubyStyle, settings);
    const int rubyChars = CountChars(Bytes(Ruby), static_cast<int>(Ruby.size()));
    if (rubyChars > 0) {
        // A ruby shorter than its base spreads over it 1:2:1: half a share
        // before its first character, a share between two, half after.
        const int extra = RubyWidth < BaseWidth ? (BaseWidth - RubyWidth) / rubyChars : 0;
        const int rubyStart = start + extra / 2;
        const int h = painter.CurrentMetrics.height;
        if (vertical) {
            // Glyphs stand centred across their cells: the ruby's em box
            // touches the right side of the base's em box.
            const int rubyEm = std::min(painter.CurrentMetrics.maxCharWidth, h);
            DrawSpread(painter, x - baseInset + (h + rubyEm) / 2, y + rubyStart, Ruby, extra);
        } else {
            DrawSpread(painter, x + rubyStart, y - h, Ruby, extra);
        }
    }
    // Emphasis on the base stands beyond its ruby.
    DrawBaseMarks(painter, settings, Style, x, y, Base, start + offset, between, RubyReach(painter, settings, Ruby));
    device.SetTextBackground(filled);
    return start + std::max(BaseWidth, RubyWidth);
}

int RubyRun::DrawClassic(TextPainter& painter, const DisplaySettings& settings, int x, int y) const
{
    painter.ApplyRunStyle(Style, settings);
    const int baseChars = CountChars(Bytes(Base), static_cast<int>(Base.size()));
    if (baseChars > 0) {
        if (RubyWidth > BaseWidth)
            DrawSpread(painter, x, y, Base, (RubyWidth - BaseWidth) / baseChars);
        else
            painter.Device->ShowText(x, y, Bytes(Base), static_cast<int>(Base.size()));
        DrawSideLine(painter, settings, Style, x, y, 0, std::max(BaseWidth, RubyWidth), painter.CurrentMetrics.height);
    }

    painter.ApplyRunStyle(kRubyStyle, settings);
    const int rubyChars = CountChars(Bytes(Ruby), static_cast<int>(Ruby.size()));
    if (rubyChars > 0) {
        const int extra = RubyWidth < BaseWidth ? (BaseWidth - RubyWidth) / rubyChars : 0;
        const int h = painter.CurrentMetrics.height;
        if (settings.Vertical)
            DrawSpread(painter, x + h, y, Ruby, extra);
        else
            DrawSpread(painter, x, y - h, Ruby, extra);
    }
    if (Style & kEmphasis) {
        const bool filled = painter.Device->SetTextBackground(false);
        const int between = RubyWidth > BaseWidth && baseChars > 0 ? (RubyWidth - BaseWidth) / baseChars : 0;
        DrawBaseMarks(painter, settings, Style, x, y, Base, 0, between, RubyReach(painter, settings, Ruby));
        painter.Device->SetTextBackground(filled);
    }
    return std::max(BaseWidth, RubyWidth);
}

}  // namespace orvex
