#include "document/UnicodeToCp932.h"

#include "document/GaijiCode.h"
#include "platform/Utf8.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace orvex {

namespace {

// Converts `length` bytes in `from` to one UTF-32 character; 0 when they are
// not exactly one character there.
char32_t OneCharacter(iconv_t cd, const char* bytes, std::size_t length)
{
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[8];
    std::memcpy(in, bytes, length);
    char32_t out[2] = {0, 0};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t left = length;
    std::size_t room = sizeof out;
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0 ||
        room != sizeof out - sizeof(char32_t))
        return 0;
    return out[0];
}

// `c` (0 < c < 0x10000) in UTF-8, as Cp932ToUtf8Table keeps it.
Cp932Utf8 PackedUtf8(char32_t c)
{
    const auto byte = [](char32_t b) { return static_cast<Byte>(b); };
    if (c < 0x80)
        return {{byte(c), 0, 0}, 1};
    if (c < 0x800)
        return {{byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F)), 0}, 2};
    return {{byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))}, 3};
}

// Converts the pairs of `lead` that code page 932 defines into `toUnicode`
// (indexed by lead << 8 | trail) with one iconv call per run of defined
// pairs instead of one per pair: building the table is part of every start
// that decodes Shift-JIS.
void ConvertPairs(iconv_t cd, int lead, char32_t* toUnicode)
{
    constexpr int kTrails = 0xFC - 0x40;  // 0x40-0xFC without 0x7F
    int trails[kTrails];
    char in[2 * kTrails];
    int n = 0;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F)
            continue;
        trails[n] = trail;
        in[2 * n] = static_cast<char>(lead);
        in[2 * n + 1] = static_cast<char>(trail);
        ++n;
    }
    int i = 0;
    while (i < n && cd != reinterpret_cast<iconv_t>(-1)) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char32_t out[kTrails];
        char* src = in + 2 * i;
        char* dst = reinterpret_cast<char*>(out);
        std::size_t left = static_cast<std::size_t>(2 * (n - i));
        std::size_t room = sizeof out;
        const bool stopped = iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1);
        const auto consumed = src - (in + 2 * i);
        const auto pairs = static_cast<int>(consumed / 2);
        // Anything but one character per pair: the rest one by one.
        if (consumed % 2 != 0 || (dst - reinterpret_cast<char*>(out)) != pairs * static_cast<int>(sizeof(char32_t))) {
            for (; i < n; ++i)
                toUnicode[lead << 8 | trails[i]] = OneCharacter(cd, in + 2 * i, 2);
            return;
        }
        for (int k = 0; k < pairs; ++k)
            toUnicode[lead << 8 | trails[i + k]] = out[k];
        i += pairs;
        if (stopped)
            ++i;  // a pair the code page does not define
    }
}

class Cp932Table {
public:
    Cp932Table()
    {
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        for (int b = 0; b < 0x80; ++b)
            m_fromUnicode[b] = static_cast<std::uint16_t>(b);
        for (int b = 0; b < 0x80; ++b)
            m_toUnicode[b] = static_cast<char32_t>(b);
        for (int b = 1; b < 0x80; ++b)
            m_toUtf8[b] = PackedUtf8(static_cast<char32_t>(b));
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (IsLeadByte(static_cast<Byte>(b)))
                continue;
            const char bytes[1] = {static_cast<char>(b)};
            const char32_t c = OneCharacter(cd, bytes, 1);
            m_toUnicode[b] = c;
            if (c != 0)
                m_toUtf8[b] = PackedUtf8(c);
            if (b >= 0xA1 && b <= 0xDF)
                Set(c, static_cast<std::uint16_t>(b));
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<Byte>(lead)))
                continue;
            ConvertPairs(cd, lead, m_toUnicode.data());
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char32_t c = m_toUnicode[static_cast<std::size_t>(lead << 8 | trail)];
                if (c == 0)
                    continue;
                m_pairs[(lead << 8 | trail) >> 3] |= static_cast<Byte>(1u << (trail & 7));
                m_toUtf8[static_cast<std::size_t>(lead << 8 | trail)] = PackedUtf8(c);
                Set(c, static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
        // Characters that other Japanese encodings map where code page 932
        // has a look-alike: the wave dash, double bar, minus, cent, pound,
        // not sign, em dash and overline.
        static constexpr std::pair<char32_t, std::uint16_t> kAliases[] = {
            {0x301C, 0x8160}, {0x2016, 0x8161}, {0x2212, 0x817C}, {0x00A2, 0x8191}, {0x00A3, 0x8192},
            {0x00AC, 0x81CA}, {0x2014, 0x815C}, {0x203E, 0x8150}, {0x00A5, 0x818F}, {0x00A6, 0xFA55},
        };
        for (const auto& [c, code] : kAliases)
            if (m_fromUnicode[c] == 0)
                m_fromUnicode[c] = code;
    }

    std::uint16_t FromUnicode(char32_t c) const { return c < m_fromUnicode.size() ? m_fromUnicode[c] : 0; }
    const std::uint16_t* FromUnicodeTable() const { return m_fromUnicode.data(); }
    const char32_t* ToUnicodeTable() const { return m_toUnicode.data(); }
    const Cp932Utf8* ToUtf8Table() const { return m_toUtf8.data(); }
    bool IsPair(Byte lead, Byte trail) const { return (m_pairs[(lead << 8 | trail) >> 3] >> (trail & 7)) & 1; }

private:
    // Several codes can show one character (the NEC-selected and the IBM
    // extensions): the lowest wins, except that the IBM rows (FA-FC) win
    // over the NEC-selected copies (ED-EE), as round trips expect.
    void Set(char32_t c, std::uint16_t code)
    {
        if (c == 0 || c >= m_fromUnicode.size())
            return;
        std::uint16_t& slot = m_fromUnicode[c];
        const int oldLead = slot >> 8;
        if (slot == 0 || ((oldLead == 0xED || oldLead == 0xEE) && (code >> 8) >= 0xFA))
            slot = code;
    }

    std::array<std::uint16_t, 0x10000> m_fromUnicode{};
    std::array<Byte, 0x10000 / 8> m_pairs{};
    // One-byte codes at their byte, pairs at lead << 8 | trail; 0 where code
    // page 932 defines nothing (U+0000 only at 0).
    std::array<char32_t, 0x10000> m_toUnicode{};
    std::array<Cp932Utf8, 0x10000> m_toUtf8{};  // m_toUnicode's characters in UTF-8
};

const Cp932Table& Table()
{
    static const auto table = std::make_unique<Cp932Table>();
    return *table;
}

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
    return Table().FromUnicode(c);
}

const std::uint16_t* Cp932FromUnicodeTable()
{
    return Table().FromUnicodeTable();
}

const char32_t* Cp932ToUnicodeTable()
{
    return Table().ToUnicodeTable();
}

const Cp932Utf8* Cp932ToUtf8Table()
{
    return Table().ToUtf8Table();
}

bool IsCp932Pair(Byte lead, Byte trail)
{
    return Table().IsPair(lead, trail);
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
    return OneCharacter(converter.Get(), bytes, 3);
}

}  // namespace orvex
