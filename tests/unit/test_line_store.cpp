// The store of laid-out lines: lines never move while the page grows, any
// line is reached directly, and a long page is freed a part at a time.
#include "layout/LineStore.h"

#include <gtest/gtest.h>

#include <iterator>

namespace orvex {
namespace {

void Append(LineStore& lines, int count)
{
    for (int i = 0; i < count; ++i) {
        LayoutLine& line = lines.emplace_back();
        line.Position = static_cast<int>(lines.size()) - 1;
    }
}

TEST(LineStore, LinesStayInPlaceAsThePageGrows)
{
    LineStore lines;
    Append(lines, 300);
    const LayoutLine* fifth = &lines[5];
    const LineStore::const_iterator kept = std::next(lines.cbegin(), 299);
    const LineStore::const_iterator next = lines.cend();  // stands for the next line appended
    Append(lines, 1700);
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(&lines[5], fifth);
    EXPECT_EQ(kept->Position, 299);
    EXPECT_EQ(next->Position, 300);
    EXPECT_EQ((lines.cbegin() + 1500)->Position, 1500);
    EXPECT_EQ(std::prev(lines.cend())->Position, 1999);
    EXPECT_EQ(lines.back().Position, 1999);
    EXPECT_EQ(lines.cend() - kept, 1701);
    // Forward and backward walks see every line once, in order.
    long long forward = 0, backward = 0;
    int expected = 0;
    for (const LayoutLine& line : lines)
        forward += line.Position == expected++ ? 1 : 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        backward += it->Position;
    EXPECT_EQ(forward, 2000);
    EXPECT_EQ(backward, 1999LL * 2000 / 2);
}

TEST(LineStore, DropsLinesFromTheEndAcrossBlocks)
{
    struct Row {
        int lines;
        std::size_t dropped;
        std::size_t left;
    } rows[] = {
        {10, 3, 7}, {256, 1, 255}, {257, 1, 256}, {257, 2, 255}, {1000, 600, 400}, {1000, 1000, 0}, {5, 50, 0},
    };
    for (const Row& r : rows) {
        LineStore lines;
        Append(lines, r.lines);
        EXPECT_EQ(lines.DropBack(r.dropped), r.left > 0) << r.lines << " - " << r.dropped;
        ASSERT_EQ(lines.size(), r.left) << r.lines << " - " << r.dropped;
        ASSERT_EQ(std::distance(lines.begin(), lines.end()), static_cast<std::ptrdiff_t>(r.left));
        if (r.left > 0) {
            EXPECT_EQ(lines.back().Position, static_cast<int>(r.left) - 1);
        }
        // The store grows again from where it stands.
        Append(lines, 300);
        EXPECT_EQ(lines.back().Position, static_cast<int>(r.left) + 299);
        EXPECT_EQ(lines[r.left].Position, static_cast<int>(r.left));
    }
    LineStore lines;
    Append(lines, 257);
    lines.pop_back();
    lines.pop_back();
    EXPECT_EQ(lines.size(), 255u);
    EXPECT_EQ(lines.back().Position, 254);
    Append(lines, 2);
    EXPECT_EQ(lines.back().Position, 256);
    LineStore moved = std::move(lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(moved.size(), 257u);
}

}  // namespace
}  // namespace orvex
