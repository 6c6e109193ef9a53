#include "layout/CharClass.h"

#include "document/UnicodeToCp932.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace orvex {

namespace {

// The listed characters of each class, in UTF-8.
struct ClassList {
    CharClass cls;
    const char* chars;
};

constexpr ClassList kLists[] = {
    {CharClass::Opening, "‘“（〔［｛〈《「『【〘〖〝｟«"},
    {CharClass::Closing, "’”）〕］｝〉》」』】〙〗〟｠»"},
    {CharClass::Hyphen, "‐〜～゠–"},
    {CharClass::Dividing, "？！‼⁇⁈⁉"},
    {CharClass::MiddleDot, "・：；"},
    {CharClass::FullStop, "。．"},
    {CharClass::Comma, "、，"},
    {CharClass::Inseparable, "…‥―—〳〴〵"},
    {CharClass::Iteration, "ヽヾゝゞ々〻"},
    {CharClass::Prolonged, "ー"},
    {CharClass::SmallKana, "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"},
    {CharClass::Prefix, "￥＄￡＃€№"},
    {CharClass::Postfix, "°′″℃￠％‰㏋ℓ㌃㌍㌔㌘㌢㌣㌦㌧㌫㌶㌻㍉㍊㍍㍑㍗㎎㎏㎜㎝㎞㎡㏄"},
    {CharClass::IdeographicSpace, "　"},
};

// The classes of the Shift-JIS codes, as the refined rules first had them.
struct ShiftJisClasses {
    CharClass single[256];
    // Lead bytes 0x81-0x87: symbols, kana, letters. Every later lead byte
    // is an ideograph's (or a user-defined character's, which breaks alike).
    CharClass dual[7 * 256];

    CharClass& Dual(int code) { return dual[static_cast<std::size_t>(((code >> 8) - 0x81) * 256 + (code & 0xFF))]; }
    void DualRange(int first, int last, CharClass cls)
    {
        for (int code = first; code <= last; ++code)
            Dual(code) = cls;
    }
    CharClass Of(std::uint16_t code) const
    {
        if (code < 0x100)
            return single[code];
        return (code >> 8) >= 0x88 ? CharClass::Ideograph : dual[((code >> 8) - 0x81) * 256 + (code & 0xFF)];
    }

    ShiftJisClasses()
    {
        std::fill(std::begin(single), std::end(single), CharClass::Other);
        std::fill(std::begin(dual), std::end(dual), CharClass::Other);
        for (int b = 0x21; b <= 0x7E; ++b)
            single[static_cast<std::size_t>(b)] = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                    (b >= 'a' && b <= 'z')
                ? CharClass::Latin
                : CharClass::LatinSign;
        single[static_cast<unsigned char>('-')] = CharClass::LatinHyphen;
        single[static_cast<unsigned char>('/')] = CharClass::LatinHyphen;
        single[static_cast<unsigned char>(' ')] = CharClass::Space;
        // Half-width katakana and their punctuation.
        for (int b = 0xA6; b <= 0xDD; ++b)
            single[static_cast<std::size_t>(b)] = CharClass::Katakana;
        single[0xA1] = CharClass::FullStop;
        single[0xA2] = CharClass::Opening;
        single[0xA3] = CharClass::Closing;
        single[0xA4] = CharClass::Comma;
        single[0xA5] = CharClass::MiddleDot;
        for (int b = 0xA7; b <= 0xAF; ++b)
            single[static_cast<std::size_t>(b)] = CharClass::SmallKana;
        single[0xB0] = CharClass::Prolonged;
        single[0xDE] = CharClass::SmallKana;  // voiced and semi-voiced marks join the kana before them
        single[0xDF] = CharClass::SmallKana;

        DualRange(0x824F, 0x8258, CharClass::Digit);
        DualRange(0x829F, 0x82F1, CharClass::Hiragana);
        DualRange(0x8340, 0x8396, CharClass::Katakana);
        Dual(0x8157) = CharClass::Ideograph;  // 仝
        Dual(0x8159) = CharClass::Ideograph;  // 〆
        Dual(0x815A) = CharClass::Ideograph;  // 〇
    }
};

// The class of a character Shift-JIS lacks, by its block.
CharClass BlockClass(char32_t c)
{
    auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    if (in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF))
        return CharClass::Ideograph;
    if (in(0x3041, 0x309F))
        return CharClass::Hiragana;
    if (in(0x30A0, 0x30FF))
        return CharClass::Katakana;
    if (in(0x31F0, 0x31FF))
        return CharClass::SmallKana;
    // Latin letters with their marks, so that a word like "Dvořák" stays one.
    if ((in(0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7) || in(0x0250, 0x02AF) || in(0x0300, 0x036F) ||
        in(0x1E00, 0x1EFF) || in(0x00AA, 0x00AA) || in(0x00BA, 0x00BA))
        return CharClass::Latin;
    return CharClass::Other;
}

struct Table : CharClassTable {
    Table()
    {
        const ShiftJisClasses sjis;
        const std::uint16_t* codes = Cp932FromUnicodeTable();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const std::uint16_t code = codes[c];
            bmp[c] = code != 0 || c == 0 ? sjis.Of(code) : BlockClass(c);
        }
        for (const ClassList& list : kLists) {
            const auto* p = reinterpret_cast<const Byte*>(list.chars);
            const Byte* end = p + std::strlen(list.chars);
            while (p < end) {
                int length = 0;
                const char32_t c = Utf8CharAt(p, end, length);
                // Those Shift-JIS has keep the class of their code: the
                // lists name the characters of the first rows only.
                const std::uint16_t code = c < 0x10000 ? codes[c] : 0;
                if (c < 0x10000 && (code == 0 || ((code >> 8) >= 0x81 && (code >> 8) <= 0x87)))
                    bmp[c] = list.cls;
                p += length;
            }
        }
    }
};

}  // namespace

const CharClassTable& CharClassTable::Get()
{
    // Made on the first call; C++ guarantees that concurrent first calls construct it once.
    static const Table table;
    return table;
}

}  // namespace orvex
