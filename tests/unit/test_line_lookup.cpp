// Finding laid-out lines by places of the text: each line's starting
// offset, the line holding an offset across many walk strides (from the
// first line to the last, between lines, past the end), and the line
// holding a byte of the title or of the body, and whether it can still move.
#include "document/EntryText.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/LineLookup.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace orvex {
namespace {

// An entry of `count` short source lines (ASCII: the same bytes in
// Shift-JIS), each one laid-out line, after the title line "T".
struct Lines {
    DisplaySettings settings{*CreateMeasuringDevice()};
    FixedMetricsDevice device;
    BodyLayout layout;
    ContentsEntry entry;
    std::string body;
    std::vector<long long> starts;  // each source line's offset in the body

    explicit Lines(int count)
    {
        for (int i = 0; i < count; ++i) {
            starts.push_back(static_cast<long long>(body.size()));
            body += "line " + std::to_string(i) + "\n";
        }
        entry.m_title = "T";
        entry.m_kind = EntryKind::Subhead;
        entry.m_text = reinterpret_cast<const Byte*>(body.data());
        entry.m_length = static_cast<int>(body.size());
        layout.AttachSettings(&settings);
        EXPECT_TRUE(layout.LayOutEntry(entry, device));
    }
    std::string_view Body() const { return TextOf(entry).body; }
};

TEST(LineLookup, EachLineStartsAtItsSourceLine)
{
    Lines l(200);
    ASSERT_EQ(l.layout.Lines().size(), 201u);  // the title line first
    EXPECT_EQ(LineOffset(l.layout.Lines().front(), l.Body()), -1) << "the title is not in the body";
    int i = 0;
    for (auto line = std::next(l.layout.Lines().begin()); line != l.layout.Lines().end(); ++line, ++i)
        EXPECT_EQ(LineOffset(*line, l.Body()), l.starts[i]) << i;
    EXPECT_EQ(FirstOffsetFrom(l.layout.Lines().begin(), l.layout.Lines().end(), l.Body()), 0);
}

// Over three walk strides and more: at a line's start, inside it, on the
// first and the last line, past the text's end.
TEST(LineLookup, TheLastLineStartingAtOrBeforeAnOffset)
{
    Lines l(200);
    const auto& lines = l.layout.Lines();
    auto body = [&](int i) { return std::next(lines.begin(), i + 1); };
    const struct {
        long long offset;
        int line;  // body line expected
        bool beyond;
    } cases[] = {
        {0, 0, true},
        {l.starts[1] - 1, 0, true},
        {l.starts[63], 63, true},
        {l.starts[64] + 2, 64, true},
        {l.starts[150], 150, true},
        {l.starts[199], 199, false},
        {static_cast<long long>(l.body.size()) + 10, 199, false},
    };
    for (const auto& c : cases) {
        const auto [found, beyond] = LastLineFrom(l.layout, l.Body(), c.offset);
        ASSERT_NE(found, lines.end()) << c.offset;
        EXPECT_EQ(found, body(c.line)) << c.offset;
        EXPECT_EQ(beyond, c.beyond) << c.offset;
    }
}

// A byte of the title is on the title line, one of the body on its own
// line; a byte of neither is on none.
TEST(LineLookup, TheLineHoldingAByteOfTheTitleOrTheBody)
{
    Lines l(100);
    const auto& lines = l.layout.Lines();
    const auto title = LineHolding(l.layout, l.entry, reinterpret_cast<const Byte*>(l.entry.m_title.data()));
    EXPECT_EQ(title.first, &lines.front());
    EXPECT_TRUE(title.second);
    const auto body = LineHolding(l.layout, l.entry, l.entry.m_text + l.starts[70] + 3);
    EXPECT_EQ(body.first, &*std::next(lines.begin(), 71));
    EXPECT_TRUE(body.second);
    const std::string elsewhere = "x";
    EXPECT_EQ(LineHolding(l.layout, l.entry, reinterpret_cast<const Byte*>(elsewhere.data())).first, nullptr);
}

}  // namespace
}  // namespace orvex
