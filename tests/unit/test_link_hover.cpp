// The links under the text pane's pointer: the span a point hits on a laid
// out page, scrolled or not, and a change of the hovered link told once.
#include "ui/LinkHover.h"

#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include "BodyEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

// Five pointer moves give four reports, because the second &a repeats the hovered span and is
// dropped. The first Forget reports nullptr for the span still hovered, and the second finds
// nothing to leave and stays silent.
TEST(LinkHover, EachChangeOfTheHoveredLinkIsToldOnce)
{
    const LinkSpan a{0, 10, "a"};
    const LinkSpan b{20, 30, "b"};
    std::vector<const LinkSpan*> told;
    LinkHover hover([&](const LinkSpan* span) { told.push_back(span); });
    // The cast gives the braced list a single element type; a bare nullptr beside the span
    // pointers would stop the list's type from being deduced.
    for (const LinkSpan* span : {&a, &a, &b, static_cast<const LinkSpan*>(nullptr), &a})
        hover.PointerOver(span);
    hover.Forget();
    hover.Forget();
    EXPECT_EQ(told, (std::vector<const LinkSpan*>{&a, &b, nullptr, &a, nullptr}));
    EXPECT_EQ(hover.Hovered(), nullptr);
}

TEST(LinkHover, APointHitsTheLinkSpanOfItsLine)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    FixedMetricsDevice device;
    BodyLayout layout;
    const test::BodyEntry text("plain words first\nsee hot_text_ now\nplain words last\n");
    layout.AttachSettings(&settings);
    ASSERT_TRUE(layout.LayOutEntry(text.entry, device));
    const LayoutLine* linked = nullptr;
    const LayoutLine* next = nullptr;
    for (const LayoutLine& line : layout.Lines()) {
        // This check stands before the one that sets linked, so the linked line cannot be taken as
        // its own successor.
        if (linked && !next)
            next = &line;
        if (!line.Links().empty() && !linked)
            linked = &line;
    }
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(next, nullptr);
    const LinkSpan& span = linked->Links().front();
    EXPECT_EQ(span.Target, "hot text");
    // Span ends count from the line's start, so Left is added to get a view coordinate. Begin
    // belongs to the span and End does not: Left + Begin - 1 and Left + End both miss.
    const int middle = settings.Left + (span.Begin + span.End) / 2;
    struct Case {
        int scrollY;
        int x, y;  // in the view
        const char* hit;
    } cases[] = {
        {0, middle, linked->Position, "hot text"},
        {0, settings.Left + span.Begin - 1, linked->Position, "-"},
        {0, settings.Left + span.End, linked->Position, "-"},
        {0, middle, next->Position, "-"},
        // Scrolled: the page point counts.
        {linked->Position, middle, 0, "hot text"},
        {linked->Position, middle, linked->Position, "-"},
    };
    for (const Case& c : cases) {
        // With scrollY equal to the line's Position, view y 0 falls on page y Position and hits,
        // while view y Position falls on twice that and misses.
        const LinkHitGeometry view = HitGeometryOf(layout, settings, 0, c.scrollY, 800);
        const LinkSpan* hit = LinkUnder(layout, settings, view, c.x, c.y);
        EXPECT_EQ(hit ? hit->Target : "-", c.hit) << c.scrollY << ": " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace orvex
