#include "DocumentTestSupport.h"
#include "document/EntryText.h"
#include "document/LinkLookup.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

using Rows = std::vector<std::string>;
// A row reads: serial, kind, serial of the parent (-1 for none), body length in bytes, title. The
// kinds in the tables are 1 for a title or "(Top)", 2 for a subhead, 3 for the "(Notes)" group, 4
// for a note from a definition and 5 for a note under a triangle heading. This row leads the
// Setext results even when the text has headings.
const std::string kNoContents = "0 0 -1 7 (No Contents)";

struct TextCase {
    const char* name;
    std::string text;
    Rows expected;
};

class SetextHeadings : public testing::TestWithParam<TextCase> {};

TEST_P(SetextHeadings, GiveTheContentsList)
{
    ParseResult result = ParseResult::Listed;  // never a parse's end
    EXPECT_EQ(test::ParseBytes(GetParam().text, &result), GetParam().expected);
    EXPECT_EQ(result, ParseResult::Done);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetextHeadings,
    testing::Values(TextCase{"NoHeadings", "line1\nline2\n", {kNoContents, "1 1 0 12 (Top)"}},
                    TextCase{"TitleOnFirstLine", "T\n=\nbody\n", {kNoContents, "1 1 0 5 T"}},
                    TextCase{"EmptyLineBeforeTitle", "\nT\n=\nb", {kNoContents, "1 1 0 1 (Top)", "2 1 0 1 T"}},
                    // The line after a heading is never examined, so "B" cannot be
                    // underlined by the line just after "=" ... but one line further.
                    TextCase{"TwoHeadingsInARow", "A\n=\nB\n-\n", {kNoContents, "1 1 0 0 A", "2 2 1 0 B"}},
                    TextCase{"SubheadUnderTitle", "T\n=\nx\n\nS\n-\ny\n", {kNoContents, "1 1 0 3 T", "2 2 1 2 S"}},
                    TextCase{"UnderlineTooLong", "Ab\n===\n", {kNoContents, "1 1 0 7 (Top)"}},
                    TextCase{"UnderlineTooShort", "Ab\n=\n", {kNoContents, "1 1 0 5 (Top)"}},
                    TextCase{"UnderlineMixed", "Ab\n=-\n", {kNoContents, "1 1 0 6 (Top)"}},
                    TextCase{"CrLfTitleExcludesCr", "Ab\r\n==\r\nbody\r\n", {kNoContents, "1 1 0 6 Ab"}},
                    TextCase{"CrLfUnderlineCountsNoLineEnd", "Ab\r\n===\r\n", {kNoContents, "1 1 0 9 (Top)"}},
                    TextCase{"LoneCrLineEnds", "Ab\r==\rx", {kNoContents, "1 1 0 1 Ab"}},
                    TextCase{"TitleEndsAtNul", std::string("A\0B\n=\nx", 7), {kNoContents, "1 1 0 1 A"}},
                    TextCase{"UnderlineOnFirstLine", "==\nx", {kNoContents, "1 1 0 4 (Top)"}},
                    TextCase{"JapaneseTitleNeedsByteLength",
                             "\x93\xfa\x96\x7b\n====\n\x82\xa0",
                             {kNoContents, "1 1 0 2 日本"}},  // the title kept in UTF-8
                    TextCase{"TwoByteLastLineWithoutLineEnd", "T\n=\n\x82\xa0", {kNoContents, "1 1 0 2 T"}},
                    TextCase{"ShorterThanSixBytes", "abc", {kNoContents, "1 1 0 3 (Top)"}},
                    TextCase{"LowerCaseTitleIsSetext", "title: x\n", {kNoContents, "1 1 0 9 (Top)"}},
                    TextCase{"NoteHeadingWithClosingTriangle",
                             "\x81\xa3Note one\x81\xa3rest\nnb\n",
                             {kNoContents, "1 3 0 0 (Notes)", "2 5 1 3 Note one"}},
                    TextCase{"NoteHeadingAtEndOfData",
                             "x\n\x81\xa3N",
                             {kNoContents, "1 1 0 2 (Top)", "2 3 0 0 (Notes)", "3 5 2 0 N"}},
                    TextCase{"DefinitionAfterUnderlineIsBody",
                             "T\n=\n.. _n Note: x\n.. _m Note: y\n",
                             {kNoContents, "1 1 0 28 T", "2 3 0 0 (Notes)", "3 4 2 1 m"}},
                    // A "Note:" inside a note section is recorded before the section,
                    // which is recorded only when it closes.
                    TextCase{"NotesInRecordOrder",
                             "\x81\xa3N1\nbody\n.. _d Note: dtext\nmore\nT\n=\n",
                             {kNoContents, "1 1 0 0 T", "2 3 0 0 (Notes)", "3 4 2 5 d", "4 5 2 28 N1"}}),
    [](const auto& info) { return info.param.name; });

TEST(SetextParser, EmptyTextFailsWithoutEntries)
{
    test::ParsedText text;
    EXPECT_EQ(text.Parse(""), Rows{});
    EXPECT_EQ(text.result, ParseResult::Failed);
    EXPECT_EQ(text.problem.fault, LoadFault::Empty);
}

TEST(SetextParser, FailedInsertionEndsTheParse)
{
    test::ParsedText text;
    text.failAt = 2;
    text.Parse("A\n=\nx\nB\n=\ny\nC\n=\nz\n");
    EXPECT_EQ(text.result, ParseResult::Failed);
    EXPECT_EQ(text.problem.fault, LoadFault::EntryNotAdded);
    EXPECT_EQ(text.list.Count(), 3);  // "(No Contents)", A, and the failed B
}

TEST(SetextParser, ContentsFileAsksForEachListedFileInTurn)
{
    test::ParsedText text;
    EXPECT_EQ(text.Parse("Title: Coll\n\"x;y\".etx. ; G1\nb.etx;\n\nc.etx; after the end\n"), (Rows{"0 0 -1 0 G1"}));
    EXPECT_EQ(text.result, ParseResult::Done);
    EXPECT_EQ(text.list.m_title, "Coll");
    EXPECT_EQ(text.listed, (std::vector<std::string>{"x;y.etx", "b.etx"}));
}

struct LinkCase {
    const char* name;
    std::string text;
    std::vector<std::string> records;  // "kind|name|target"
};

class LinkDefinitions : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkDefinitions, AreRecorded)
{
    test::ParsedText text;
    text.Parse(GetParam().text);
    ASSERT_EQ(text.result, ParseResult::Done);
    std::vector<std::string> records;
    for (const LinkRecord& r : text.parser.Links())
        records.push_back(std::to_string(static_cast<int>(r.m_kind)) + "|" + r.m_name + "|" + r.m_target);
    EXPECT_EQ(records, GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkDefinitions,
    testing::Values(
        LinkCase{"UnderscoreBecomesSpace", ".. _two_words http://example.com/\n", {"3|two words|http://example.com/"}},
        LinkCase{"BackquotesKeepUnderscores", ".. _`a_b c` x://y\n", {"3|`a_b c`|x://y"}},
        LinkCase{"NoteTarget", ".. _n Note:  the text\n", {"1|n|the text"}},
        LinkCase{"NoteInAnyCase", ".. _n nOTE:x\r\n", {"1|n|x"}},
        LinkCase{"FileInParenthesesAndQuotes", ".. _f FILE:(\"a.etx\")\n", {"2|f|a.etx"}},
        LinkCase{"ThreeByteTargetKept", ".. _f file:(\"a\n", {"2|f|(\"a"}},
        LinkCase{"CommentRecordsNothing", ".. comment line\n", {}},
        LinkCase{"NoTargetRecordsNothing", ".. _name   \nnext\n", {}}, LinkCase{"TargetTooNearTheEnd", ".. _n abc", {}},
        LinkCase{"TriangleUrl", "\x81\xa2name\x81\xa2 http://u\n", {"3|name|http://u"}},
        LinkCase{"TriangleFileAfterFullWidthSpace",
                 "\x81\xa2n\x81\xa2\x81\x40"
                 "File: a.etx\n",
                 {"2|n|a.etx"}},
        LinkCase{"TriangleHasNoNoteForm", "\x81\xa2n\x81\xa2Note:x\n", {"3|n|Note:x"}},
        LinkCase{"TriangleQuotedInsideBackquotes",
                 "\x81\xa2`a\x81\xa2"
                 "b`\x81\xa2u://v\n",
                 {"3|`a\x81\xa2"
                  "b`|u://v"}},
        LinkCase{"TriangleWithoutSecondRecordsNothing", "\x81\xa2no second\nx\n", {}},
        LinkCase{"LeadByteBeforeLineEndDoesNotJoinLines", ".. _a\x82\n.. _b u://v\n", {"3|b|u://v"}}),
    [](const auto& info) { return info.param.name; });

// Bytes held in memory handed out `step` at a time, as a pipe may bring them.
class TrickleSource : public ByteSource {
public:
    // Only a view is kept, so the bytes must outlive the source. The step must be above zero, or
    // ReadMore would report progress without adding anything.
    TrickleSource(std::string_view bytes, std::size_t step) : m_bytes(bytes), m_step(step) {}
    bool ReadMore() override
    {
        if (m_size == m_bytes.size())
            return false;
        // The last step is cut to what is left: 12 bytes in steps of 5 give sizes 5, 10 and 12,
        // and the next call returns false.
        m_size = std::min(m_bytes.size(), m_size + m_step);
        return true;
    }
    // The pointer stays the same throughout; only Size tells how much has arrived.
    const Byte* Data() const override { return reinterpret_cast<const Byte*>(m_bytes.data()); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_size); }
    bool IsValid() const override { return true; }
    LoadProblem Problem() const override { return {}; }

private:
    std::string_view m_bytes;
    std::size_t m_step;
    // Nothing has arrived until the first ReadMore.
    std::size_t m_size = 0;
};

Rows ParseTrickled(const std::string& bytes, std::size_t step)
{
    test::ParsedText text;
    TextOptions shiftJisSetext;
    shiftJisSetext.encoding = EncodingChoice{false, TextEncoding::ShiftJis};
    shiftJisSetext.format = FormatChoice{false, TextFormat::Setext};
    text.result = text.parser.Parse(
        std::make_unique<TextSource>(std::make_unique<TrickleSource>(bytes, step), false, bytes.size(), shiftJisSetext),
        text);
    return text.tree.Rows();
}

// Markup after two ordinary lines, the second of every length up to a few
// vector widths, with each kind of line end: found wherever it starts, and
// the same when the bytes arrive a few at a time.
struct PlacedCase {
    const char* name;
    std::string markup;  // lines after the ordinary one, `E` for each line end
    // Rows after "(No Contents)", whose lengths may be `T`: the ordinary
    // lines with their ends, `X`: the whole text, `B`: "body" with its end.
    Rows expected;
};

std::string WithLineEnds(std::string text, const std::string& end)
{
    // The search resumes behind the inserted line end. Markup in the table can't use a capital E
    // as a letter, since it would be replaced too.
    for (std::size_t at = text.find('E'); at != std::string::npos; at = text.find('E', at + end.size()))
        text.replace(at, 1, end);
    return text;
}

class PlacedMarkup : public testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedMarkup, IsFoundAtAnyOffset)
{
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        const std::string markup = WithLineEnds(GetParam().markup, end);
        for (std::size_t length = 1; length <= 80; ++length) {
            const std::string ordinary = "a" + end + std::string(length, 'x') + end;
            const std::string text = ordinary + markup;
            Rows expected{kNoContents};
            for (std::string row : GetParam().expected) {
                for (auto [key, value] :
                     {std::pair{'T', ordinary.size()}, std::pair{'X', text.size()}, std::pair{'B', 4 + end.size()}})
                    if (const std::size_t at = row.find(key); at != std::string::npos && at < row.rfind(' '))
                        row.replace(at, 1, std::to_string(value));
                expected.push_back(row);
            }
            SCOPED_TRACE("line of " + std::to_string(length) + (end == "\n" ? " LF" : end == "\r" ? " CR" : " CRLF"));
            EXPECT_EQ(test::ParseBytes(text), expected);
            for (std::size_t step : {1, 5, 32})
                EXPECT_EQ(ParseTrickled(text, step), expected) << "arriving " << step << " at a time";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacedMarkup,
    testing::Values(PlacedCase{"Title", "HdE==EbodyE", {"1 1 0 T (Top)", "2 1 0 B Hd"}},
                    PlacedCase{"Subhead", "HdE--EbodyE", {"1 1 0 T (Top)", "2 2 1 B Hd"}},
                    PlacedCase{"NoteHeading", "\x81\xa3NEbodyE", {"1 1 0 T (Top)", "2 3 0 0 (Notes)", "3 5 2 B N"}},
                    PlacedCase{"NoteDefinition", ".. _n Note: xE", {"1 1 0 X (Top)", "2 3 0 0 (Notes)", "3 4 2 1 n"}},
                    // The first of two lines that may be markup is the one.
                    PlacedCase{
                        "DefinitionBeforeDash", ".. _n Note: xE-E", {"1 1 0 X (Top)", "2 3 0 0 (Notes)", "3 4 2 1 n"}},
                    // Lines that start like markup but are not: all body.
                    PlacedCase{"NearMisses",
                               "\x81\x40"
                               "aE. bE..xE\x81\xa0"
                               "E-E",
                               {"1 1 0 X (Top)"}}),
    [](const auto& info) { return info.param.name; });

// Ordinary lines over a megabyte, and one line longer than that, before a
// title: found all the same.
TEST(SetextParser, FindsATitleAfterAMegabyteOfOrdinaryText)
{
    const std::string shortLines = [] {
        std::string lines;
        // Lines of 101 bytes are added until the limit is passed, which gives 10383 lines or
        // 1048683 bytes.
        while (lines.size() < (1u << 20) + 77)
            lines += std::string(99, 'y') + "\r\n";
        return lines;
    }();
    for (const std::string& before : {shortLines, std::string((1u << 20) + 5, 'z') + "\n"}) {
        const std::string text = before + "Hd\n==\nbody\n";
        const Rows expected{kNoContents, "1 1 0 " + std::to_string(before.size()) + " (Top)", "2 1 0 5 Hd"};
        EXPECT_EQ(test::ParseBytes(text), expected);
        // 4093 is no multiple of the 101-byte line, so the arrivals break the lines at shifting
        // places.
        EXPECT_EQ(ParseTrickled(text, 4093), expected);
    }
}

// The rows without their LENGTH, which counts the bytes of the form a text
// is held in.
std::vector<std::string> WithoutLengths(std::vector<std::string> rows)
{
    for (std::string& row : rows) {
        std::size_t space = 0;
        for (int i = 0; i < 3 && space != std::string::npos; ++i)
            space = row.find(' ', space + (i ? 1 : 0));
        const std::size_t next = space == std::string::npos ? space : row.find(' ', space + 1);
        if (next != std::string::npos)
            row.erase(space, next - space);
    }
    return rows;
}

TEST(SetextParser, AUtf8TextHasTheEntriesOfItsShiftJisForm)
{
    // Titles underlined as wide as they are in Shift-JIS (two for each
    // character but ASCII and half-width katakana), note headings, hot-text
    // definitions, and lines that start with other characters of the
    // markers' first bytes (■ is E2 96 A0 in UTF-8, ▼ E2 96 BC).
    const char* const texts[] = {
        "第1章　灯\n============\n本文。\n小見出しｶﾅ\n--------------\nその下。\n",
        "ab漢字\n======\n短すぎる下線は見出しにしない\n字\n===\n",
        "本文\n▲注記の見出し▲\n注の本文。\n▲閉じない注記\n続き。\n",
        "■四角で始まる行\n▼逆三角の行\n▲注▲\nあ\n",
        ".. _名前 http://example.org/\n△三角の名前△file:x.etx\n△空白の後　△ http://example.org/y\n本文\n",
    };
    for (const char* utf8 : texts) {
        SCOPED_TRACE(utf8);
        test::ParsedText u;
        const std::vector<std::string> rows = u.Parse(utf8);
        ASSERT_TRUE(u.parser.HoldsUtf8());
        test::ParsedText s;
        const std::vector<std::string> sjisRows = s.Parse(Utf8ToCp932(utf8));
        ASSERT_FALSE(s.parser.HoldsUtf8());
        EXPECT_EQ(WithoutLengths(rows), WithoutLengths(sjisRows));
        // The link table holds the names in the text's own form, which its
        // entries tell.
        const ContentsEntry* uEntry = u.list.FindBySerial(u.list.Count() - 1);
        const ContentsEntry* sEntry = s.list.FindBySerial(s.list.Count() - 1);
        ASSERT_TRUE(uEntry && sEntry);
        for (const char* name : {"名前", "三角の名前", "空白の後　"}) {
            LinkRecord a, b;
            const bool inUtf8 = FindLinkDefinition(&u.parser, StoredForm(uEntry, name), a);
            EXPECT_EQ(inUtf8, FindLinkDefinition(&s.parser, StoredForm(sEntry, name), b)) << name;
            EXPECT_EQ(a.m_kind, b.m_kind) << name;
        }
    }
    // The widths counted: an underline of the UTF-8 byte length is none.
    EXPECT_EQ(test::ParseBytes("漢字\n======\n"),
              (std::vector<std::string>{"0 0 -1 7 (No Contents)", "1 1 0 14 (Top)"}));
    EXPECT_EQ(test::ParseBytes("漢字\n====\n").back(), "1 1 0 0 漢字");
}

}  // namespace
}  // namespace orvex
