/*
 * Checks how text is read as UTF-8 and how Shift_JIS bytes become UTF-8. The UTF-8 tests step
 * forward and backward over good and broken sequences, write characters back out, and sort narrow
 * characters from wide ones. The decoding tests compare the converter with Cp932ToUtf8 for the
 * codes IsCp932Pair accepts, then feed it undefined and cut-off input and count the marks it puts
 * in their place.
 */
#include "document/TextDecoder.h"
#include "document/UnicodeToCp932.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace orvex {
namespace {

// The pointer borrows the string's own buffer, so the string must outlive it and stay unchanged;
// the tests keep a named string for this.
const Byte* Bytes(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

TEST(Utf8Text, ReadsWholeCharactersAndOneByteForAnythingElse)
{
    struct Case {
        const char* bytes;
        int length;
        char32_t c;
    } cases[] = {
        {"a", 1, U'a'},
        {"\xC3\xB8", 2, U'ø'},
        {"\xE5\x89\x9D", 3, U'剝'},
        {"\xE0\xA0\x80", 3, U'\u0800'},
        {"\xEF\xBF\xBD", 3, U'\uFFFD'},
        {"\xE3\x81", 1, 0xE3},      // three bytes cut off by the end
        {"\xE3\x81\x41", 1, 0xE3},  // the third is no continuation byte
        {"\xF0\xA0\xAE\xB7", 4, U'𠮷'},
        {"\xF0\xA0\xAE", 1, 0xF0},  // cut off by the end
        {"\xE5\x41\x9D", 1, 0xE5},  // a continuation byte missing
        {"\xC0\x80", 1, 0xC0},      // never a lead byte
        {"\xF5\x80\x80\x80", 1, 0xF5},
        {"\x80", 1, 0x80},
    };
    for (const Case& c : cases) {
        const std::string s = c.bytes;
        SCOPED_TRACE(s);
        int length = 0;
        EXPECT_EQ(Utf8CharAt(Bytes(s), Bytes(s) + s.size(), length), c.c);
        EXPECT_EQ(length, c.length);
    }
    // The characters start at bytes 0, 1, 3, 7 and 8 of 9: "a", a two-byte character, a four-byte
    // one, a stray continuation byte counted as one character, and "z". That makes five.
    const std::string text = "a\xC3\xB8\xF0\xA0\xAE\xB7\x80z";
    const Byte* start = Bytes(text);
    const Byte* end = start + text.size();
    EXPECT_EQ(CountUtf8Chars(start, static_cast<int>(text.size())), 5);
    // Back from the end, character by character, to the start.
    const Byte* expected[] = {start + 8, start + 7, start + 3, start + 1, start, start};
    const Byte* p = end;
    // The sixth step starts from the start itself and must stay there instead of running in front
    // of the buffer.
    for (const Byte* e : expected) {
        p = Utf8CharPrev(start, p);
        EXPECT_EQ(p - start, e - start);
    }
    std::string written;
    for (char32_t c : {U'a', U'ø', U'剝', U'𠮷'})
        AppendUtf8(written, c);
    EXPECT_EQ(written, "a\xC3\xB8\xE5\x89\x9D\xF0\xA0\xAE\xB7");
}

TEST(Utf8Text, NarrowIsWhatShiftJisWritesInOneByte)
{
    for (char32_t c : {U'a', U'~', U'\x7F', U'ｱ', U'｡', U'ﾟ'})
        EXPECT_TRUE(IsNarrowChar(c)) << static_cast<int>(c);
    // The last two sit just outside the half-width block: U+FF61 and U+FF9F, its ends, are narrow
    // above, while U+FF60 and U+FFA0 are not.
    for (char32_t c : {U'ø', U'é', U'あ', U'ａ', U'　', U'𠮷', U'〓', U'\uFF60', U'\uFFA0'})
        EXPECT_FALSE(IsNarrowChar(c)) << static_cast<int>(c);
}

TEST(ShiftJisDecoding, EveryDefinedCodeReadsAsTheSystemConverterHasIt)
{
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<Byte>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F || !IsCp932Pair(static_cast<Byte>(lead), static_cast<Byte>(trail)))
                continue;
            ++defined;
            const Byte pair[2] = {static_cast<Byte>(lead), static_cast<Byte>(trail)};
            std::string out;
            // ASSERT stops at the first mismatch, so one broken table row does not print thousands
            // of failures.
            ASSERT_EQ(AppendShiftJisAsUtf8(out, pair, 2), 0u) << lead << " " << trail;
            ASSERT_EQ(out, Cp932ToUtf8(pair, 2)) << lead << " " << trail;
        }
    }
    // Keeps the test from passing with nothing compared, should IsCp932Pair turn nearly everything
    // down.
    EXPECT_GT(defined, 7000);
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const Byte one[1] = {static_cast<Byte>(b)};
        std::string out;
        EXPECT_EQ(AppendShiftJisAsUtf8(out, one, 1), 0u);
        EXPECT_EQ(out, Cp932ToUtf8(one, 1));
    }
}

TEST(ShiftJisDecoding, WhatCodePage932LacksIsOneGetaMarkEachAndCounted)
{
    struct Case {
        std::string sjis;
        std::string utf8;
        std::size_t unshown;
    } cases[] = {
        {"ab\x82\xA0", "ab\xE3\x81\x82", 0},                // あ
        {"\x85\x40x", "\xE3\x80\x93x", 1},                  // an undefined pair
        {"x\x82", "x\xE3\x80\x93", 1},                      // a lead byte cut off by the end
        {"\x82\nx", "\xE3\x80\x93\nx", 1},                  // a lead byte before a line end keeps the line end
        {"\x82 \x82\xA0", "\xE3\x80\x93 \xE3\x81\x82", 1},  // a trail byte that cannot be one is read again
        {"\xB1\xDE", "\xEF\xBD\xB1\xEF\xBE\x9E", 0},        // ｱﾞ
        {std::string("\0z", 2), std::string("\0z", 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sjis);
        // Starting with a bracket proves that the converter appends and leaves what the string
        // already held.
        std::string out = "[";
        EXPECT_EQ(AppendShiftJisAsUtf8(out, Bytes(c.sjis), c.sjis.size()), c.unshown);
        EXPECT_EQ(out, "[" + c.utf8);
    }
}

}  // namespace
}  // namespace orvex
