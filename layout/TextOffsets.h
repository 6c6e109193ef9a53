// Places in the text of one contents entry as byte offsets into its UTF-8
// text (document/EntryText.h), so that a selection survives a new layout
// (zoom, resize, another theme): the body's bytes count from 0; the title
// line comes before them, its first byte at -(title length + 1) and its line
// end at -1. The title is the scanner's: up to its first NUL.
#pragma once

#include "document/ContentsEntry.h"
#include "document/EntryText.h"

#include <climits>
#include <cstdint>

namespace orvex {

// No place in the entry: the byte lies in neither its body nor its title
// (a marker the layout draws, a constant of the program).
inline constexpr long long kNoOffset = LLONG_MIN;

inline long long TitleLength(const ContentsEntry& entry)
{
    return static_cast<long long>(TextOf(entry).title.size());
}

// The first place of the entry (its title's first byte) and one past its last.
inline long long EntryBegin(const ContentsEntry& entry)
{
    return -(TitleLength(entry) + 1);
}
inline long long EntryEnd(const ContentsEntry& entry)
{
    return static_cast<long long>(TextOf(entry).body.size());
}

// The offset of `p`, a byte of the entry's body or title or one past either's
// end; kNoOffset for any other byte.
inline long long OffsetOf(const ContentsEntry& entry, const Byte* p)
{
    const EntryText& text = TextOf(entry);
    // The pieces may come from other buffers: compare addresses as numbers.
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    if (p && !text.body.empty()) {
        const auto body = reinterpret_cast<std::uintptr_t>(text.body.data());
        if (at >= body && at <= body + text.body.size())
            return static_cast<long long>(at - body);
    }
    const auto title = reinterpret_cast<std::uintptr_t>(text.title.data());
    const auto length = static_cast<long long>(text.title.size());
    if (p && at >= title && at <= title + static_cast<std::uintptr_t>(length))
        return static_cast<long long>(at - title) - length - 1;
    return kNoOffset;
}

}  // namespace orvex
