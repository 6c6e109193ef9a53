/*
 * Loads small setext files from a temporary folder and looks link names up in the parser that read
 * them, checking the returned flag and, on a hit, the kind and target written to the record.
 */
#include "DocumentTestSupport.h"
#include "document/LinkLookup.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(LinkLookup, FirstDefinitionOfTheNameCounts)
{
    test::TempDir dir;
    test::LoadedText text;
    // The two "twice" lines differ in kind, so a lookup that took the later one would give Url
    // instead of Note.
    text.Load(dir.Write("a.etx",
                        "Title\n=====\nbody\n"
                        ".. _twice Note: the note\n"
                        ".. _twice http://later.example/\n"
                        ".. _site http://a.example/\n"
                        ".. _Site http://b.example/\n"
                        ".. _doc file:other.etx\n"));
    ASSERT_EQ(text.result, ParseResult::Done);
    const SetextParser* parser = &text.loader.m_parsers.front();
    struct {
        const char* name;
        bool found;
        LinkKind kind;
        const char* target;
    } cases[] = {
        {"twice", true, LinkKind::Note, "the note"},
        {"site", true, LinkKind::Url, "http://a.example/"},  // exact, case-sensitive
        {"Site", true, LinkKind::Url, "http://b.example/"},
        {"doc", true, LinkKind::File, "other.etx"},
        {"nothing", false, LinkKind::Url, ""},
        {"sit", false, LinkKind::Url, ""},
    };
    for (auto& c : cases) {
        // A fresh record for each name, so that no target left from the row before can pass for
        // this one's.
        LinkRecord r;
        EXPECT_EQ(FindLinkDefinition(parser, c.name, r), c.found) << c.name;
        // On a miss only the return value counts; the kind and target in those rows are fillers.
        if (c.found) {
            EXPECT_EQ(r.m_kind, c.kind) << c.name;
            EXPECT_EQ(r.m_target, c.target) << c.name;
        }
    }
}

TEST(LinkLookup, NoParserOrNoTableFindsNothing)
{
    test::TempDir dir;
    test::LoadedText text;
    text.Load(dir.Write("plain.etx", "no links here\n"));
    LinkRecord r;
    EXPECT_FALSE(FindLinkDefinition(nullptr, "x", r));
    EXPECT_FALSE(FindLinkDefinition(&text.loader.m_parsers.front(), "x", r));
}

}  // namespace
}  // namespace orvex
