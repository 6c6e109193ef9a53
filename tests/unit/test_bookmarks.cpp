/*
 * Checks the bookmark stack in memory and its storage in a profile file. Record makes numbered
 * records, the tests push and pop them, and ExpectSame compares the results field by field. The
 * stack has a fixed number of slots with the newest record in slot 0, and the profile tests write
 * those slots out and read them back through a second Profile on the same path.
 */
#include "platform/Profile.h"
#include "app/BookmarkStack.h"

#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orvex {
namespace {

// Gives almost every field a value of its own, so that swapped fields show up: Record(2) has entry
// 2, scroll 20 and 40, and sizes 602, 402 and 102.
BookmarkRecord Record(int n)
{
    BookmarkRecord r;
    r.m_path = "/docs/" + std::to_string(n) + ".etx";
    r.m_entry = n;
    r.m_scrollX = 10 * n;
    r.m_scrollY = 20 * n;
    r.m_width = 600 + n;
    r.m_height = 400 + n;
    r.m_treeWidth = 100 + n;
    return r;
}

void ExpectSame(const BookmarkRecord& a, const BookmarkRecord& b)
{
    EXPECT_EQ(a.m_path, b.m_path);
    EXPECT_EQ(a.m_entry, b.m_entry);
    EXPECT_EQ(a.m_scrollX, b.m_scrollX);
    EXPECT_EQ(a.m_scrollY, b.m_scrollY);
    EXPECT_EQ(a.m_width, b.m_width);
    EXPECT_EQ(a.m_height, b.m_height);
    EXPECT_EQ(a.m_treeWidth, b.m_treeWidth);
}

class BookmarkProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsMade());
        setenv("ORVEX_PROFILE", m_path.c_str(), 1);
    }
    test::TempDir m_dir;
    // Must stay below m_dir, since members are initialised in order of declaration and this one
    // reads the folder's path. No file is created, so a test starts without a profile.
    const std::string m_path = m_dir.Path() + "/orvex.ini";
};

TEST(BookmarkStack, SixPushesKeepTheFiveNewestAndPopNewestFirst)
{
    BookmarkStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    for (int n = 1; n <= 6; ++n)
        stack.Push(Record(n));
    // Five pops, for records 6 down to 2; record 1 fell off the end at the sixth push.
    for (int n = 6; n >= 2; --n) {
        BookmarkRecord r;
        ASSERT_TRUE(stack.Pop(r)) << n;
        ExpectSame(r, Record(n));
    }
    BookmarkRecord r = Record(99);
    EXPECT_FALSE(stack.Pop(r));
    ExpectSame(r, Record(99));  // a failed pop hands out nothing
}

TEST(BookmarkStack, PopClearsThePositionOfSlotFourButKeepsItsWindow)
{
    BookmarkStack stack;
    for (int n = 1; n <= 5; ++n)
        stack.Push(Record(n));
    BookmarkRecord r;
    // Slots 0 to 4 held records 5 to 1. The pop hands out record 5 and moves the rest up, so slots
    // 0 to 3 now hold 4 to 1.
    ASSERT_TRUE(stack.Pop(r));
    const BookmarkRecord& last = stack.Slot(4);
    EXPECT_EQ(last.m_path, "");
    EXPECT_EQ(last.m_entry, -1);
    EXPECT_EQ(last.m_scrollX, -1);
    EXPECT_EQ(last.m_scrollY, -1);
    // Width, height and tree width are those slot 4 held before (record 1's,
    // which also moved up to slot 3).
    EXPECT_EQ(last.m_width, 601);
    EXPECT_EQ(last.m_height, 401);
    EXPECT_EQ(last.m_treeWidth, 101);
    ExpectSame(stack.Slot(3), Record(1));
}

TEST(BookmarkStack, EmptinessLooksOnlyAtSlotZero)
{
    BookmarkStack stack;
    stack.Push(Record(1));
    stack.Push(BookmarkRecord{});  // an empty record on top hides the one below
    BookmarkRecord r;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_FALSE(stack.Pop(r));
}

TEST_F(BookmarkProfile, EmptyProfileGivesEmptyRecords)
{
    Profile profile(m_path);
    BookmarkStack stack;
    stack.Read(profile);
    EXPECT_TRUE(stack.IsEmpty());
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot)
        ExpectSame(stack.Slot(slot), BookmarkRecord{});
}

TEST_F(BookmarkProfile, RoundTripThroughTheProfile)
{
    BookmarkStack stack;
    stack.Push(Record(1));
    BookmarkRecord odd = Record(2);
    odd.m_path = "/d\xc3\xa9j\xc3\xa0 vu/\xe6\x97\xa5\xe6\x9c\xac.etx";  // UTF-8 name, é has no Shift-JIS form
    stack.Push(odd);
    {
        // This profile is gone before `again` opens the path, so what is read back has come
        // through the file.
        Profile profile(m_path);
        stack.Write(profile);
    }
    Profile again(m_path);
    BookmarkStack read;
    read.Read(again);
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot)
        ExpectSame(read.Slot(slot), stack.Slot(slot));
    // The newest record is in section BM0, with the keys of the format.
    EXPECT_EQ(again.ReadInt("BM0", "I", 0), 2);
    // "H" carries the horizontal scroll of record 1 (10 * 1) and "P" its tree width (100 + 1). The
    // default of 0 differs from both, so a missing key would fail.
    EXPECT_EQ(again.ReadInt("BM1", "H", 0), 10);
    EXPECT_EQ(again.ReadInt("BM1", "P", 0), 101);
    EXPECT_EQ(again.ReadInt("BM4", "I", 0), -1);  // empty slots are written too
}

}  // namespace
}  // namespace orvex
