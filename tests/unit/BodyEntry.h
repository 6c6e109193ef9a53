// A contents entry titled "T" over a body of the test's own, for tests of
// the laid-out page.
#pragma once

#include "document/ContentsEntry.h"

#include <string>

namespace orvex::test {

struct BodyEntry {
    std::string body;  // the entry's text points into it
    ContentsEntry entry;

    explicit BodyEntry(std::string text) : body(std::move(text))
    {
        entry.m_title = "T";
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
    }
    BodyEntry(const BodyEntry&) = delete;
    BodyEntry& operator=(const BodyEntry&) = delete;

    // "line 0\nline 1\n..." : `count` short source lines, each one laid-out line.
    static std::string NumberedLines(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }
    // The byte where `text` first appears in the body.
    const Byte* At(const std::string& text) const { return entry.m_text + body.find(text); }
};

}  // namespace orvex::test
