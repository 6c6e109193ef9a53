#include "layout/LinkHitTest.h"

#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>

namespace orvex {
namespace {

struct Line {
    int Position = 0;
    std::vector<LinkSpan> links;
    const std::vector<LinkSpan>& Links() const { return links; }
};

// The target of the span at client (x, y), or "-" for none.
std::string Hit(const std::list<Line>& lines, const LinkHitGeometry& view, int x, int y)
{
    const LinkSpan* span = LinkAt(lines, view, x, y);
    return span ? span->Target : "-";
}

TEST(LinkHit, HorizontalBoundariesAlongTheLine)
{
    // Left 8, a span 40 ... 90 on the first line, no scroll.
    std::list<Line> lines = {{8, {{40, 90, "a"}}}, {32, {}}, {56, {{0, 10, "c"}}}};
    LinkHitGeometry view;
    view.Left = 8;
    view.Top = 8;
    struct {
        int x, y;
        const char* hit;
    } cases[] = {
        {47, 10, "-"}, {48, 10, "a"},  {97, 10, "a"},  {98, 10, "-"}, {60, 8, "a"},  // the line's top edge
        {60, 31, "a"},                                  // the spacing below a line belongs to it
        {60, 32, "-"},                                  // the next line has no span there
        {60, 7, "-"},                                   // above the first line
        {8, 56, "c"},  {17, 900, "c"}, {18, 900, "-"},  // far below: the last line
    };
    for (auto& c : cases)
        EXPECT_EQ(Hit(lines, view, c.x, c.y), c.hit) << c.x << "," << c.y;

    view.ScrollX = 30;  // the page point counts, not the client point
    view.ScrollY = 24;
    EXPECT_EQ(Hit(lines, view, 17, 0), "-");
    EXPECT_EQ(Hit(lines, view, 18, 0), "a");
    EXPECT_EQ(Hit(lines, view, 18, 8), "-");  // page y 32: second line
}

TEST(LinkHit, VerticalBoundariesAndRightAlignment)
{
    // Top 8, TotalExtent 88, columns at 80, 56, 32; a span 0 ... 30 on each.
    std::list<Line> lines = {{80, {{0, 30, "first"}}}, {56, {{0, 30, "second"}}}, {32, {{0, 30, "last"}}}};
    LinkHitGeometry view;
    view.Vertical = 1;
    view.Left = 8;
    view.Top = 8;
    view.TotalExtent = 88;
    view.ViewWidth = 400;  // narrower page: shift 312, first column's right edge at 392
    struct {
        int x, y;
        const char* hit;
    } cases[] = {
        {392, 8, "first"},  {392, 37, "first"},  {392, 7, "-"},
        {392, 38, "-"},     {393, 20, "-"},                        // right of the first column
        {369, 20, "first"}, {368, 20, "second"}, {0, 20, "last"},  // left of the last column belongs to it
    };
    for (auto& c : cases)
        EXPECT_EQ(Hit(lines, view, c.x, c.y), c.hit) << c.x << "," << c.y;

    // A page wider than the window: no shift, the horizontal scroll counts.
    view.ViewWidth = 50;
    view.ScrollX = 40;
    EXPECT_EQ(Hit(lines, view, 40, 20), "first");  // page x 80
    EXPECT_EQ(Hit(lines, view, 41, 20), "-");
    view.ScrollY = 10;
    EXPECT_EQ(Hit(lines, view, 40, 27), "first");  // page y 37
    EXPECT_EQ(Hit(lines, view, 40, 28), "-");
}

TEST(LinkHit, FirstSpanInArrayOrderWinsAndEmptyPagesHitNothing)
{
    std::list<Line> lines = {{8, {{10, 50, "outer"}, {20, 30, "inner"}}}};
    LinkHitGeometry view;
    view.Left = 8;
    EXPECT_EQ(Hit(lines, view, 8 + 25, 10), "outer");
    EXPECT_EQ(Hit({}, view, 30, 30), "-");
    view.Vertical = 1;
    EXPECT_EQ(Hit({}, view, 30, 30), "-");
}

}  // namespace
}  // namespace orvex
