#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace orvex {

const Byte* CharPrev(const Byte* start, const Byte* p)
{
    if (p <= start)
        return start;
    // Walk forward from the start: the only reliable way to find character
    // boundaries in Shift-JIS, whose trail bytes overlap the lead-byte range.
    const Byte* q = start;
    const Byte* prev = start;
    while (q < p) {
        prev = q;
        q += (IsLeadByte(*q) && q + 1 < p) ? 2 : 1;
    }
    return prev;
}

namespace {

// Length of the character that failed to convert at `p`.
using BadCharLength = std::size_t (*)(const Byte* p, std::size_t left);

std::size_t Cp932CharLength(const Byte* p, std::size_t left)
{
    return (IsLeadByte(*p) && left >= 2) ? 2 : 1;
}

std::size_t Utf8CharLength(const Byte* p, std::size_t left)
{
    std::size_t n = 1;
    while (n < left && (p[n] & 0xC0) == 0x80)
        ++n;
    return n;
}

// Converts with iconv, replacing each character that does not convert.
std::string Convert(const char* to, const char* from, const char* in, std::size_t length,
                    std::string_view replacement, BadCharLength badLength)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in, length);
    std::string out;
    out.reserve(length * 3 / 2 + 8);
    char buffer[4096];
    char* src = const_cast<char*>(in);
    std::size_t left = length;
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.append(replacement);
            std::size_t n = badLength(reinterpret_cast<const Byte*>(src), left);
            src += n;
            left -= n;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, dst - buffer);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Cp932ToUtf8(const Byte* bytes, std::size_t length)
{
    return Convert("UTF-8", "CP932", reinterpret_cast<const char*>(bytes), length, "\xEF\xBF\xBD",
                   Cp932CharLength);
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), "?", Utf8CharLength);
}

}  // namespace orvex
