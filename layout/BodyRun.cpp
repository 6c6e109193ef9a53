/*
 * Packs the per-character leads of a run into one small block and paints text and ruby runs on a
 * painter. Text runs are handed to the typesetting rules. A ruby run takes one of three ways by
 * its style bits: a ruby with texts on both sides is split into two temporary runs that are drawn
 * through the same entry point again, a specially placed one is painted here, and the rest go to
 * the rules. The ruby painting here returns the distance covered along the line, the run's own
 * Lead included.
 */
#include "layout/BodyRun.h"

#include "layout/DisplaySettings.h"
#include "layout/TextPainter.h"
#include "layout/CharWidth.h"
#include "layout/RunDrawing.h"
#include "layout/SideMarks.h"
#include "layout/TypesettingRules.h"

#include "document/InternalMarkup.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace orvex {

namespace {

std::string Copy(const Byte* bytes, int length)
{
    // A null pointer or negative length must not reach the std::string constructor, where the
    // length would turn into a huge size.
    if (bytes == nullptr || length <= 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace

// Stores the leads followed by `after` as one more value. If every value fits a signed byte, each
// takes one byte, otherwise each takes four. The short form has the number of values itself as its
// first byte; the others have a tag there and then a 32-bit count. Three leads with one of 200
// make 4 wide values: 1 + 4 + 16 = 21 bytes.
void RunLeads::Assign(const int* leads, std::size_t count, int after)
{
    const std::size_t values = count + 1;
    const auto fits = [](int v) {
        return v >= std::numeric_limits<std::int8_t>::min() && v <= std::numeric_limits<std::int8_t>::max();
    };
    bool narrow = fits(after);
    for (std::size_t i = 0; narrow && i < count; ++i)
        narrow = fits(leads[i]);
    const bool small = narrow && values < kLong;
    const std::size_t offset = small ? 1 : 1 + sizeof(std::uint32_t);
    const std::size_t width = narrow ? 1 : 4;
    // Left uninitialised, as the header and the loop below write every byte of it.
    auto block = std::make_unique_for_overwrite<std::byte[]>(offset + values * width);
    if (small) {
        block[0] = static_cast<std::byte>(values);
    } else {
        block[0] = static_cast<std::byte>(narrow ? kLong : kLongWide);
        const auto stored = static_cast<std::uint32_t>(values);
        std::memcpy(block.get() + 1, &stored, sizeof stored);
    }
    std::byte* out = block.get() + offset;
    // Copied with memcpy because the values start at offset 1 or 5, which is not aligned for an
    // int.
    for (std::size_t i = 0; i < values; ++i, out += width) {
        const int v = i < count ? leads[i] : after;
        if (narrow) {
            const auto byte = static_cast<std::int8_t>(v);
            std::memcpy(out, &byte, 1);
        } else {
            std::memcpy(out, &v, 4);
        }
    }
    m_block = std::move(block);
}

// Reads back the header Assign wrote. A first byte below kLong is the count itself, so the two
// tags must stay above every count stored that way.
RunLeads::Shape RunLeads::Describe() const
{
    Shape shape;
    if (!m_block)
        return shape;
    const auto first = static_cast<unsigned>(m_block[0]);
    if (first < kLong) {
        shape.count = first;
        shape.offset = 1;
        return shape;
    }
    std::uint32_t stored = 0;
    std::memcpy(&stored, m_block.get() + 1, sizeof stored);
    shape.count = stored;
    shape.offset = 1 + sizeof stored;
    shape.wide = first == kLongWide;
    return shape;
}

// Counts the closing `after` value too, so after Assign it is one more than the number of leads
// given.
std::size_t RunLeads::size() const
{
    return Describe().count;
}

// Unchecked: needs a block from Assign and i below size(). The last index gives the `after` value.
int RunLeads::operator[](std::size_t i) const
{
    const Shape shape = Describe();
    const std::byte* values = m_block.get() + shape.offset;
    if (shape.wide) {
        int v = 0;
        std::memcpy(&v, values + 4 * i, 4);
        return v;
    }
    std::int8_t v = 0;
    std::memcpy(&v, values + i, 1);
    return v;
}

int TextRun::Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                  int y) const
{
    return rules.DrawText(*this, painter, settings, x, y);
}

// Base and Ruby are copies, but BaseStart and BaseEnd keep pointing into the caller's bytes, which
// must outlive any use of them.
RubyRun::RubyRun(const Byte* base, int baseLength, int baseWidth, const Byte* ruby, int rubyLength, int rubyWidth,
                 RunStyle style)
    : BodyRun(style), Base(Copy(base, baseLength)), Ruby(Copy(ruby, rubyLength)), BaseStart(base),
      BaseEnd(base && baseLength > 0 ? base + baseLength : base), BaseWidth(baseWidth), RubyWidth(rubyWidth)
{
}

// Returns the byte offset where the second line starts. An odd character goes to the first line: 5
// characters split into 3 and 2.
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
    // A kanbun mark never widens its base; other small text does when it is the longer.
    const int advance = (Style & kKanbunMark) ? BaseWidth : std::max(BaseWidth, RubyWidth);
    if (!Base.empty()) {
        // Only a wider ruby on the other side spreads the base. With 2 characters 40 wide under a
        // ruby of 60, extra is 10 and the base starts 5 in.
        const int extra = (Style & kRubyOtherSide) && RubyWidth > BaseWidth
            ? (RubyWidth - BaseWidth) / CountChars(BytesOf(Base), static_cast<int>(Base.size()))
            : 0;
        DrawSpread(painter, vertical ? x : x + start + extra / 2, vertical ? y + start + extra / 2 : y, Base, extra);
        DrawSideLine(painter, settings, Style, x, y, start, advance, baseHeight);
        // Emphasis where it stands on plain text: this ruby is not on that side.
        DrawBaseMarks(painter, settings, Style, x, y, Base, start + extra / 2, extra, 0);
    }
    // Replaces the current metrics with the ruby's, so the base's height and inset have to be
    // taken before this.
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int h = painter.CurrentMetrics.height;
    // A line taller than its em box has the box centred in it. With h 12, em 10, a base 20 high
    // and no inset, vertical text stands at x - 19, which puts its em box from x - 20 to x - 30.
    const int em = std::min(painter.CurrentMetrics.maxCharWidth, h);
    const Byte* ruby = BytesOf(Ruby);
    const int rubyLength = static_cast<int>(Ruby.size());
    // Where a line of small text stands across with its em box just left
    // of the base's (vertical) or just below its cell (horizontal).
    const int otherSide = vertical ? x - baseHeight + baseInset - em + (h + em) / 2 : y + baseHeight;
    if (Style & kWarichu) {
        // Two lines in the base's height: the first to the right (vertical)
        // or on top (horizontal), each centred in its half.
        const int first = WarichuSplit(ruby, rubyLength);
        // With a base 24 high and h 10, each half is 12 and the vertical lines stand at x - 1 and
        // x - 13.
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
        // Not zero here, so the division holds. A ruby of 4 characters 40 wide on a base of 60
        // gets extra 5 and starts 2 in.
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

// The views point into `ruby`, so the string must outlive them. Without a separator the whole text
// is the first side.
std::pair<std::string_view, std::string_view> RubySides(const std::string& ruby)
{
    const std::size_t separator = ruby.find(static_cast<char>(kRubySidesSeparator));
    if (separator == std::string::npos)
        return {ruby, {}};
    const std::string_view all(ruby);
    return {all.substr(0, separator), all.substr(separator + 1)};
}

// Both temporary runs are drawn at the same x, y and Lead, and their returned advances are ignored
// in favour of the common room.
int RubyRun::DrawBothSides(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                           int y) const
{
    const auto [over, other] = RubySides(Ruby);
    const Byte* overBytes = reinterpret_cast<const Byte*>(over.data());
    const Byte* otherBytes = reinterpret_cast<const Byte*>(other.data());
    const int overLength = static_cast<int>(over.size());
    const int otherLength = static_cast<int>(other.size());
    painter.ApplyRunStyle(kRubyStyle, settings);
    const int overWidth = TextAdvance(painter, overBytes, overLength);
    const int otherWidth = TextAdvance(painter, otherBytes, otherLength);
    const int room = std::max(BaseWidth, RubyWidth);
    // The base is set with the wider of its texts, the narrower spread over
    // the same room on no base (which draws only its text).
    const bool overWider = overWidth >= otherWidth;
    // With this bit left on, Draw would come straight back here without end.
    const RunStyle plain = Style & ~kRubyBothSides;
    // When the other text is the wider, the emphasis is taken off: DrawPlaced would set the marks
    // right at the base, where the over text stands. They are drawn further down instead.
    RubyRun based(BytesOf(Base), static_cast<int>(Base.size()), BaseWidth, overWider ? overBytes : otherBytes,
                  overWider ? overLength : otherLength, overWider ? overWidth : otherWidth,
                  overWider ? plain : (plain & ~kEmphasis) | kRubyOtherSide);
    // The room is passed as the base width, so a narrower text is spread over it although there is
    // no base.
    RubyRun alone(nullptr, 0, room, overWider ? otherBytes : overBytes, overWider ? otherLength : overLength,
                  overWider ? otherWidth : overWidth,
                  (Style & kStyleKindMask) | (overWider ? kRubyOtherSide : RunStyle{0}));
    based.Lead = alone.Lead = Lead;
    based.OverhangStart = OverhangStart;
    based.OverhangEnd = OverhangEnd;
    based.Draw(painter, rules, settings, x, y);
    alone.Draw(painter, rules, settings, x, y);
    if (!overWider && (Style & kEmphasis)) {
        // The marks stand beyond the over text, on the characters as the
        // other text spreads them.
        const int chars = CountChars(BytesOf(Base), static_cast<int>(Base.size()));
        // Must match the spread DrawPlaced gives the base, or the marks would miss their
        // characters.
        const int extra = otherWidth > BaseWidth && chars > 0 ? (otherWidth - BaseWidth) / chars : 0;
        const bool filled = painter.Device->SetTextBackground(false);
        DrawBaseMarks(painter, settings, Style, x, y, Base, Lead + extra / 2, extra,
                      RubyReach(painter, settings, std::string(over)));
        painter.Device->SetTextBackground(filled);
    }
    return Lead + room;
}

int RubyRun::Draw(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                  int y) const
{
    // Tested first, since DrawPlaced would show Ruby whole, separator included.
    if (Style & kRubyBothSides)
        return DrawBothSides(painter, rules, settings, x, y);
    if (Style & kRubyPlacementMask)
        return DrawPlaced(painter, settings, x, y);
    return rules.DrawRuby(*this, painter, settings, x, y);
}

}  // namespace orvex
