#include "document/TextDecoder.h"

#include "document/UnicodeToCp932.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace orvex {

namespace {

bool InRange(Byte b, Byte low, Byte high)
{
    return b >= low && b <= high;
}

// Copies the ASCII run at the start of [p, end) eight bytes at a time and
// returns its length.
std::size_t CopyAscii(const Byte* p, const Byte* end, Byte* out)
{
    std::size_t n = 0;
    const std::size_t size = static_cast<std::size_t>(end - p);
    for (; n + 8 <= size; n += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + n, 8);
        if (word & 0x8080808080808080ull)
            break;
        std::memcpy(out + n, &word, 8);
    }
    while (n < size && p[n] < 0x80) {
        out[n] = p[n];
        ++n;
    }
    return n;
}

// Bytes of the `length`-byte sequence at `p` that are there and pass
// `isTrail`, the lead included: `length` when the sequence is whole.
template <typename IsTrail>
int PresentBytes(const Byte* p, const Byte* end, int length, IsTrail isTrail)
{
    int present = 1;
    while (present < length && p + present < end && isTrail(p[present]))
        ++present;
    return present;
}

// JIS X 0208 row and cell (1..94) to the Shift-JIS pair.
void JisToShiftJis(int row, int cell, Byte& lead, Byte& trail)
{
    lead = static_cast<Byte>(((row - 1) >> 1) + (row <= 62 ? 0x81 : 0xC1));
    if (row & 1)
        trail = static_cast<Byte>(cell + (cell <= 63 ? 0x3F : 0x40));
    else
        trail = static_cast<Byte>(cell + 0x9E);
}

// Writes the UTF-8 form of `c` (0 < c < 0x110000) at `out`; its length.
int PutUtf8(char32_t c, Byte* out)
{
    if (c < 0x80) {
        out[0] = static_cast<Byte>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<Byte>(0xC0 | c >> 6);
        out[1] = static_cast<Byte>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<Byte>(0xE0 | c >> 12);
        out[1] = static_cast<Byte>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<Byte>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<Byte>(0xF0 | c >> 18);
    out[1] = static_cast<Byte>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<Byte>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<Byte>(0x80 | (c & 0x3F));
    return 4;
}

// The writer of the UTF-8 decoders: every character as itself, the geta
// mark only for what reads as none.
class Utf8Writer {
public:
    explicit Utf8Writer(Byte* out) : m_out(out) {}
    void Put(char32_t c)
    {
        if (c == 0 && m_zeroIsGeta) {
            Geta();
            return;
        }
        m_out += PutUtf8(c, m_out);
    }
    void Geta()
    {
        ++m_unshown;
        std::memcpy(m_out, kGetaUtf8, 3);
        m_out += 3;
    }
    void Bytes(const Byte* p, std::size_t n)
    {
        std::memcpy(m_out, p, n);
        m_out += n;
    }
    std::size_t Ascii(const Byte* p, const Byte* end)
    {
        const std::size_t n = CopyAscii(p, end, m_out);
        m_out += n;
        return n;
    }
    // A table's 0 stands for no character, not U+0000.
    void ZeroIsGeta() { m_zeroIsGeta = true; }
    DecodeResult Result(const Byte* in, const Byte* p, const Byte* out) const
    {
        return {static_cast<std::size_t>(p - in), static_cast<std::size_t>(m_out - out), m_unshown};
    }

private:
    Byte* m_out;
    std::size_t m_unshown = 0;
    bool m_zeroIsGeta = false;
};

// Copies the ASCII runs of [in, in + size) and hands each other byte that
// starts a sequence to `step(w, p, end)`, which writes what the sequence at
// `p` reads as and returns how many bytes it took: 0 leaves it, cut off by
// the end of a piece, for the next call.
template <typename Step>
DecodeResult DecodeSequences(const Byte* in, std::size_t size, Byte* out, Step step)
{
    Utf8Writer w(out);
    const Byte* p = in;
    const Byte* end = in + size;
    while (p < end) {
        if (*p < 0x80) {
            p += w.Ascii(p, end);
            continue;
        }
        const std::size_t taken = step(w, p, end);
        if (taken == 0)
            break;
        p += taken;
    }
    return w.Result(in, p, out);
}

DecodeResult CheckUtf8(const Byte* in, std::size_t size, bool final, Byte* out)
{
    return DecodeSequences(in, size, out, [final](Utf8Writer& w, const Byte* p, const Byte* end) -> std::size_t {
        const int length = Utf8SequenceLength(*p);
        if (length == 0) {
            w.Geta();
            return 1;
        }
        const int present = PresentBytes(p, end, length, [](Byte t) { return (t & 0xC0) == 0x80; });
        if (present < length) {
            if (p + present == end && !final)
                return 0;  // the rest may come with the next piece
            w.Geta();
            return static_cast<std::size_t>(present);
        }
        char32_t c = *p & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            c = c << 6 | (p[i] & 0x3F);
        if (c < Utf8SequenceMinimum(length) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            w.Geta();
        else
            w.Bytes(p, static_cast<std::size_t>(length));
        return static_cast<std::size_t>(length);
    });
}

DecodeResult EucJpToUtf8(const Byte* in, std::size_t size, bool final, Byte* out)
{
    const char32_t* table = Cp932ToUnicodeTable();
    return DecodeSequences(in, size, out, [table, final](Utf8Writer& w, const Byte* p, const Byte* end) -> std::size_t {
        w.ZeroIsGeta();
        const Byte b = *p;
        if (!(b == 0x8E || b == 0x8F || InRange(b, 0xA1, 0xFE))) {
            w.Geta();
            return 1;
        }
        const int length = b == 0x8F ? 3 : 2;
        const int present = PresentBytes(p, end, length, [](Byte t) { return InRange(t, 0xA1, 0xFE); });
        if (present < length) {
            if (p + present == end && !final)
                return 0;
            w.Geta();
            return static_cast<std::size_t>(present);
        }
        if (b == 0x8E) {
            w.Put(InRange(p[1], 0xA1, 0xDF) ? 0xFF61 + (p[1] - 0xA1) : 0);  // half-width katakana
        } else if (b == 0x8F) {
            w.Put(EucJpSupplementToUnicode(p[1], p[2]));
        } else {
            Byte lead, trail;
            JisToShiftJis(b - 0xA0, p[1] - 0xA0, lead, trail);
            w.Put(IsCp932Pair(lead, trail) ? table[lead << 8 | trail] : 0);
        }
        return static_cast<std::size_t>(length);
    });
}

DecodeResult Utf16ToUtf8(bool bigEndian, const Byte* in, std::size_t size, bool final, Byte* out)
{
    Utf8Writer w(out);
    const Byte* p = in;
    const Byte* end = in + size;
    auto unit = [bigEndian](const Byte* q) -> char32_t { return bigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]); };
    while (end - p >= 2) {
        const char32_t u = unit(p);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (end - p < 4) {
                if (!final)
                    break;
                w.Geta();
                p += 2;
                continue;
            }
            const char32_t low = unit(p + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                w.Put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                p += 4;
            } else {
                w.Geta();
                p += 2;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            w.Geta();
            p += 2;
        } else {
            w.Put(u);
            p += 2;
        }
    }
    if (final && p < end) {
        w.Geta();
        p = end;
    }
    return w.Result(in, p, out);
}

}  // namespace

namespace {

// Writes the UTF-8 form of `size` Shift-JIS bytes at `out` (room for three
// bytes each and one more); returns the bytes written, `unshown` counting
// the marks.
std::size_t WriteShiftJisAsUtf8(const Byte* in, std::size_t size, Byte* out, std::size_t& unshown)
{
    // Each character is written as four bytes at once, the next one
    // overwriting what is past its length.
    const Cp932Utf8* table = Cp932ToUtf8Table();
    Byte* o = out;
    const Byte* p = in;
    const Byte* end = in + size;
    while (p < end) {
        if (*p < 0x80) {
            const std::size_t n = CopyAscii(p, end, o);
            p += n;
            o += n;
            continue;
        }
        Cp932Utf8 utf8{};
        if (IsLeadByte(*p)) {
            if (end - p >= 2)
                utf8 = table[*p << 8 | p[1]];
            // An undefined pair is one mark; a trail byte that could start
            // a character of its own is read again.
            p += utf8.length != 0 || (end - p >= 2 && p[1] >= 0x40 && p[1] != 0x7F && p[1] <= 0xFC) ? 2 : 1;
        } else {
            utf8 = table[*p];
            ++p;
        }
        if (utf8.length == 0) {
            std::memcpy(o, kGetaUtf8, 3);
            o += 3;
            ++unshown;
        } else {
            std::memcpy(o, &utf8, 4);
            o += utf8.length;
        }
    }
    return static_cast<std::size_t>(o - out);
}

}  // namespace

std::size_t AppendShiftJisAsUtf8(std::string& out, const Byte* in, std::size_t size)
{
    // Every byte takes at most three in UTF-8 (a geta mark for one byte),
    // and one more is written past the last character.
    const std::size_t start = out.size();
    out.resize(start + size * 3 + 1);
    std::size_t unshown = 0;
    const std::size_t written = WriteShiftJisAsUtf8(in, size, reinterpret_cast<Byte*>(out.data()) + start, unshown);
    out.resize(start + written);
    return unshown;
}

DecodeResult DecodeToUtf8(TextEncoding encoding, const Byte* in, std::size_t size, bool final, Byte* out)
{
    switch (encoding) {
    case TextEncoding::ShiftJis: {
        // Whole characters only: a lead byte at the end of a piece waits.
        std::size_t whole = size;
        if (!final && whole > 0 && IsLeadByte(in[whole - 1])) {
            // The trail bytes overlap the lead bytes: count back over the
            // lead bytes before the end to see whether the last one is cut.
            std::size_t leads = 0;
            while (leads < whole && IsLeadByte(in[whole - 1 - leads]))
                ++leads;
            if (leads % 2 == 1)
                --whole;
        }
        std::size_t unshown = 0;
        const std::size_t written = WriteShiftJisAsUtf8(in, whole, out, unshown);
        return {whole, written, unshown};
    }
    case TextEncoding::Utf8:
        return CheckUtf8(in, size, final, out);
    case TextEncoding::EucJp:
        return EucJpToUtf8(in, size, final, out);
    case TextEncoding::Utf16Le:
        return Utf16ToUtf8(false, in, size, final, out);
    case TextEncoding::Utf16Be:
        return Utf16ToUtf8(true, in, size, final, out);
    }
    return {};
}

}  // namespace orvex
