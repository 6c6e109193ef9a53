#include "layout/LineLookup.h"

#include "document/EntryText.h"
#include "layout/TextOffsets.h"

namespace orvex {

// The body offset of the first character of `line` that lies in `body`
// (the entry's body, as TextOf gives it), or -1.
long long LineOffset(const LayoutLine& line, std::string_view body)
{
    const Byte* begin = reinterpret_cast<const Byte*>(body.data());
    const Byte* end = begin ? begin + body.size() : nullptr;
    for (const auto& run : line.Runs.Items()) {
        if (!run->IsText())
            continue;
        const auto& text = static_cast<const TextRun&>(*run);
        if (begin && text.Start >= begin && text.Start < end)
            return text.Start - begin;
    }
    return -1;
}

// The offset of the first line with body text from `line` up to `stop`, or -1.
long long FirstOffsetFrom(BodyLayout::LineList::const_iterator line, BodyLayout::LineList::const_iterator stop,
                          std::string_view body)
{
    for (; line != stop; ++line) {
        const long long offset = LineOffset(*line, body);
        if (offset >= 0)
            return offset;
    }
    return -1;
}

// Offsets grow along the page: the walk starts at the last stride whose first line with
// text starts at or before it (a stride without text counts as one), and
// goes back to the first line only when that stride has no text.
std::pair<BodyLayout::LineList::const_iterator, bool> LastLineFrom(const BodyLayout& layout, std::string_view body,
                                                                   long long offset)
{
    const auto& lines = layout.Lines();
    const auto& starts = layout.WalkStarts();
    std::size_t low = 0;
    std::size_t high = starts.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        const auto next = mid + 1 < starts.size() ? starts[mid + 1] : lines.end();
        if (FirstOffsetFrom(starts[mid], next, body) <= offset)
            low = mid + 1;
        else
            high = mid;
    }
    auto walk = [&](BodyLayout::LineList::const_iterator from) {
        auto last = lines.end();
        for (auto it = from; it != lines.end(); ++it) {
            const long long at = LineOffset(*it, body);
            if (at > offset)
                return std::pair{last, true};
            if (at >= 0)
                last = it;
        }
        return std::pair{last, false};
    };
    const auto walkFrom = low > 0 ? starts[low - 1] : lines.begin();
    auto found = walk(walkFrom);
    if (found.first == lines.end() && walkFrom != lines.begin())
        found = walk(lines.begin());
    return found;
}

std::pair<const LayoutLine*, bool> LineHolding(const BodyLayout& layout, const ContentsEntry& entry, const Byte* at)
{
    // Places, not addresses: the title line and the body lie in different
    // buffers. A place in the body is found among the strides; one in the
    // title on the first lines.
    const long long place = OffsetOf(entry, at);
    if (place >= 0) {
        const auto [line, beyond] = LastLineFrom(layout, TextOf(entry).body, place);
        return {line != layout.Lines().end() ? &*line : nullptr, beyond};
    }
    const LayoutLine* found = nullptr;
    for (const LayoutLine& line : layout.Lines()) {
        for (const auto& run : line.Runs.Items()) {
            if (!run->IsText())
                continue;
            const long long start = OffsetOf(entry, static_cast<const TextRun*>(run.get())->Start);
            if (start == kNoOffset)
                continue;  // a marker the layout draws
            if (start > place && found)
                return {found, true};
            if (start <= place)
                found = &line;
            break;
        }
    }
    return {found, false};
}

}  // namespace orvex
