/*
 * Loads small texts from a temporary folder through the loader, then asks the first parser for
 * link definitions by name and compares the kind and target that come back.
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
    // "twice" is defined as a note and then as a URL, so a search that let the later line win
    // would return linkUrl. "site" and "Site" differ only in case, and "sit" below is a mere
    // prefix of "site" that must miss.
    text.Load(dir.Write("a.etx",
                        "Title\n=====\nbody\n"
                        ".. _twice Note: the note\n"
                        ".. _twice http://later.example/\n"
                        ".. _site http://a.example/\n"
                        ".. _Site http://b.example/\n"
                        ".. _doc file:other.etx\n"));
    // Fatal on failure, because front() on an empty parser list would be undefined.
    ASSERT_EQ(text.result, static_cast<unsigned>(parseDone));
    const SetextParser* parser = &text.loader.m_parsers.front();
    struct {
        const char* name;
        bool found;
        int kind;
        const char* target;
    } cases[] = {
        {"twice", true, linkNote, "the note"},
        {"site", true, linkUrl, "http://a.example/"},  // exact, case-sensitive
        {"Site", true, linkUrl, "http://b.example/"},
        {"doc", true, linkFile, "other.etx"},
        {"nothing", false, 0, ""},
        {"sit", false, 0, ""},
    };
    for (auto& c : cases) {
        LinkRecord r;
        EXPECT_EQ(FindLinkDefinition(parser, c.name, r), c.found) << c.name;
        // The record is compared only after a hit; a miss is judged by the return value alone.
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
    // Here the parser exists, but its text defines no link.
    EXPECT_FALSE(FindLinkDefinition(&text.loader.m_parsers.front(), "x", r));
}

}  // namespace
}  // namespace orvex
