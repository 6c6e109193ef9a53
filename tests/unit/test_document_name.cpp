#include "DocumentTestSupport.h"
#include "platform/DocumentName.h"
#include "platform/FolderListings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvex {
namespace {

TEST(DocumentName, BackslashesAreSeparatorsButNotInsideACharacter)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"sub\\a.etx", "sub/a.etx"},
        {"\\\\a\\b\\", "//a/b/"},
        {"\x95\x5C\\x", "\x95\x5C/x"},  // 表 ends in 0x5C and stays whole
        {"\x95", "\x95"},               // a lone lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlashedDocumentName(c.in), c.out) << c.in;
}

TEST(DocumentName, CaseIsIgnoredOnlyInAsciiLetters)
{
    EXPECT_TRUE(SameNameIgnoringCase("ReadMe.ETX", "readme.etx", true));
    EXPECT_FALSE(SameNameIgnoringCase("readme.etx", "readme.etx ", true));
    // "ア" is 83 41; 83 61 is another character, though 41 and 61 are A and a.
    EXPECT_FALSE(SameNameIgnoringCase("\x83\x41", "\x83\x61", true));
    EXPECT_TRUE(SameNameIgnoringCase("\x83\x41", "\x83\x41", true));
    EXPECT_TRUE(SameNameIgnoringCase("\xe3\x82\xa2X", "\xe3\x82\xa2x", false));
}

TEST(DocumentName, FindsWindowsNamesInAnyCaseAndUnderTheirUtf8Form)
{
    test::TempDir dir;
    ASSERT_EQ(::mkdir((dir.Path() + "/Sub").c_str(), 0755), 0);
    dir.Write("Sub/lower.etx", "x");
    dir.Write("Sub/\xe8\xa1\xa8.etx", "x");  // 表.etx stored in UTF-8
    dir.Write("exact.ETX", "x");
    const std::string base = dir.Path() + "/";
    struct Case {
        std::string name, found;
    } cases[] = {
        {"exact.ETX", "exact.ETX"},
        {"EXACT.etx", "exact.ETX"},
        {"sub\\LOWER.ETX", "Sub/lower.etx"},
        {"SUB/\x95\x5C.ETX", "Sub/\xe8\xa1\xa8.etx"},  // 表 in Shift-JIS, other case around it
        {"sub\\missing.etx", ""},
        {"nosuch\\lower.etx", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDocumentNamedPath(base + c.name), c.found.empty() ? "" : base + c.found) << c.name;
    EXPECT_EQ(FindDocumentNamedPath(""), "");
    // Through listings kept between the names: the same answers.
    FolderListings listings;
    for (const Case& c : cases)
        EXPECT_EQ(FindDocumentNamedPath(base + c.name, {}, &listings), c.found.empty() ? "" : base + c.found) << c.name;
}

TEST(DocumentName, ListingsReadEachFolderOnceForAnyNumberOfNames)
{
    test::TempDir dir;
    for (int i = 0; i < 300; ++i)
        dir.Write("Name" + std::to_string(i) + ".etx", "x");
    dir.Write("Twice.etx", "x");
    dir.Write("tWICE.etx", "x");  // of two that match, the first the folder lists is taken, as before
    FolderListings listings;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(listings.Find(dir.Path(), "NAME" + std::to_string(i) + ".ETX", true),
                      "Name" + std::to_string(i) + ".etx");
    EXPECT_EQ(listings.ListingsRead(), 1u);
    EXPECT_EQ(listings.Find(dir.Path(), "nosuch.etx", true), "");
    const std::string twice = listings.Find(dir.Path(), "TWICE.ETX", true);
    EXPECT_EQ(FindDocumentNamedPath(dir.Path() + "/TWICE.ETX"), dir.Path() + "/" + twice);
    EXPECT_EQ(listings.ListingsRead(), 1u);
    listings.Clear();
    EXPECT_EQ(listings.Find(dir.Path(), "name0.ETX", false), "Name0.etx");
    EXPECT_EQ(listings.ListingsRead(), 2u);
}

}  // namespace
}  // namespace orvex
