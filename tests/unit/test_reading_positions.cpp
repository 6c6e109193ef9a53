// The store of reading positions: its line format read back exactly, damaged
// lines skipped, the newest first, one line a document, at most 50.
#include "platform/ReadingPositions.h"

#include "platform/CodePage.h"

#include "app/SettingsFaultText.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstdlib>
#include <string>

namespace orvex {
namespace {

class TempStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvex-positions-XXXXXX";
        m_folder = g_mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }
    std::string m_folder;
};

TEST(ReadingPositionsFormat, ReadsBackWhatItWritesEscapesIncluded)
{
    const std::vector<ReadingPosition> positions = {
        {"/a/plain.etx", 3, 0, 120, "\x8f\xcd"},
        {"/b/tab\there\nand\\slash.etx", 0, 640, 0, "t\\\t\n"},
        {"/c/no-title.etx", 12, -5, 7, ""},
    };
    EXPECT_EQ(ReadingPositions::Parse(ReadingPositions::Format(positions)), positions);
}

TEST(ReadingPositionsFormat, SkipsLinesThatDoNotRead)
{
    const char* damaged[] = {
        "",                          // empty
        "x\t0\t0\t/p\tt",            // entry not a number
        "-1\t0\t0\t/p\tt",           // no entry
        "1\t0\t0\t\tt",              // no path
        "1\t0\t0\t/p",               // a field short
        "1\t0\t0\t/p\tt\textra",     // a field more
        "1\t0\t0\t/p\\q\tt",         // unknown escape
        "1\t0\t0\t/p\\",             // escape cut off
        "99999999999\t0\t0\t/p\tt",  // out of range
    };
    for (const char* line : damaged) {
        const std::string bytes = std::string(line) + "\n2\t4\t6\t/good\tg\n";
        const auto read = ReadingPositions::Parse(bytes);
        ASSERT_EQ(read.size(), 1u) << line;
        EXPECT_EQ(read[0], (ReadingPosition{"/good", 2, 4, 6, "g"})) << line;
    }
    // The last line needs no line end.
    EXPECT_EQ(ReadingPositions::Parse("1\t2\t3\t/p\tt").size(), 1u);
}

TEST_F(TempStore, NewestFirstOneLineADocumentAtMostFifty)
{
    // The folder does not exist yet: it is made.
    const ReadingPositions store(m_folder + "/state/orvex/positions");
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(store.Remember({"/doc" + std::to_string(i), i, 0, i * 10, ""}));
    ASSERT_TRUE(store.Remember({"/doc55", 7, 1, 2, "again"}));
    gchar* bytes = nullptr;
    ASSERT_TRUE(g_file_get_contents(store.File().c_str(), &bytes, nullptr, nullptr));
    const auto all = ReadingPositions::Parse(bytes);
    g_free(bytes);
    ASSERT_EQ(all.size(), ReadingPositions::kKept);
    EXPECT_EQ(all[0], (ReadingPosition{"/doc55", 7, 1, 2, "again"}));
    EXPECT_EQ(all[1].path, "/doc59");
    EXPECT_EQ(all.back().path, "/doc10");  // 10 to 59 kept, 0 to 9 dropped

    ReadingPosition found;
    EXPECT_TRUE(store.Find("/doc30", found));
    EXPECT_EQ(found.scrollY, 300);
    EXPECT_FALSE(store.Find("/doc3", found));
    EXPECT_FALSE(ReadingPositions(m_folder + "/none/positions").Find("/doc30", found));
}

TEST_F(TempStore, KeyedByEntryKeepsOnePositionAnEntry)
{
    const ReadingPositions titles(m_folder + "/titles", ReadingPositions::Key::entry);
    ASSERT_TRUE(titles.Remember({"/a", 1, 0, 0, "one"}));
    ASSERT_TRUE(titles.Remember({"/a", 2, 0, 0, "two"}));
    ASSERT_TRUE(titles.Remember({"/a", 1, 0, 5, "one again"}));
    ReadingPosition found;
    ASSERT_TRUE(titles.Find("/a", found, 2));
    EXPECT_EQ(found.title, "two");
    ASSERT_TRUE(titles.Find("/a", found, 1));
    EXPECT_EQ(found, (ReadingPosition{"/a", 1, 0, 5, "one again"}));
    EXPECT_FALSE(titles.Find("/a", found, 3));
}

TEST_F(TempStore, TitlesAreStoredInShiftJisWithGetaMarksForWhatItLacks)
{
    // Entry titles are UTF-8; the store keeps Shift-JIS, as it always did.
    // A character Shift-JIS lacks is stored as the geta mark, never as a
    // "?" that reads as part of the title, and the rest is kept.
    const struct {
        const char* title;
        const char* shown;  // as the menu shows it after reading it back
    } cases[] = {
        {"第一章　灯①髙", "第一章　灯①髙"},
        {"𠮷野家で?", "〓野家で?"},
        {"Dvořák\t\\ 剝", "Dvo〓〓k\t\\ 〓"},
        {"plain", "plain"},
    };
    const ReadingPositions titles(m_folder + "/titles", ReadingPositions::Key::entry);
    int entry = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string stored = Utf8ToCp932WithGeta(c.title);
        EXPECT_EQ(stored, Utf8ToCp932(c.shown));  // what Shift-JIS holds is stored as before
        ASSERT_TRUE(titles.Remember({"/a", entry, 0, 0, stored}));
        ReadingPosition found;
        ASSERT_TRUE(titles.Find("/a", found, entry));
        EXPECT_EQ(Cp932ToUtf8(found.title), c.shown);
        ++entry;
    }
    // A title damaged in the file reads as valid UTF-8 all the same.
    EXPECT_EQ(Cp932ToUtf8(ReadingPositions::Parse("1\t0\t0\t/p\t\x81")[0].title), "\uFFFD");
}

TEST_F(TempStore, AFileOfAMillionLinesIsRefusedAsTooLarge)
{
    const ReadingPositions store(m_folder + "/positions");
    std::string bytes;
    for (int i = 0; i < 1000000; ++i)
        bytes += "1\t0\t0\t/p" + std::to_string(i) + "\tt\n";
    ASSERT_TRUE(g_file_set_contents(store.File().c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
    const SettingsStatus status = store.Remember({"/new", 1, 0, 0, "n"});
    EXPECT_EQ(status.fault, SettingsFault::TooLarge);
    const std::string text = PositionsFaultText(status, store.File());
    EXPECT_NE(text.find("too large"), std::string::npos) << text;
    EXPECT_EQ(text.find("not a file of reading positions"), std::string::npos) << text;
    // Left as it was: nothing of it is lost.
    gchar* kept = nullptr;
    gsize size = 0;
    ASSERT_TRUE(g_file_get_contents(store.File().c_str(), &kept, &size, nullptr));
    g_free(kept);
    EXPECT_EQ(size, bytes.size());
}

}  // namespace
}  // namespace orvex
