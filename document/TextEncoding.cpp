#include "document/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace orvex {

// untranslated: the encodings' own names
const char* EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::ShiftJis:
        return "Shift-JIS";
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::EucJp:
        return "EUC-JP";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    return "";
}

std::optional<EncodingChoice> ParseEncodingName(std::string_view name)
{
    std::string key;
    for (char c : name)
        if (c != '-' && c != '_')
            key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto chosen = [](TextEncoding encoding) { return EncodingChoice{false, encoding}; };
    if (key == "auto" || key == "automatic")
        return EncodingChoice{};
    if (key == "shiftjis" || key == "sjis" || key == "cp932" || key == "ms932" || key == "windows31j")
        return chosen(TextEncoding::ShiftJis);
    if (key == "utf8")
        return chosen(TextEncoding::Utf8);
    if (key == "eucjp")
        return chosen(TextEncoding::EucJp);
    if (key == "utf16" || key == "utf16le")
        return chosen(TextEncoding::Utf16Le);
    if (key == "utf16be")
        return chosen(TextEncoding::Utf16Be);
    return std::nullopt;
}

std::size_t FindNonAscii(const Byte* data, std::size_t size)
{
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < size && data[i] < 0x80)
        ++i;
    return i;
}

namespace {

// How well one reading fits: characters typical of Japanese text in it, and
// bytes it cannot read. A sequence cut off by the end of bytes still to come
// is neither.
struct Fit {
    long typical = 0;
    long invalid = 0;
    bool cutOff = false;  // the bytes end inside a sequence
    long Score(int weight) const { return typical * weight - invalid * 16; }
};

bool InRange(Byte b, Byte low, Byte high)
{
    return b >= low && b <= high;
}

// One reading's rules, as the guess needs them: how many bytes the
// sequence a byte at or above 0x80 leads takes (0 when it leads none), and
// what a whole sequence of that length is.
enum class Sequence { Invalid, Valid, Typical };

struct Utf8Rules {
    static int Length(Byte lead) { return Utf8SequenceLength(lead); }
    static Sequence Judge(const Byte* p, int length)
    {
        char32_t c = p[0] & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return Sequence::Invalid;
            c = c << 6 | (p[i] & 0x3F);
        }
        if (c < Utf8SequenceMinimum(length) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return Sequence::Invalid;
        return Sequence::Typical;
    }
};

struct ShiftJisRules {
    static int Length(Byte lead)
    {
        if (InRange(lead, 0xA1, 0xDF))
            return 1;  // half-width katakana: valid but rare in prose
        return IsLeadByte(lead) ? 2 : 0;
    }
    static Sequence Judge(const Byte* p, int length)
    {
        if (length == 1)
            return Sequence::Valid;
        const Byte b = p[0];
        const Byte t = p[1];
        if (!InRange(t, 0x40, 0x7E) && !InRange(t, 0x80, 0xFC))
            return Sequence::Invalid;
        // Symbols, kana, and the kanji of both levels.
        if (b <= 0x84 || InRange(b, 0x88, 0x9F) || InRange(b, 0xE0, 0xEA))
            return Sequence::Typical;
        return Sequence::Valid;
    }
};

struct EucJpRules {
    static int Length(Byte lead)
    {
        if (lead == 0x8F)
            return 3;
        return lead == 0x8E || InRange(lead, 0xA1, 0xFE) ? 2 : 0;
    }
    static Sequence Judge(const Byte* p, int length)
    {
        const Byte b = p[0];
        bool ok;
        if (b == 0x8E)
            ok = InRange(p[1], 0xA1, 0xDF);
        else
            ok = InRange(p[1], 0xA1, 0xFE) && (length == 2 || InRange(p[2], 0xA1, 0xFE));
        if (!ok)
            return Sequence::Invalid;
        return InRange(b, 0xA1, 0xA5) || InRange(b, 0xB0, 0xF4) ? Sequence::Typical : Sequence::Valid;
    }
};

// Reads [p, end) by `Rules`. An invalid sequence counts once and the reading
// goes on at its next byte.
template <typename Rules>
Fit FitReading(const Byte* p, const Byte* end, bool whole)
{
    Fit fit;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = Rules::Length(*p);
        if (length == 0) {
            ++fit.invalid;
            ++p;
            continue;
        }
        if (end - p < length) {
            if (whole)
                ++fit.invalid;
            else
                fit.cutOff = true;
            break;
        }
        const Sequence sequence = Rules::Judge(p, length);
        if (sequence == Sequence::Invalid) {
            ++fit.invalid;
            ++p;
            continue;
        }
        if (sequence == Sequence::Typical)
            ++fit.typical;
        p += length;
    }
    return fit;
}

}  // namespace

EncodingGuess GuessEncoding(const Byte* data, std::size_t size, bool whole, bool atStart)
{
    EncodingGuess guess;
    if (atStart) {
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            return {TextEncoding::Utf8, 3, true};
        if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
            return {TextEncoding::Utf16Le, 2, true};
        if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
            return {TextEncoding::Utf16Be, 2, true};
    }

    const std::size_t first = FindNonAscii(data, size);
    const std::size_t span = std::min(size - first, kGuessWindow);
    const Byte* begin = data + first;
    const Byte* end = begin + span;
    // A window cut short of the text's end counts as still arriving, so its
    // last sequence is not held against any reading.
    const bool windowWhole = whole && first + span == size;
    guess.settled = whole || span >= kGuessWindow;
    if (span == 0)
        return guess;

    const Fit utf8 = FitReading<Utf8Rules>(begin, end, windowWhole);
    const Fit shiftJis = FitReading<ShiftJisRules>(begin, end, windowWhole);
    const Fit eucJp = FitReading<EucJpRules>(begin, end, windowWhole);
    // Valid UTF-8 sequences seldom happen by chance, while UTF-8 Japanese
    // often reads as valid Shift-JIS: strictly valid UTF-8 wins, and its
    // characters weigh more than the others' in a damaged text.
    const long scores[] = {shiftJis.Score(2), utf8.invalid == 0 && utf8.typical > 0 ? 1L << 40 : utf8.Score(6),
                           eucJp.Score(2)};
    const TextEncoding encodings[] = {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (scores[i] > scores[best])
            best = i;
    guess.encoding = encodings[best];
    guess.cutOff = !whole && (utf8.cutOff || shiftJis.cutOff || eucJp.cutOff);
    // Strictly valid UTF-8 with Japanese in it is settled early.
    if (utf8.invalid == 0 && utf8.typical >= 64)
        guess.settled = true;
    if (span >= kStreamGuessWant)
        guess.settled = true;
    return guess;
}

}  // namespace orvex
