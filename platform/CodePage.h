// Code page 932 (Shift-JIS) helpers. Document bytes stay Shift-JIS in memory;
// conversion to UTF-8 happens only where text meets Pango, the profile or the
// terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvex {

using Byte = unsigned char;

// True for the first byte of a two-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(Byte b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Start of the character before `p`, never before `start` (CharPrev rules:
// walks forward from `start`, so a trail byte that looks like a lead byte is
// not mistaken for one).
const Byte* CharPrev(const Byte* start, const Byte* p);

// Converts Shift-JIS bytes to UTF-8. Bytes that do not convert become U+FFFD;
// the result is always valid UTF-8.
std::string Cp932ToUtf8(const Byte* bytes, std::size_t length);
inline std::string Cp932ToUtf8(std::string_view s)
{
    return Cp932ToUtf8(reinterpret_cast<const Byte*>(s.data()), s.size());
}
// The same, appended to `out`: no string of its own for each piece of text.
void AppendCp932AsUtf8(std::string& out, std::string_view s);

// Converts UTF-8 to Shift-JIS bytes. Characters without a Shift-JIS form
// become "?".
std::string Utf8ToCp932(std::string_view utf8);
// The same, but a character without a Shift-JIS form becomes the geta mark
// "〓", which cannot be taken for a character of the text: for a text that
// is stored in Shift-JIS and shown again later.
std::string Utf8ToCp932WithGeta(std::string_view utf8);

}  // namespace orvex
