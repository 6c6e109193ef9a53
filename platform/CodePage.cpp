#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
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

// How many bytes at the start of `s` are ASCII.
std::size_t AsciiLength(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && static_cast<Byte>(s[i]) < 0x80)
        ++i;
    return i;
}

// One open descriptor per direction and thread: opening one costs far more
// than converting a title, and a descriptor must not be shared by threads.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Descriptor() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Converts with iconv, replacing each character that does not convert.
std::string Convert(const Converter& converter, const char* in, std::size_t length, std::string_view replacement,
                    BadCharLength badLength)
{
    if (!converter.IsOpen())
        return std::string(in, length);
    iconv_t cd = converter.Descriptor();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    return out;
}

}  // namespace

void AppendCp932AsUtf8(std::string& out, std::string_view s)
{
    const Byte* bytes = reinterpret_cast<const Byte*>(s.data());
    const std::size_t length = s.size();
    // ASCII reads the same in both: no converter (whose first use loads a
    // module) for the titles of a plain text.
    std::size_t i = AsciiLength(s);
    out.append(s.data(), i);
    if (i == length)
        return;
    // Each other character's UTF-8 form, asked of the converter the first
    // time this thread meets it: a call to the converter costs far more than
    // a title's characters, and titles come one by one.
    struct CharForm {
        std::uint8_t length = 0;  // 0: not asked yet
        char bytes[3];
    };
    thread_local const Converter converter("UTF-8", "CP932");
    thread_local std::unique_ptr<std::array<CharForm, 0x10000>> forms;
    if (!forms)
        forms = std::make_unique<std::array<CharForm, 0x10000>>();
    // No byte takes more than three in UTF-8, a replaced one included: room
    // for all, written in place and cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + (length - i) * 3);
    char* to = out.data() + start;
    while (i < length) {
        const Byte c = bytes[i];
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t n = IsLeadByte(c) && i + 1 < length ? 2 : 1;
        CharForm& form = (*forms)[n == 2 ? (c << 8 | bytes[i + 1]) : c];
        if (form.length == 0) {
            const std::string one = Convert(converter, reinterpret_cast<const char*>(bytes + i), n, "\xEF\xBF\xBD",
                                            Cp932CharLength);
            if (one.empty() || one.size() > sizeof form.bytes) {
                // Never more than three bytes a byte, as the room assumes.
                const std::size_t kept = std::min(one.size(), n * 3);
                std::memcpy(to, one.data(), kept);
                to += kept;
                i += n;
                continue;
            }
            std::memcpy(form.bytes, one.data(), one.size());
            form.length = static_cast<std::uint8_t>(one.size());
        }
        std::memcpy(to, form.bytes, sizeof form.bytes);  // the bytes past its length are overwritten or cut
        to += form.length;
        i += n;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string Cp932ToUtf8(const Byte* bytes, std::size_t length)
{
    std::string out;
    AppendCp932AsUtf8(out, std::string_view(reinterpret_cast<const char*>(bytes), length));
    return out;
}

namespace {

// `utf8` in Shift-JIS, `missing` for each character without a form there.
std::string ToCp932(std::string_view utf8, std::string_view missing)
{
    // ASCII reads the same in both (see above).
    if (AsciiLength(utf8) == utf8.size())
        return std::string(utf8);
    thread_local const Converter converter("CP932", "UTF-8");
    return Convert(converter, utf8.data(), utf8.size(), missing, Utf8CharLength);
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8)
{
    return ToCp932(utf8, "?");
}

std::string Utf8ToCp932WithGeta(std::string_view utf8)
{
    return ToCp932(utf8, "\x81\xAC");
}

}  // namespace orvex
