#include "platform/CodePage.h"
#include "platform/Profile.h"

#include "TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvex {
namespace {

const Byte* B(const char* s)
{
    return reinterpret_cast<const Byte*>(s);
}

TEST(CodePage, CharPrevWalksFromTheStart)
{
    // "あ" is 82 A0; "\x82\x82" pairs look alike in either position.
    const char* s =
        "a\x82\xa0\x82\x82"
        "b";
    const Byte* start = B(s);
    EXPECT_EQ(CharPrev(start, start + 6) - start, 5);  // before "b"
    EXPECT_EQ(CharPrev(start, start + 5) - start, 3);  // the two-byte 82 82
    EXPECT_EQ(CharPrev(start, start + 3) - start, 1);  // "あ"
    EXPECT_EQ(CharPrev(start, start + 1) - start, 0);
    EXPECT_EQ(CharPrev(start, start) - start, 0);
}

TEST(CodePage, RoundTripsJapaneseAndReplacesBadBytes)
{
    std::string sjis = "\x93\xfa\x96\x7b\x8c\xea ok";  // 日本語 ok
    std::string utf8 = Cp932ToUtf8(sjis);
    EXPECT_EQ(utf8, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e ok");
    EXPECT_EQ(Utf8ToCp932(utf8), sjis);
    // A lone lead byte at the end and an unmapped UTF-8 character.
    EXPECT_EQ(Cp932ToUtf8(std::string("a\x82")), "a\xef\xbf\xbd");
    EXPECT_EQ(Utf8ToCp932("x\xf0\x9f\x98\x80y"), "x?y");
}

// Characters of each UTF-8 length, a stray lead byte that takes the byte
// after it along, and the same character again (its form is remembered),
// appended after what the string holds.
TEST(CodePage, AppendsUtf8AfterWhatIsThere)
{
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {"ab", "ab"},
        {"\xb1\xb1", "\xef\xbd\xb1\xef\xbd\xb1"},          // ｱｱ, one byte to three
        {"\x81\x98x\x81\x98", "\xc2\xa7x\xc2\xa7"},        // §x§, two bytes to two
        {"\x93\xfa\x93\xfa", "\xe6\x97\xa5\xe6\x97\xa5"},  // 日日
        {"a\x81\nb",
         "a\xef\xbf\xbd"
         "b"},                                         // the line end goes with the bad pair
        {"\x93\xfa\x82", "\xe6\x97\xa5\xef\xbf\xbd"},  // a lead byte at the end
        {std::string("\x93\xfa\0z", 4), std::string("\xe6\x97\xa5\0z", 5)},
    };
    for (const auto& c : cases) {
        std::string out = "[";
        AppendCp932AsUtf8(out, c.sjis);
        EXPECT_EQ(out, "[" + c.utf8) << testing::PrintToString(c.sjis);
        EXPECT_EQ(Cp932ToUtf8(c.sjis), c.utf8) << testing::PrintToString(c.sjis);
    }
}

TEST(Profile, StoresUtf8AndReturnsShiftJis)
{
    const test::TempDir dir;
    ASSERT_TRUE(dir.IsMade());
    const std::string path = dir.Write("orvex.ini", "");
    {
        Profile profile(path);
        EXPECT_EQ(profile.ReadInt("Stl", "Top", 8), 8);
        EXPECT_EQ(profile.ReadString("Normal", "Fc", "x"), "x");
        EXPECT_TRUE(profile.WriteInt("Stl", "Top", -3));
        EXPECT_TRUE(profile.WriteString("Normal", "Fc", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"));
    }
    Profile again(path);
    EXPECT_EQ(again.ReadInt("Stl", "Top", 8), -3);
    EXPECT_EQ(again.ReadString("Normal", "Fc", ""), "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");
    FILE* f = std::fopen(path.c_str(), "r");
    char text[256] = {};
    std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(text).find("Fc=\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d"), std::string::npos);
}

TEST(Profile, WritesInABatchReachTheFileWhenTheOutermostBatchEnds)
{
    const test::TempDir dir;
    ASSERT_TRUE(dir.IsMade());
    const std::string path = dir.Write("orvex.ini", "");
    Profile profile(path);
    Profile reader(path);
    {
        const Profile::Batch outer(profile);
        EXPECT_TRUE(profile.WriteInt("Stl", "Top", 5));
        {
            const Profile::Batch inner(profile);
            EXPECT_TRUE(profile.WriteString("URL", "CommandLine", "open %s"));
        }
        EXPECT_EQ(profile.ReadInt("Stl", "Top", 8), 5);  // kept in memory meanwhile
        reader.Reload();
        EXPECT_EQ(reader.ReadInt("Stl", "Top", 8), 8);
        EXPECT_EQ(reader.ReadString("URL", "CommandLine", "none"), "none");
    }
    reader.Reload();
    EXPECT_EQ(reader.ReadInt("Stl", "Top", 8), 5);
    EXPECT_EQ(reader.ReadString("URL", "CommandLine", "none"), "open %s");
}

}  // namespace
}  // namespace orvex
