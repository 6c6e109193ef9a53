#include "platform/Profile.h"
#include "shell/BookmarkStack.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orvex {
namespace {

BookmarkRecord Record(int n)
{
    BookmarkRecord r;
    r.m_strPath = "/docs/" + std::to_string(n) + ".etx";
    r.m_nEntry = n;
    r.m_nScrollX = 10 * n;
    r.m_nScrollY = 20 * n;
    r.m_nWidth = 600 + n;
    r.m_nHeight = 400 + n;
    r.m_nTreeWidth = 100 + n;
    return r;
}

void ExpectSame(const BookmarkRecord& a, const BookmarkRecord& b)
{
    EXPECT_EQ(a.m_strPath, b.m_strPath);
    EXPECT_EQ(a.m_nEntry, b.m_nEntry);
    EXPECT_EQ(a.m_nScrollX, b.m_nScrollX);
    EXPECT_EQ(a.m_nScrollY, b.m_nScrollY);
    EXPECT_EQ(a.m_nWidth, b.m_nWidth);
    EXPECT_EQ(a.m_nHeight, b.m_nHeight);
    EXPECT_EQ(a.m_nTreeWidth, b.m_nTreeWidth);
}

class BookmarkProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/orvex-bm-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_strDir = dir;
        m_strPath = m_strDir + "/orvex.ini";
        setenv("ORVEX_PROFILE", m_strPath.c_str(), 1);
    }
    void TearDown() override
    {
        std::remove(m_strPath.c_str());
        rmdir(m_strDir.c_str());
    }
    std::string m_strDir;
    std::string m_strPath;
};

TEST(BookmarkStack, SixPushesKeepTheFiveNewestAndPopNewestFirst)
{
    BookmarkStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    for (int n = 1; n <= 6; ++n)
        stack.Push(Record(n));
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
    ASSERT_TRUE(stack.Pop(r));
    const BookmarkRecord& last = stack.Slot(4);
    EXPECT_EQ(last.m_strPath, "");
    EXPECT_EQ(last.m_nEntry, -1);
    EXPECT_EQ(last.m_nScrollX, -1);
    EXPECT_EQ(last.m_nScrollY, -1);
    // Width, height and tree width are those slot 4 held before (record 1's,
    // which also moved up to slot 3).
    EXPECT_EQ(last.m_nWidth, 601);
    EXPECT_EQ(last.m_nHeight, 401);
    EXPECT_EQ(last.m_nTreeWidth, 101);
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
    Profile profile(m_strPath);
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
    odd.m_strPath = "/d\xc3\xa9j\xc3\xa0 vu/\xe6\x97\xa5\xe6\x9c\xac.etx";  // UTF-8 name, é has no Shift-JIS form
    stack.Push(odd);
    {
        Profile profile(m_strPath);
        stack.Write(profile);
    }
    Profile again(m_strPath);
    BookmarkStack read;
    read.Read(again);
    for (int slot = 0; slot < BookmarkStack::kSlots; ++slot)
        ExpectSame(read.Slot(slot), stack.Slot(slot));
    // The newest record is in section BM0, with the keys of the format.
    EXPECT_EQ(again.GetProfileInt("BM0", "I", 0), 2);
    EXPECT_EQ(again.GetProfileInt("BM1", "H", 0), 10);
    EXPECT_EQ(again.GetProfileInt("BM1", "P", 0), 101);
    EXPECT_EQ(again.GetProfileInt("BM4", "I", 0), -1);  // empty slots are written too
}

}  // namespace
}  // namespace orvex
