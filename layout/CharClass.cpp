#include "layout/CharClass.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace orvex {

namespace {

// The listed characters of each class, in UTF-8; those without a Shift-JIS
// form are left out when the table is made.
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

struct Table : CharClassTable {
    CharClass& Dual(int code) { return dual[static_cast<std::size_t>(((code >> 8) - 0x81) * 256 + (code & 0xFF))]; }
    void DualRange(int first, int last, CharClass cls)
    {
        for (int code = first; code <= last; ++code)
            Dual(code) = cls;
    }

    Table()
    {
        std::fill(std::begin(single), std::end(single), CharClass::Other);
        std::fill(std::begin(dual), std::end(dual), CharClass::Other);
        for (int b = 0x21; b <= 0x7E; ++b)
            single[static_cast<std::size_t>(b)] =
                (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ? CharClass::Latin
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

        for (const ClassList& list : kLists) {
            const std::string utf8 = list.chars;
            for (std::size_t i = 0; i < utf8.size();) {
                std::size_t n = 1;
                while (i + n < utf8.size() && (static_cast<Byte>(utf8[i + n]) & 0xC0) == 0x80)
                    ++n;
                const std::string sjis = Utf8ToCp932(std::string_view(utf8).substr(i, n));
                if (sjis.size() == 2 && static_cast<Byte>(sjis[0]) >= 0x81 && static_cast<Byte>(sjis[0]) <= 0x87)
                    Dual(static_cast<Byte>(sjis[0]) << 8 | static_cast<Byte>(sjis[1])) = list.cls;
                i += n;
            }
        }
    }
};

}  // namespace

const CharClassTable& CharClassTable::Get()
{
    static const Table table;
    return table;
}

}  // namespace orvex
