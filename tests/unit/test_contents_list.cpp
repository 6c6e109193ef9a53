#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::RecordingTree;
using Rows = std::vector<std::string>;

struct AppendCase {
    const char* name;
    std::vector<std::pair<const char*, int>> appends;  // title, kind
    Rows expected;
};

class ContentsListPlaceholders : public testing::TestWithParam<AppendCase> {};

TEST_P(ContentsListPlaceholders, MakesPlaceholdersAndParents)
{
    RecordingTree tree;
    ContentsList list;
    list.m_treeView = &tree;
    static const Byte body[] = "body";
    for (const auto& [title, kind] : GetParam().appends)
        ASSERT_TRUE(list.Append(nullptr, title, kind, body, 4));
    EXPECT_EQ(tree.Rows(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentsListPlaceholders,
    testing::Values(
        AppendCase{"TitleIntoEmpty", {{"T", kindTitle}}, {"0 0 -1 7 (No Contents)", "1 1 0 4 T"}},
        AppendCase{"SubheadIntoEmpty",
                   {{"S", kindSubhead}},
                   {"0 0 -1 7 (No Contents)", "1 1 0 7 (No Named Title)", "2 2 1 4 S"}},
        AppendCase{"TopNeedsNoPlaceholder",
                   {{"G", kindTop}, {"T", kindTitle}, {"S", kindSubhead}},
                   {"0 0 -1 4 G", "1 1 0 4 T", "2 2 1 4 S"}},
        AppendCase{"NotesGroupTakesItsNotes",
                   {{"T", kindTitle}, {"(Notes)", kindNotes}, {"N", kindNoteText}, {"M", kindNoteSection}},
                   {"0 0 -1 7 (No Contents)", "1 1 0 4 T", "2 3 0 4 (Notes)", "3 4 2 4 N", "4 5 2 4 M"}},
        // A new group keeps the previous group's title as the parent of a
        // leading subhead.
        AppendCase{"SubheadAfterNewGroupGoesUnderLastTitle",
                   {{"G1", kindTop}, {"T", kindTitle}, {"G2", kindTop}, {"S", kindSubhead}},
                   {"0 0 -1 4 G1", "1 1 0 4 T", "2 0 -1 4 G2", "3 2 1 4 S"}}),
    [](const auto& info) { return info.param.name; });

TEST(ContentsList, ClearRestartsSerialsAndFindBySerialFindsPlaceholders)
{
    RecordingTree tree;
    ContentsList list;
    list.m_treeView = &tree;
    ASSERT_TRUE(list.Append(nullptr, "A", kindSubhead, nullptr, 0));
    ContentsEntry* placeholder = list.FindBySerial(1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_title, "(No Named Title)");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(placeholder->m_text), placeholder->m_length), "(empty)");
    EXPECT_EQ(placeholder->m_list, &list);
    EXPECT_EQ(list.FindBySerial(3), nullptr);
    EXPECT_EQ(list.m_newest->m_serial, 2);
    EXPECT_EQ(list.m_newest->m_older->m_newer, list.m_newest);

    list.m_title = "kept";
    EXPECT_TRUE(list.Clear());
    EXPECT_EQ(tree.m_deletes, 1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindBySerial(0), nullptr);
    EXPECT_EQ(list.m_title, "kept");
    ASSERT_TRUE(list.Append(nullptr, "B", kindTitle, nullptr, 0));
    EXPECT_EQ(tree.Rows(), (Rows{"0 0 -1 7 (No Contents)", "1 1 0 0 B"}));
}

TEST(ContentsList, FailedInsertionFailsAppendButKeepsTheEntry)
{
    RecordingTree tree;
    tree.m_failAt = 0;  // the placeholder
    ContentsList list;
    list.m_treeView = &tree;
    EXPECT_FALSE(list.Append(nullptr, "T", kindTitle, nullptr, 0));
    EXPECT_EQ(list.Count(), 1);
    ASSERT_NE(list.FindBySerial(0), nullptr);

    tree.m_failAt = 1;
    ContentsList other;
    other.m_treeView = &tree;
    EXPECT_FALSE(other.Append(nullptr, "T", kindTitle, nullptr, 0));
    EXPECT_EQ(other.Count(), 2);
}

}  // namespace
}  // namespace orvex
