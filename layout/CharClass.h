// The Japanese line-composition classes of characters, as the
// refined rules use them: which characters may not start or end a line,
// which may hang, which stay together, and which carry a half-em blank
// that adjacent punctuation may take out.
#pragma once

#include "platform/Utf8.h"

#include <cstdint>

namespace orvex {

enum class CharClass : std::uint8_t {
    Other,             // anything not listed below; breaks like an ideograph
    Opening,           // opening brackets and quotes
    Closing,           // closing brackets and quotes
    Hyphen,            // hyphens, wave dash
    Dividing,          // ? ! and their full-width forms
    MiddleDot,         // ・ ： ；
    FullStop,          // 。 ．
    Comma,             // 、 ，
    Inseparable,       // … ‥ ― — : two of them stay together
    Iteration,         // 々 ゝ ゞ ヽ ヾ 〻
    Prolonged,         // ー
    SmallKana,         // ぁ っ ゃ ァ ッ ャ ... and the half-width voiced marks
    Prefix,            // ￥ ＄ ￡ ＃ № : stays with the number after it
    Postfix,           // ％ ℃ ° ′ ″ ‰ ￠ and the squared units: stays with the number before it
    IdeographicSpace,  // the full-width space
    Hiragana,
    Katakana,
    Ideograph,
    Digit,        // full-width digits (a run of them is one number)
    Latin,        // half-width letters and digits: a run of them is one word
    LatinSign,    // other half-width signs, which stay with the letters around them
    LatinHyphen,  // "-" and "/": a word may break after them
    Space,        // the half-width space
};

// The classes of every character of the Basic Multilingual Plane, made
// once. A character Shift-JIS has takes the class of its Shift-JIS code (a
// kanji-row code, user-defined ones included, is an ideograph), so texts
// break as they did when they were held in Shift-JIS; any other takes its
// class from its Unicode block.
struct CharClassTable {
    CharClass bmp[0x10000];

    static const CharClassTable& Get();

    CharClass Of(char32_t c) const
    {
        if (c < 0x10000)
            return bmp[c];
        // The supplementary ideographic planes.
        return c >= 0x20000 && c <= 0x3FFFF ? CharClass::Ideograph : CharClass::Other;
    }
    // Class of the UTF-8 character at `c` (never read at or past `end`).
    CharClass Of(const Byte* c, const Byte* end) const
    {
        if (*c < 0x80)
            return bmp[*c];
        int length = 0;
        return Of(Utf8CharAt(c, end, length));
    }
};

inline CharClass ClassOf(const Byte* c, const Byte* end)
{
    return CharClassTable::Get().Of(c, end);
}

// A line may not start with it (unless it stands alone on the line).
constexpr bool NeverStartsLine(CharClass c)
{
    switch (c) {
    case CharClass::Closing:
    case CharClass::Hyphen:
    case CharClass::Dividing:
    case CharClass::MiddleDot:
    case CharClass::FullStop:
    case CharClass::Comma:
    case CharClass::Iteration:
    case CharClass::Prolonged:
    case CharClass::SmallKana:
    case CharClass::Space:
        return true;
    default:
        return false;
    }
}

// A line broken after it would end with it: it moves to the next line.
constexpr bool NeverEndsLine(CharClass c)
{
    return c == CharClass::Opening;
}

// May hang beyond the measure at a line end.
constexpr bool MayHang(CharClass c)
{
    return c == CharClass::FullStop || c == CharClass::Comma;
}

// Two characters of these classes may not be separated by a line break.
constexpr bool Inseparable(CharClass a, CharClass b)
{
    using C = CharClass;
    const bool aLatin = a == C::Latin || a == C::LatinSign || a == C::LatinHyphen;
    const bool bLatin = b == C::Latin || b == C::LatinSign || b == C::LatinHyphen;
    if (aLatin && bLatin)
        return !(a == C::LatinHyphen && b == C::Latin);  // a word, broken only after a hyphen
    if (a == C::Inseparable && b == C::Inseparable)
        return true;  // …… and ――
    if (a == C::Digit && (b == C::Digit || b == C::Postfix))
        return true;
    if (aLatin && b == C::Postfix)
        return true;  // 10％
    return a == C::Prefix && (b == C::Digit || bLatin);
}

constexpr int kCharClassCount = static_cast<int>(CharClass::Space) + 1;

// Inseparable for every pair of classes, looked up once per character.
struct InseparablePairs {
    bool pair[kCharClassCount][kCharClassCount] = {};
    constexpr InseparablePairs()
    {
        for (int a = 0; a < kCharClassCount; ++a)
            for (int b = 0; b < kCharClassCount; ++b)
                pair[a][b] = Inseparable(static_cast<CharClass>(a), static_cast<CharClass>(b));
    }
    constexpr bool operator()(CharClass a, CharClass b) const { return pair[static_cast<int>(a)][static_cast<int>(b)]; }
};
inline constexpr InseparablePairs kInseparable;

// Kana and punctuation: ruby may overhang them.
constexpr bool IsKana(CharClass c)
{
    switch (c) {
    case CharClass::Hiragana:
    case CharClass::Katakana:
    case CharClass::SmallKana:
    case CharClass::Prolonged:
    case CharClass::Iteration:
        return true;
    default:
        return false;
    }
}

// The blank a full-width punctuation mark carries in its cell, in quarters
// of its advance, before its glyph (along the writing direction) and after.
struct PunctuationBlank {
    int before = 0;
    int after = 0;
};

constexpr PunctuationBlank BlankOf(CharClass c)
{
    switch (c) {
    case CharClass::Opening:
        return {2, 0};
    case CharClass::Closing:
    case CharClass::FullStop:
    case CharClass::Comma:
        return {0, 2};
    case CharClass::MiddleDot:
        return {1, 1};
    default:
        return {};
    }
}

}  // namespace orvex
