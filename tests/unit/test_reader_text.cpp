// The text a screen reader reads: Unicode character offsets against the
// bytes of UTF-8 at every position of a text with one- to four-byte
// characters, and against the places of an entry's text (ruby, markup and
// line breaks), agreeing with what a selection copies.
#include "layout/CopiedText.h"
#include "layout/ReaderText.h"
#include "layout/TextOffsets.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

TEST(ReaderText, CharacterOffsetsAndBytesAtEveryPositionOfMixedUtf8)
{
    // One-, two-, three- and four-byte characters in every order.
    const std::vector<std::string> characters = {"a", "é", "漢", "𠮷", "𩸽", "b", "ř", "か", "\n", "😀", "ü", "z"};
    std::string utf8;
    std::vector<long long> places;
    std::vector<std::size_t> starts;
    for (const std::string& c : characters) {
        starts.push_back(utf8.size());
        places.push_back(static_cast<long long>(utf8.size()));
        utf8 += c;
    }
    const ReaderText text(utf8, places, static_cast<long long>(utf8.size()));
    ASSERT_EQ(text.CharacterCount(), static_cast<int>(characters.size()));
    EXPECT_EQ(text.Utf8(), utf8);
    const std::vector<char32_t> codes = {U'a', U'é', U'漢', U'𠮷', U'𩸽', U'b', U'ř', U'か', U'\n', U'😀', U'ü', U'z'};
    for (int i = 0; i < text.CharacterCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(text.ByteOf(i), starts[at]) << i;
        EXPECT_EQ(text.Slice(i, i + 1), characters[at]) << i;
        EXPECT_EQ(text.CharacterAt(i), codes[at]) << i;
        EXPECT_EQ(text.PlaceOf(i), static_cast<long long>(starts[at]));
        EXPECT_EQ(text.OffsetOf(text.PlaceOf(i)), i);
    }
    // Every byte maps to the character that starts at it or after it.
    for (std::size_t byte = 0; byte <= utf8.size(); ++byte) {
        int expected = 0;
        while (expected < text.CharacterCount() && starts[static_cast<std::size_t>(expected)] < byte)
            ++expected;
        EXPECT_EQ(text.OffsetOf(static_cast<long long>(byte)), expected) << byte;
    }
    EXPECT_EQ(text.ByteOf(text.CharacterCount()), utf8.size());
    EXPECT_EQ(text.PlaceOf(text.CharacterCount()), static_cast<long long>(utf8.size()));
    EXPECT_EQ(text.Slice(2, 5), "漢𠮷𩸽");
    EXPECT_EQ(text.Slice(-3, 100), utf8);  // clamped
    EXPECT_EQ(text.CharacterAt(text.CharacterCount()), 0u);
}

// An entry over a Shift-JIS body held here, as a Shift-JIS file holds it,
// and a UTF-8 title, as the list keeps titles; places count in the UTF-8
// text the layout reads.
struct Entry {
    std::string body, title;
    ContentsEntry entry;
    Entry(const std::string& utf8, const std::string& utf8Title)
    {
        body = Utf8ToCp932(utf8);
        title = utf8Title;
        entry.m_title = title;
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
    }
};

TEST(ReaderText, EntryTextWithRubyMarkupAndLineBreaksMapsToItsPlaces)
{
    Entry e("老婆は◆猫【ねこ】である。\r\nじっと￣見た￣。▽灯台▽へ。**太く**\n", "題");
    const ReaderText text(e.entry, true);
    const std::string expected = "題\n老婆は猫《ねこ》である。\nじっと見た。灯台へ。太く\n";
    ASSERT_EQ(text.Utf8(), expected);
    const int count = text.CharacterCount();
    ASSERT_EQ(count, 28);
    // The places never go back; a ruby's text and brackets share the place
    // where its base ends and are its annotation.
    for (int i = 1; i < count; ++i)
        EXPECT_GE(text.PlaceOf(i), text.PlaceOf(i - 1)) << i;
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(text.IsAnnotation(i), i >= 6 && i <= 9) << i;
    EXPECT_EQ(text.PlaceOf(0), EntryBegin(e.entry));
    EXPECT_EQ(text.PlaceOf(1), -1);  // the title's line end
    EXPECT_EQ(text.PlaceOf(2), 0);
    // Every character that is not a ruby's: the copy of its own place up to
    // the next character's is the character itself (the CR LF one "\n").
    for (int i = 0; i + 1 < count; ++i) {
        if (text.IsAnnotation(i) || text.IsAnnotation(i + 1))
            continue;
        EXPECT_EQ(CopiedText(e.entry, text.PlaceOf(i), text.PlaceOf(i + 1)), text.Slice(i, i + 1)) << i;
        EXPECT_EQ(text.OffsetOf(text.PlaceOf(i)), i) << i;
    }
    // A copy from any character's place to the end is the rest of the text.
    for (int i = 0; i < count; ++i) {
        if (text.IsAnnotation(i))
            continue;
        EXPECT_EQ(CopiedText(e.entry, text.PlaceOf(i), EntryEnd(e.entry)), text.Slice(i, count)) << i;
    }
}

}  // namespace
}  // namespace orvex
