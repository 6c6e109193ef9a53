/*
 * Checks how ContentsList builds a tree from a run of Append calls, filling in missing parents
 * with placeholder entries, and how HasBodyText tells readable entries from groups, blank bodies
 * and placeholders. The list passes its insertions on to a RecordingTree through m_treeView, so an
 * append can be checked from both ends: the tree's row strings, and the list's own count, serials
 * and links. The tree is attached before the first Append, because that call may already insert
 * placeholders.
 */
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using test::RecordingTree;
using Rows = std::vector<std::string>;

struct AppendCase {
    // Also names the test instance, so it must be unique in the table and hold just letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::pair<const char*, int>> appends;  // title, kind
    // A row reads: its number from 0, a number that goes with the kind, the parent's row number or
    // -1 for none, the text length, then the title. In "1 1 0 4 T" the 4 is the length of "body";
    // placeholders show 7, the length of "(empty)".
    Rows expected;
};

class ContentsListPlaceholders : public testing::TestWithParam<AppendCase> {};

TEST_P(ContentsListPlaceholders, MakesPlaceholdersAndParents)
{
    // Declared before the list, so it is destroyed after it and m_treeView stays valid for the
    // list's whole life.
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

// Which entries count as text to open or read on into: a body with any
// character but blanks; not a group, not a placeholder.
TEST(ContentsList, BodyTextIsMoreThanBlankLines)
{
    struct Case {
        const char* body;
        int kind;
        bool text;
    } const cases[] = {
        {"story\r\n", kindTitle, true},
        {"\r\n\r\n\n\r", kindTitle, false},
        {" \t \r\n  \f\r\n", kindSubhead, false},
        {"\x81\x40\x81\x40\r\n", kindTitle, false},  // full-width spaces only
        {"\x81\x40\x81\x41\r\n", kindTitle, true},   // a full-width space, then a comma
        {"\x81", kindTitle, true},                   // a lone lead byte is not blank
        {"\r\n\r\n  x", kindNoteText, true},
        {"story\r\n", kindTop, false},
        {"story\r\n", kindNotes, false},
        {"", kindTitle, false},
    };
    for (const Case& c : cases) {
        ContentsEntry entry;
        entry.m_kind = c.kind;
        entry.m_text = reinterpret_cast<const Byte*>(c.body);
        entry.m_length = static_cast<int>(std::string(c.body).size());
        EXPECT_EQ(HasBodyText(entry), c.text) << '"' << c.body << "\" kind " << c.kind;
    }
    // A title with non-blank text would otherwise count, so the result must come from recognising
    // the placeholder's text.
    ContentsEntry placeholder;
    placeholder.m_kind = kindTitle;
    placeholder.m_text = reinterpret_cast<const Byte*>(ContentsList::EmptyText().data());
    placeholder.m_length = static_cast<int>(ContentsList::EmptyText().size());
    EXPECT_FALSE(HasBodyText(placeholder));
}

TEST(ContentsList, ClearRestartsSerialsAndFindBySerialFindsPlaceholders)
{
    RecordingTree tree;
    ContentsList list;
    list.m_treeView = &tree;
    // A subhead in an empty list needs two parents made for it: "(No Contents)" gets serial 0,
    // "(No Named Title)" 1, and A itself 2.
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
    // Append gives up at the failed placeholder, so T is not added: the count is 1, and serial 0
    // is the placeholder.
    EXPECT_FALSE(list.Append(nullptr, "T", kindTitle, nullptr, 0));
    EXPECT_EQ(list.Count(), 1);
    ASSERT_NE(list.FindBySerial(0), nullptr);

    tree.m_failAt = 1;
    ContentsList other;
    other.m_treeView = &tree;
    EXPECT_FALSE(other.Append(nullptr, "T", kindTitle, nullptr, 0));
    // The placeholder went in and T's own insertion failed; both entries stay in the list.
    EXPECT_EQ(other.Count(), 2);
}

}  // namespace
}  // namespace orvex
