#include "document/UnicodeToCp932.h"

#include "document/GaijiCode.h"
#include "platform/IconvCharacter.h"
#include "platform/Utf8.h"

#include <array>
#include <iconv.h>
#include <utility>

namespace orvex {

namespace {

// `c` (0 < c < 0x10000) in UTF-8, as Cp932ToUtf8Table keeps it.
constexpr Cp932Utf8 PackedUtf8(char32_t c)
{
    const auto byte = [](char32_t b) { return static_cast<Byte>(b); };
    if (c < 0x80)
        return {{byte(c), 0, 0}, 1};
    if (c < 0x800)
        return {{byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F)), 0}, 2};
    return {{byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))}, 3};
}

#include "document/Cp932Data.inc"

// Calls `visit(code, c)` for each character code page 932 defines above
// 0x7F: the one-byte codes, then the pairs in order of their codes.
template <typename Visit>
constexpr void ForEachHighCode(Visit visit)
{
    for (int b = 0x80; b <= 0xFF; ++b)
        if (kCp932HighBytes[b - 0x80] != 0)
            visit(static_cast<std::uint16_t>(b), static_cast<char32_t>(kCp932HighBytes[b - 0x80]));
    int row = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<Byte>(lead)))
            continue;
        int column = 0;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            if (const char32_t c = kCp932Pairs[row][column]; c != 0)
                visit(static_cast<std::uint16_t>(lead << 8 | trail), c);
            ++column;
        }
        ++row;
    }
}

// The tables are worked out from that data by the compiler: nothing is
// built at start, and a run reads only the pages of the codes it meets.

constexpr std::array<char32_t, 0x10000> kToUnicode = [] {
    std::array<char32_t, 0x10000> table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = static_cast<char32_t>(b);
    ForEachHighCode([&table](std::uint16_t code, char32_t c) { table[code] = c; });
    return table;
}();

constexpr std::array<Cp932Utf8, 0x10000> kToUtf8 = [] {
    std::array<Cp932Utf8, 0x10000> table{};
    for (int b = 1; b < 0x80; ++b)
        table[b] = PackedUtf8(static_cast<char32_t>(b));
    ForEachHighCode([&table](std::uint16_t code, char32_t c) { table[code] = PackedUtf8(c); });
    return table;
}();

// A bit per pair code: set where code page 932 defines the pair.
constexpr std::array<Byte, 0x10000 / 8> kPairBits = [] {
    std::array<Byte, 0x10000 / 8> bits{};
    ForEachHighCode([&bits](std::uint16_t code, char32_t) {
        if (code > 0xFF)
            bits[code >> 3] |= static_cast<Byte>(1u << (code & 7));
    });
    return bits;
}();

constexpr std::array<std::uint16_t, 0x10000> kFromUnicode = [] {
    std::array<std::uint16_t, 0x10000> table{};
    for (int b = 0; b < 0x80; ++b)
        table[b] = static_cast<std::uint16_t>(b);
    // Several codes can show one character (the NEC-selected and the IBM
    // extensions): the lowest wins, except that the IBM rows (FA-FC) win
    // over the NEC-selected copies (ED-EE), as round trips expect. Of the
    // one-byte codes only the half-width katakana are written.
    ForEachHighCode([&table](std::uint16_t code, char32_t c) {
        if (code < 0x100 && (code < 0xA1 || code > 0xDF))
            return;
        std::uint16_t& slot = table[c];
        const int oldLead = slot >> 8;
        if (slot == 0 || ((oldLead == 0xED || oldLead == 0xEE) && (code >> 8) >= 0xFA))
            slot = code;
    });
    // Characters that other Japanese encodings map where code page 932 has
    // a look-alike: the wave dash, double bar, minus, cent, pound, not sign,
    // em dash and overline.
    constexpr std::pair<char32_t, std::uint16_t> kAliases[] = {
        {0x301C, 0x8160}, {0x2016, 0x8161}, {0x2212, 0x817C}, {0x00A2, 0x8191}, {0x00A3, 0x8192},
        {0x00AC, 0x81CA}, {0x2014, 0x815C}, {0x203E, 0x8150}, {0x00A5, 0x818F}, {0x00A6, 0xFA55},
    };
    for (const auto& [c, code] : kAliases)
        if (table[c] == 0)
            table[c] = code;
    return table;
}();

// One descriptor per thread for the rare characters looked up one by one.
class OneWay {
public:
    explicit OneWay(const char* from) : m_cd(iconv_open("UTF-32LE", from)) {}
    ~OneWay()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    OneWay(const OneWay&) = delete;
    OneWay& operator=(const OneWay&) = delete;
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

}  // namespace

std::uint16_t UnicodeToCp932(char32_t c)
{
    return c < kFromUnicode.size() ? kFromUnicode[c] : 0;
}

const std::uint16_t* Cp932FromUnicodeTable()
{
    return kFromUnicode.data();
}

const char32_t* Cp932ToUnicodeTable()
{
    return kToUnicode.data();
}

const Cp932Utf8* Cp932ToUtf8Table()
{
    return kToUtf8.data();
}

bool IsCp932Pair(Byte lead, Byte trail)
{
    return (kPairBits[(lead << 8 | trail) >> 3] >> (trail & 7)) & 1;
}

char32_t Jisx0213ToUnicode(int plane, int row, int cell)
{
    // One code point; a letter with a combining mark is none.
    const std::string utf8 = Jisx0213Character(plane, row, cell);
    const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
    int length = 0;
    const char32_t c = utf8.empty() ? 0 : Utf8CharAt(p, p + utf8.size(), length);
    return static_cast<std::size_t>(length) == utf8.size() ? c : 0;
}

char32_t EucJpSupplementToUnicode(Byte b1, Byte b2)
{
    thread_local const OneWay converter("EUC-JP-MS");
    const char bytes[3] = {static_cast<char>(0x8F), static_cast<char>(b1), static_cast<char>(b2)};
    return ConvertedCharacter(converter.Get(), bytes, 3);
}

}  // namespace orvex
