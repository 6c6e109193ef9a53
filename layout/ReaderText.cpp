/*
 * Keeps a text in step with two tables: the byte where each character starts and the place it
 * comes from. Both constructors here end in IndexBytes, which evens out the counts the lookups
 * rely on. An offset indexes the tables directly, while a place is found by binary search, so the
 * places must never decrease.
 */
#include "layout/ReaderText.h"

#include "layout/CopiedText.h"
#include "layout/TextOffsets.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace orvex {

ReaderText::ReaderText(const ContentsEntry& entry, bool twoByteMarkers, std::stop_token stop) : m_end(EntryEnd(entry))
{
    m_utf8 = CopiedText(entry, EntryBegin(entry), EntryEnd(entry), twoByteMarkers, &m_places, std::move(stop));
    IndexBytes();
}

ReaderText::ReaderText(std::string utf8, std::vector<long long> places, long long end)
    : m_utf8(std::move(utf8)), m_places(std::move(places)), m_end(end)
{
    IndexBytes();
}

void ReaderText::IndexBytes()
{
    m_bytes.clear();
    m_bytes.reserve(m_places.size() + 1);
    const auto* text = reinterpret_cast<const Byte*>(m_utf8.data());
    const Byte* end = text + m_utf8.size();
    for (const Byte* p = text; p < end; p += Utf8CharLength(p, end))
        m_bytes.push_back(static_cast<std::size_t>(p - text));
    // A text and its places made apart must agree; keep the shorter.
    if (m_bytes.size() > m_places.size()) {
        // With five characters and three places, the text is cut where the fourth character
        // starts, so no character is split.
        m_utf8.resize(m_bytes[m_places.size()]);
        m_bytes.resize(m_places.size());
    }
    m_places.resize(m_bytes.size());
    // This extra entry maps the offset just past the last character to the end of the text.
    m_bytes.push_back(m_utf8.size());
}

std::size_t ReaderText::ByteOf(int offset) const
{
    return m_bytes[static_cast<std::size_t>(std::clamp(offset, 0, CharacterCount()))];
}

std::string_view ReaderText::Slice(int from, int to) const
{
    const std::size_t begin = ByteOf(from);
    // A reversed range gives an empty view instead of a wrapped length.
    const std::size_t end = std::max(begin, ByteOf(to));
    return std::string_view(m_utf8).substr(begin, end - begin);
}

char32_t ReaderText::CharacterAt(int offset) const
{
    if (offset < 0 || offset >= CharacterCount())
        return 0;
    const std::string_view c = Slice(offset, offset + 1);
    const auto* p = reinterpret_cast<const Byte*>(c.data());
    int length = 0;
    return Utf8CharAt(p, p + c.size(), length);
}

long long ReaderText::PlaceOf(int offset) const
{
    if (offset < 0)
        return m_places.empty() ? m_end : m_places.front();
    return offset < CharacterCount() ? m_places[static_cast<std::size_t>(offset)] : m_end;
}

int ReaderText::OffsetOf(long long place) const
{
    // For places 0, 2, 4, 4, 6, place 4 gives offset 2, the first of the pair; 7 gives 5, the
    // character count.
    return static_cast<int>(std::lower_bound(m_places.begin(), m_places.end(), place) - m_places.begin());
}

bool ReaderText::IsAnnotation(int offset) const
{
    // Only the characters of a ruby share one place: two or more in a row.
    if (offset < 0 || offset >= CharacterCount())
        return false;
    const long long place = PlaceOf(offset);
    // Without the first guard, character 0 would match itself, since PlaceOf answers -1 with the
    // first place.
    return (offset > 0 && PlaceOf(offset - 1) == place) ||
        (offset + 1 < CharacterCount() && PlaceOf(offset + 1) == place);
}

}  // namespace orvex
