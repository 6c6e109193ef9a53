#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvex {
namespace {

using test::RecordingObserver;
using Rows = std::vector<std::string>;

struct AppendCase {
    const char* name;
    std::vector<std::pair<const char*, EntryKind>> appends;  // title, kind
    // A row reads: its number from 0, a number that goes with the kind, the parent's row number or
    // -1 for none, the text length, then the title. In "1 1 0 4 T" the 4 is the length of "body";
    // placeholders show 7, the length of "(empty)".
    Rows expected;
};

class ContentsListPlaceholders : public testing::TestWithParam<AppendCase> {};

TEST_P(ContentsListPlaceholders, MakesPlaceholdersAndParents)
{
    RecordingObserver tree;
    ContentsList list;
    list.AddObserver(tree);
    static const Byte body[] = "body";
    for (const auto& [title, kind] : GetParam().appends)
        ASSERT_TRUE(list.Append(nullptr, {title, kind, Placeholder::None, body, 4}));
    EXPECT_EQ(tree.Rows(), GetParam().expected);
    // Each entry knows its parent, found at once.
    for (int serial = 0; serial < list.Count(); ++serial) {
        const ContentsEntry* entry = list.FindBySerial(serial);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_serial, serial);
        const ContentsEntry* parent = list.Parent(*entry);
        EXPECT_EQ(parent ? parent->m_serial : -1, entry->m_parent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentsListPlaceholders,
    testing::Values(
        AppendCase{"TitleIntoEmpty", {{"T", EntryKind::Title}}, {"0 0 -1 7 (No Contents)", "1 1 0 4 T"}},
        AppendCase{"SubheadIntoEmpty",
                   {{"S", EntryKind::Subhead}},
                   {"0 0 -1 7 (No Contents)", "1 1 0 7 (No Named Title)", "2 2 1 4 S"}},
        AppendCase{"TopNeedsNoPlaceholder",
                   {{"G", EntryKind::Top}, {"T", EntryKind::Title}, {"S", EntryKind::Subhead}},
                   {"0 0 -1 4 G", "1 1 0 4 T", "2 2 1 4 S"}},
        AppendCase{"NotesGroupTakesItsNotes",
                   {{"T", EntryKind::Title},
                    {"(Notes)", EntryKind::Notes},
                    {"N", EntryKind::NoteText},
                    {"M", EntryKind::NoteSection}},
                   {"0 0 -1 7 (No Contents)", "1 1 0 4 T", "2 3 0 4 (Notes)", "3 4 2 4 N", "4 5 2 4 M"}},
        // A new group keeps the previous group's title as the parent of a
        // leading subhead.
        AppendCase{"SubheadAfterNewGroupGoesUnderLastTitle",
                   {{"G1", EntryKind::Top}, {"T", EntryKind::Title}, {"G2", EntryKind::Top}, {"S", EntryKind::Subhead}},
                   {"0 0 -1 4 G1", "1 1 0 4 T", "2 0 -1 4 G2", "3 2 1 4 S"}}),
    [](const auto& info) { return info.param.name; });

// Which entries count as text to open or read on into: a body with any
// character but blanks; not a group, not a placeholder.
TEST(ContentsList, BodyTextIsMoreThanBlankLines)
{
    struct Case {
        const char* body;
        EntryKind kind;
        bool text;
    } const cases[] = {
        {"story\r\n", EntryKind::Title, true},
        {"\r\n\r\n\n\r", EntryKind::Title, false},
        {" \t \r\n  \f\r\n", EntryKind::Subhead, false},
        {"\x81\x40\x81\x40\r\n", EntryKind::Title, false},  // full-width spaces only
        {"\x81\x40\x81\x41\r\n", EntryKind::Title, true},   // a full-width space, then a comma
        {"\x81", EntryKind::Title, true},                   // a lone lead byte is not blank
        {"\r\n\r\n  x", EntryKind::NoteText, true},
        {"story\r\n", EntryKind::Top, false},
        {"story\r\n", EntryKind::Notes, false},
        {"", EntryKind::Title, false},
    };
    for (const Case& c : cases) {
        ContentsEntry entry;
        entry.m_kind = c.kind;
        entry.m_text = reinterpret_cast<const Byte*>(c.body);
        entry.m_length = static_cast<int>(std::string(c.body).size());
        EXPECT_EQ(HasBodyText(entry), c.text) << '"' << c.body << "\" kind " << static_cast<int>(c.kind);
    }
    // The body of a placeholder is no text, whatever its words.
    ContentsEntry placeholder;
    placeholder.m_kind = EntryKind::Title;
    placeholder.m_placeholder = Placeholder::NoNamedTitle;
    placeholder.m_text = reinterpret_cast<const Byte*>("(vide)");
    placeholder.m_length = 6;
    EXPECT_FALSE(HasBodyText(placeholder));
    // "(Top)" stands for a title only: its body is the text's.
    placeholder.m_placeholder = Placeholder::Top;
    EXPECT_TRUE(HasBodyText(placeholder));
}

TEST(ContentsList, ClearRestartsSerialsAndFindBySerialFindsPlaceholders)
{
    RecordingObserver tree;
    ContentsList list;
    list.AddObserver(tree);
    ASSERT_TRUE(list.Append(nullptr, {"A", EntryKind::Subhead}));
    ContentsEntry* placeholder = list.FindBySerial(1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_title, "(No Named Title)");
    EXPECT_EQ(placeholder->m_placeholder, Placeholder::NoNamedTitle);
    EXPECT_EQ(list.FindBySerial(0)->m_placeholder, Placeholder::NoContents);
    EXPECT_EQ(list.FindBySerial(2)->m_placeholder, Placeholder::None);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(placeholder->m_text), placeholder->m_length), "(empty)");
    EXPECT_EQ(list.FindBySerial(3), nullptr);
    EXPECT_EQ(list.FindBySerial(-1), nullptr);
    EXPECT_EQ(list.Next(*placeholder), list.FindBySerial(2));
    EXPECT_EQ(list.Previous(*placeholder), list.FindBySerial(0));
    EXPECT_EQ(list.Next(*list.FindBySerial(2)), nullptr);
    EXPECT_EQ(list.Previous(*list.FindBySerial(0)), nullptr);

    list.m_title = "kept";
    list.Clear();
    EXPECT_EQ(tree.m_clears, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindBySerial(0), nullptr);
    EXPECT_EQ(list.m_title, "kept");
    ASSERT_TRUE(list.Append(nullptr, {"B", EntryKind::Title}));
    EXPECT_EQ(tree.Rows(), (Rows{"0 0 -1 7 (No Contents)", "1 1 0 0 B"}));
}

// Observers hear of every addition once, in serial order, with the entries
// counted before they are told; a placeholder comes in the same notice as
// the entry that needed it.
TEST(ContentsList, NoticesCoverEverySerialOnceInOrder)
{
    struct Notices : ContentsObserver {
        std::vector<std::pair<int, int>> ranges;
        bool counted = true;
        void EntriesAdded(const ContentsList& list, int first, int end) override
        {
            ranges.emplace_back(first, end);
            counted = counted && list.Count() >= end && list.FindBySerial(end - 1) != nullptr;
        }
    } notices;
    ContentsList list;
    list.AddObserver(notices);
    ASSERT_TRUE(list.Append(nullptr, {"S", EntryKind::Subhead}));
    ASSERT_TRUE(list.Append(nullptr, {"T", EntryKind::Title}));
    ASSERT_TRUE(list.Append(nullptr, {"G", EntryKind::Top}));
    EXPECT_EQ(notices.ranges, (std::vector<std::pair<int, int>>{{0, 3}, {3, 4}, {4, 5}}));
    EXPECT_TRUE(notices.counted);
    list.RemoveObserver(notices);
    ASSERT_TRUE(list.Append(nullptr, {"U", EntryKind::Title}));
    EXPECT_EQ(notices.ranges.size(), 3u);
}

// Many entries over many segments: each keeps its place, its title (with
// the NUL after it that the layout relies on) and its parent; nothing
// moves while the list grows.
TEST(ContentsList, ManyEntriesKeepTheirPlacesAndTitles)
{
    ContentsList list;
    std::vector<const ContentsEntry*> seen;
    std::vector<const char*> titles;
    const std::string longTitle(100000, 'x');  // longer than a block of titles
    constexpr int kTitles = 70000;
    for (int i = 0; i < kTitles; ++i) {
        const std::string title = i == 500 ? longTitle : "T" + std::to_string(i);
        ASSERT_TRUE(list.Append(nullptr, {title, i % 3 == 2 ? EntryKind::Subhead : EntryKind::Title}));
        const ContentsEntry* entry = list.FindBySerial(list.Count() - 1);
        seen.push_back(entry);
        titles.push_back(entry->m_title.data());
    }
    ASSERT_EQ(list.Count(), kTitles + 1);  // and "(No Contents)"
    int lastTitle = -1;
    for (int i = 0; i < kTitles; ++i) {
        const ContentsEntry* entry = list.FindBySerial(i + 1);
        ASSERT_EQ(entry, seen[static_cast<std::size_t>(i)]);
        ASSERT_EQ(entry->m_title.data(), titles[static_cast<std::size_t>(i)]);
        ASSERT_EQ(entry->m_title, i == 500 ? longTitle : "T" + std::to_string(i));
        ASSERT_EQ(entry->m_title.data()[entry->m_title.size()], '\0');
        ASSERT_EQ(entry->m_parent, i % 3 == 2 ? lastTitle : 0) << i;
        if (i % 3 != 2)
            lastTitle = i + 1;
    }
}

// A listing that keeps only the newest addition hears the same entries as
// one that keeps all: the same serials, parents, placeholders and titles,
// also past a title longer than a block of titles; older entries are gone.
TEST(ContentsList, KeepingOnlyTheNewestTellsTheSameEntries)
{
    const std::string longTitle(100000, 'y');
    RecordingObserver all, newest;
    ContentsList kept, streamed;
    kept.AddObserver(all);
    streamed.SetKeepOnlyNewest(true);
    streamed.AddObserver(newest);
    static const Byte body[] = "body";
    for (int i = 0; i < 5000; ++i) {
        const EntryKind kind = i % 7 == 0 ? EntryKind::Top : i % 3 == 0 ? EntryKind::Subhead : EntryKind::Title;
        const std::string title = i == 1 || i == 4000 ? longTitle : "T" + std::to_string(i);
        const FoundEntry found{title, kind, Placeholder::None, body, i % 5};
        ASSERT_TRUE(kept.Append(nullptr, found));
        ASSERT_TRUE(streamed.Append(nullptr, found));
        const ContentsEntry* last = streamed.FindBySerial(streamed.Count() - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->m_title.data()[last->m_title.size()], '\0');
    }
    EXPECT_EQ(newest.Rows(), all.Rows());
    EXPECT_EQ(streamed.Count(), kept.Count());
    EXPECT_EQ(streamed.FindBySerial(0), nullptr);
    EXPECT_EQ(streamed.FindBySerial(streamed.Count() - 2), nullptr);
    streamed.Clear();
    ASSERT_TRUE(streamed.Append(nullptr, {"S", EntryKind::Subhead}));
    EXPECT_EQ(newest.Rows(), (Rows{"0 0 -1 7 (No Contents)", "1 1 0 7 (No Named Title)", "2 2 1 0 S"}));
    EXPECT_EQ(streamed.FindBySerial(0)->m_placeholder, Placeholder::NoContents);
}

// The window reads the list while the loader appends: every serial below
// the count finds a complete entry.
TEST(ContentsList, ReadersSeeCompleteEntriesWhileTheLoaderAppends)
{
    ContentsList list;
    constexpr int kEntries = 200000;
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < kEntries; ++i)
            list.Append(nullptr, {"T" + std::to_string(i), EntryKind::Title});
        done = true;
    });
    bool whole = true;
    while (!done.load()) {
        const int count = list.Count();
        if (count < 2)
            continue;
        const ContentsEntry* entry = list.FindBySerial(count - 1);
        whole = whole && entry && entry->m_serial == count - 1 && entry->m_title == "T" + std::to_string(count - 2);
    }
    loader.join();
    EXPECT_TRUE(whole);
    EXPECT_EQ(list.Count(), kEntries + 1);
}

}  // namespace
}  // namespace orvex
