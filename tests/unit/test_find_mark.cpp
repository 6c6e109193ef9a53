// The find bar's mark in the text pane: it waits until the layout has got
// past the match's line, is handed out once, and the paint marks the
// match's pieces of text only.
#include "ui/FindMark.h"

#include "document/EntryText.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"

#include "BodyEntry.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <iterator>
#include <string>

namespace orvex {
namespace {

struct Page : test::BodyEntry {
    DisplaySettings settings{*CreateMeasuringDevice()};
    FixedMetricsDevice device;
    BodyLayout layout;

    explicit Page(int count) : BodyEntry(NumberedLines(count)) { layout.AttachSettings(&settings); }
};

TEST(FindMark, WaitsUntilTheLayoutIsPastTheMatchsLineAndIsTakenOnce)
{
    Page page(400);
    ASSERT_TRUE(page.layout.BeginEntry(page.entry));
    FindMark mark;
    const Byte* match = page.At("line 250\n");
    mark.Set(match, match + 8);
    EXPECT_TRUE(mark.IsSet());
    EXPECT_TRUE(mark.IsWaiting());
    EXPECT_EQ(mark.TakeLine(page.layout, page.entry), nullptr) << "nothing laid out yet";
    const LayoutLine* taken = nullptr;
    while (!taken && !page.layout.IsComplete()) {
        ASSERT_TRUE(page.layout.LayOutMore(page.device, 64));
        taken = mark.TakeLine(page.layout, page.entry);
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(page.layout.IsComplete()) << "taken before the end: a line past it was there";
    // The line holding the match: the 251st body line, after the title.
    EXPECT_EQ(taken, &*std::next(page.layout.Lines().begin(), 251));
    EXPECT_FALSE(mark.IsWaiting());
    EXPECT_EQ(mark.TakeLine(page.layout, page.entry), nullptr) << "handed out once";

    mark.Set(nullptr, nullptr);
    EXPECT_FALSE(mark.IsSet());
    EXPECT_FALSE(mark.IsWaiting());
}

TEST(FindMark, TheMatchOnTheLastLineIsTakenOnceTheEntryIsLaidOut)
{
    Page page(3);
    ASSERT_TRUE(page.layout.LayOutEntry(page.entry, page.device));
    FindMark mark;
    const Byte* match = page.At("line 2");
    mark.Set(match, match + 6);
    EXPECT_EQ(mark.TakeLine(page.layout, page.entry), &page.layout.Lines().back());
}

TEST(FindMark, APaintMarksTheMatchsPiecesOnly)
{
    Page page(20);
    ASSERT_TRUE(page.layout.LayOutEntry(page.entry, page.device));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 600);
    cairo_t* cairo = cairo_create(surface);
    const PageView view{0, 0, 400, 600};
    struct Case {
        const char* from;  // the match: from here, `length` bytes
        int length;
        int marked;
    } cases[] = {
        {"line 3\n", 6, 1},
        {"3\nline 4", 8, 2},  // across two lines: a piece on each
        {nullptr, 0, 0},      // no mark
    };
    FindMark mark;
    for (const Case& c : cases) {
        const Byte* start = c.from ? page.At(c.from) : nullptr;
        mark.Set(start, start ? start + c.length : nullptr);
        mark.Paint(page.device, cairo, page.layout, page.settings, view);
        EXPECT_EQ(mark.MarkedInLastPaint(), c.marked) << (c.from ? c.from : "none");
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace orvex
