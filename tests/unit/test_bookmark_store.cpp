// The bookmarks with their entry titles: what a push and a pop save, and
// how the Bookmarks menu names each slot.
#include "app/BookmarkStore.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvex {
namespace {

class BookmarkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.IsMade());
        setenv("ORVEX_PROFILE", (m_dir.Path() + "/orvex.ini").c_str(), 1);
    }
    static BookmarkRecord Record(const std::string& path, int entry)
    {
        BookmarkRecord record;
        record.m_path = path;
        record.m_entry = entry;
        record.m_scrollX = 0;
        record.m_scrollY = 10 * entry;
        return record;
    }
    test::TempDir m_dir;
    ReadingPositions m_positions{m_dir.Path() + "/positions"};
};

TEST_F(BookmarkStoreTest, PushAndPopAreSavedAtOnceWithTheEntrysTitle)
{
    Profile profile;
    BookmarkStore store(m_dir.Path() + "/titles");
    ASSERT_TRUE(store.Push(Record("/docs/a.etx", 3), "第三章", profile));
    ASSERT_TRUE(store.Push(Record("/docs/b.etx", 1), "Harbour", profile));

    Profile again;
    BookmarkStack read;
    read.Read(again);
    EXPECT_EQ(read.Slot(0).m_path, "/docs/b.etx");
    EXPECT_EQ(read.Slot(1).m_path, "/docs/a.etx");
    ReadingPosition titled;
    ASSERT_TRUE(store.Titles().Find("/docs/a.etx", titled, 3));
    EXPECT_EQ(Cp932ToUtf8(titled.title), "第三章");  // kept as Shift-JIS

    BookmarkRecord popped;
    ASSERT_TRUE(store.Pop(popped, profile));
    EXPECT_EQ(popped.m_path, "/docs/b.etx");
    Profile third;
    read.Read(third);
    EXPECT_EQ(read.Slot(0).m_path, "/docs/a.etx");
    ASSERT_TRUE(store.Pop(popped, profile));
    EXPECT_FALSE(store.Pop(popped, profile));
    EXPECT_TRUE(store.Stack().IsEmpty());
}

// The title comes from the shown document, else from the bookmark's own
// store, else from the document's reading position when it is the same
// entry, else the entry's number; the file's name follows.
TEST_F(BookmarkStoreTest, LabelsTakeTheBestTitleThereIs)
{
    Profile profile;
    BookmarkStore store(m_dir.Path() + "/titles");
    ASSERT_TRUE(store.Push(Record("/docs/titled.etx", 2), "Stored", profile));
    ASSERT_TRUE(m_positions.Remember({"/docs/read.etx", 4, 0, 0, Utf8ToCp932WithGeta("Read last")}));
    struct Case {
        BookmarkRecord record;
        std::string shownTitle;
        std::string label;
    } cases[] = {
        {Record("/docs/titled.etx", 2), "Shown", "Shown \u2014 titled.etx"},
        {Record("/docs/titled.etx", 2), "", "Stored \u2014 titled.etx"},
        {Record("/docs/read.etx", 4), "", "Read last \u2014 read.etx"},
        // Another entry than the one the position is at: not its title.
        {Record("/docs/read.etx", 5), "", "Entry 6 \u2014 read.etx"},
        {Record("/docs/none.etx", 0), "", "Entry 1 \u2014 none.etx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.Label(c.record, c.shownTitle, m_positions), c.label) << c.record.m_path;
}

TEST_F(BookmarkStoreTest, EverySlotHasALabelAndEmptyOnesAnEmptyOne)
{
    Profile profile;
    BookmarkStore store(m_dir.Path() + "/titles");
    ASSERT_TRUE(store.Push(Record("/docs/a.etx", 0), "First", profile));
    ASSERT_TRUE(store.Push(Record("/docs/b.etx", 1), "Second", profile));
    const auto labels = store.Labels(
        [](const BookmarkRecord& record) { return record.m_path == "/docs/a.etx" ? "Shown" : ""; }, m_positions);
    EXPECT_EQ(labels, (std::vector<std::string>{"Second \u2014 b.etx", "Shown \u2014 a.etx", "", "", ""}));
}

}  // namespace
}  // namespace orvex
