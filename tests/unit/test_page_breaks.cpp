// Page breaks over laid-out lines: whole lines per page, pages forward from
// an anchor and backward from it, pictures taller than a page alone, the
// span a page shows, and pages taken as the layout grows.
#include "layout/PageBreaks.h"

#include "document/ContentsEntry.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace orvex {
namespace {

// Lines of the given extents, 4 pixels apart, placed as the layout places
// them: down from y = 10, or leftward from x = 1000 in vertical writing.
void Place(BodyLayout& layout, const std::vector<int>& extents, bool vertical)
{
    int along = 10;
    for (int extent : extents) {
        LayoutLine& line = layout.Lines().emplace_back();
        line.Extent = extent;
        line.Position = vertical ? 1000 - along : along;
        along += extent + 4;
    }
}

std::vector<int> Starts(const PageBreaks& pages, const BodyLayout& layout)
{
    std::vector<int> starts;
    for (int page = 0; page < pages.Count(); ++page)
        starts.push_back(static_cast<int>(std::distance(layout.Lines().begin(), pages.First(page))));
    return starts;
}

TEST(PageBreaks, PagesHoldWholeLinesForwardAndBackFromTheAnchor)
{
    const std::vector<int> even(20, 16);  // a pitch of 20: five lines in a room of 100
    std::vector<int> picture = even;
    picture[8] = 150;  // taller than a page: alone on its own
    const struct {
        const char* what;
        std::vector<int> extents;
        int anchor;
        std::vector<int> starts;
    } cases[] = {
        {"from the start", even, 0, {0, 5, 10, 15}},
        {"anchored inside", even, 7, {0, 2, 7, 12, 17}},
        {"anchored on the last line", even, 19, {0, 4, 9, 14, 19}},
        {"a tall picture", picture, 0, {0, 5, 8, 9, 14, 19}},
    };
    for (const bool vertical : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (vertical ? ", vertical" : ", horizontal"));
            BodyLayout layout;
            Place(layout, c.extents, vertical);
            PageBreaks pages;
            pages.Begin(layout, vertical, 100, std::next(layout.Lines().begin(), c.anchor));
            EXPECT_EQ(pages.First(0), std::next(layout.Lines().begin(), c.anchor));
            int walked = 0;
            while (!pages.IsBackComplete())
                walked += pages.WalkBack(1);  // a page at a time
            EXPECT_EQ(Starts(pages, layout), c.starts);
            EXPECT_EQ(pages.First(walked), std::next(layout.Lines().begin(), c.anchor)) << "the anchor's page moved";
            // Every line is on the page that starts at or before it.
            int index = 0;
            for (const LayoutLine& line : layout.Lines()) {
                const int page = pages.PageOf(line);
                EXPECT_LE(Starts(pages, layout)[page], index);
                if (page + 1 < pages.Count()) {
                    EXPECT_GT(Starts(pages, layout)[page + 1], index);
                }
                ++index;
            }
        }
    }
}

// A page shows from the far side of the line before it to the far side of
// its last line: neither neighbour reaches into it.
TEST(PageBreaks, SpanEndsAtTheNeighboursFarSides)
{
    for (const bool vertical : {false, true}) {
        BodyLayout layout;
        Place(layout, std::vector<int>(12, 16), vertical);
        PageBreaks pages;
        pages.Begin(layout, vertical, 100, layout.Lines().begin());
        ASSERT_EQ(pages.Count(), 3);
        const auto [from, to] = pages.Span(1);  // lines 5 to 9
        const auto line = [&](int i) -> const LayoutLine& { return *std::next(layout.Lines().begin(), i); };
        EXPECT_EQ(from, pages.Far(line(4)));
        EXPECT_EQ(to, pages.Far(line(9)));
        EXPECT_LT(to, pages.Near(line(10)));
        EXPECT_EQ(to - pages.Near(line(5)), 96);
        EXPECT_LT(pages.Span(0).first, pages.Near(line(0))) << "the first page shows its margin";
    }
}

// Lines the layout adds later join the last page or begin new ones, as if
// they had been there from the start.
TEST(PageBreaks, LinesLaidOutLaterExtendThePages)
{
    BodyLayout whole;
    Place(whole, std::vector<int>(23, 16), false);
    PageBreaks all;
    all.Begin(whole, false, 100, whole.Lines().begin());

    BodyLayout growing;
    Place(growing, std::vector<int>(7, 16), false);
    PageBreaks pages;
    pages.Begin(growing, false, 100, growing.Lines().begin());
    EXPECT_EQ(Starts(pages, growing), (std::vector<int>{0, 5}));
    BodyLayout rest;
    Place(rest, std::vector<int>(23, 16), false);
    for (auto it = std::next(rest.Lines().begin(), 7); it != rest.Lines().end(); ++it)
        growing.Lines().emplace_back() = std::move(*it);
    pages.Extend();
    EXPECT_EQ(Starts(pages, growing), Starts(all, whole));
    EXPECT_FALSE(pages.IsComplete()) << "the layout is not complete";
}

// Once the layout is complete the pages from the anchor on are all known,
// even while those before it are still to be found; all of them only after.
TEST(PageBreaks, ForwardIsCompleteBeforeTheWalkBack)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    FixedMetricsDevice device;
    BodyLayout layout;
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "line\n";
    ContentsEntry entry;
    entry.m_title = "T";
    entry.m_kind = EntryKind::Subhead;
    entry.m_text = reinterpret_cast<const Byte*>(body.data());
    entry.m_length = static_cast<int>(body.size());
    layout.AttachSettings(&settings);
    ASSERT_TRUE(layout.LayOutEntry(entry, device));
    PageBreaks pages;
    pages.Begin(layout, false, 200, std::prev(layout.Lines().end()));
    EXPECT_TRUE(pages.IsForwardComplete());
    EXPECT_FALSE(pages.IsBackComplete());
    EXPECT_FALSE(pages.IsComplete());
    pages.WalkBack(SIZE_MAX);
    EXPECT_TRUE(pages.IsComplete());
}

}  // namespace
}  // namespace orvex
