// The window with large documents never keeps its main loop for long, and
// does the right thing meanwhile (tests/gui/SpeedScenarios.h). The limits
// are on the main thread's own processor time within one block of the main
// loop, which a busy machine does not stretch; the wall-clock figures are
// reported by bench/bench_window.
#include "OtherProgramPaste.h"
#include "SpeedScenarios.h"

#include "document/EntryText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvex::test {
namespace {

// The main thread's own processor time in one block of the main loop: the
// goal is 16 ms; the limit leaves room for a slow machine.
constexpr double kBusyLimit = 40 * kSlower;

TEST(Speed, LargeDocumentLoadsWithoutBlockingTheWindow)
{
    LoadFigures figures;
    LoadLargeDocument(figures);
    EXPECT_LT(figures.loading.busy, kBusyLimit);
}

TEST(Speed, PaintingAFullWindowWhileScrolling)
{
    PaintFigures figures[2];
    PaintWhileScrolling(figures);
}

TEST(Speed, ALargeEntryNeverStallsTheWindow)
{
    LargeEntryFigures figures[2];
    ShowLargeEntry(figures);
    for (const LargeEntryFigures& f : figures) {
        EXPECT_LT(f.shown.busy, kBusyLimit);
        EXPECT_LT(f.atEnd.busy, kBusyLimit);
        EXPECT_LT(f.left.busy, kBusyLimit);
        EXPECT_LT(f.returned.busy, kBusyLimit);
    }
}

TEST(Speed, ResizingALargeEntryNeverStallsTheWindow)
{
    ResizeFigures figures[2];
    ResizeLargeEntry(figures);
    for (const ResizeFigures& f : figures)
        EXPECT_LT(f.resizing.busy, kBusyLimit);
}

// The longest block of the main loop (and the main thread's processor time
// within it) over an action, from `act` until `done` holds and the loop has
// turned a little more.
Block Measure(const std::function<void()>& act, const std::function<bool()>& done)
{
    Pump(20);
    LoopWatch watch;
    act();
    EXPECT_TRUE(PumpUntil(done, 60000));
    Pump(20);
    return LongestBlock(watch);
}

// Runs `xclip -o` on the selection `name` (primary, clipboard) as another
// program pasting it would, and returns what it printed (nullopt when it
// failed).
std::optional<std::string> PasteElsewhere(const test::TempFolder& folder, const std::string& name, Block& block)
{
    const std::string out = folder.Path() + "/pasted";
    bool exited = false;
    int status = -1;
    block = Measure(
        [&] {
            StartPaste(name, "", out, [&](int exitStatus) {
                status = exitStatus;
                exited = true;
            });
        },
        [&] { return exited; });
    if (status != 0)
        return std::nullopt;
    return Glib::file_get_contents(out);
}

// Every action whose cost could grow with the entry, on one entry of 8, 16
// and 64 MiB at its end, scrolling and in pages: the longest the main loop
// is blocked by each.
TEST(Speed, ActionsOnAHugeEntryFollowTheView)
{
    // Under a sanitizer the 8 MiB entry alone: the larger ones take minutes there.
    const std::vector<std::size_t> sizes = kSlower > 1 ? std::vector<std::size_t>{8}
                                                       : std::vector<std::size_t>{8, 16, 64};
    std::vector<std::pair<TextBodyView::Reading, std::size_t>> runs;
    for (const TextBodyView::Reading reading : {TextBodyView::Reading::Scroll, TextBodyView::Reading::Pages})
        for (std::size_t mebibytes : sizes)
            runs.emplace_back(reading, mebibytes);
    for (const auto& [reading, mebibytes] : runs) {
        const bool paged = reading == TextBodyView::Reading::Pages;
        const char* mode = paged ? "pages" : "scrolling";
        test::TempFolder folder;
        test::OpenAndLoad(folder.Write("huge.etx", LargeEntryText(mebibytes)));
        MainWindow& frame = *test::CurrentWindow();
        frame.resize(1000, 760);
        TextBodyView& view = frame.TextView();
        view.SetReadingMode(reading);
        ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.ShownEntry()->m_serial == 1 && view.IsLaidOut(); },
                              60000));
        view.Area().grab_focus();
        test::SendKey(frame, GDK_KEY_End);
        auto atEnd = [&] {
            if (paged)
                return view.Readout().count > 1 && view.Readout().page == view.Readout().count;
            return view.ScrollPosition().y > 0 &&
                view.ScrollPosition().y == view.ContentSize().height - view.ViewSize().height;
        };
        ASSERT_TRUE(PumpUntil(atEnd));

        const Block resize = Measure(
            [&] {
                for (const auto& [w, h] : {std::pair{800, 600}, {1100, 800}, {700, 500}, {1000, 760}}) {
                    frame.resize(w, h);
                    Pump(30);
                }
            },
            [&] { return view.IsLaidOut(); });
        EXPECT_GT(view.FirstVisibleOffset(), EntryEnd(*view.ShownEntry()) / 2) << mebibytes << " MiB";

        const Block selectAll = Measure([&] { test::PutKey(frame, GDK_KEY_a, GDK_CONTROL_MASK); },
                                        [&] { return view.HasSelection(); });
        ASSERT_EQ(view.SelectionTo() - view.SelectionFrom(),
                  EntryEnd(*view.ShownEntry()) - EntryBegin(*view.ShownEntry()));

        double worstPaint = 0;
        const Block paint = Measure(
            [&] {
                for (int i = 0; i < 10; ++i) {
                    const int before = view.Paints();
                    view.ScrollByLines(-1);
                    PumpUntil([&] { return view.Paints() > before; }, 1000);
                    worstPaint = std::max(worstPaint, view.LastPaintMicroseconds() / 1000.0);
                    EXPECT_GT(view.SelectionBoxesInLastPaint(), 0);
                }
            },
            [] { return true; });

        const Block copy = Measure([&] { test::PutKey(frame, GDK_KEY_c, GDK_CONTROL_MASK); },
                                   [&] { return !view.IsBuildingText(); });
        const std::string expected = view.SelectedText();
        ASSERT_GT(expected.size(), mebibytes << 20);
        Block paste;
        EXPECT_EQ(PasteElsewhere(folder, "clipboard", paste), expected);
        EXPECT_EQ(PasteElsewhere(folder, "primary", paste), expected);

        // A new selection cancels the build under way: the clipboard gets
        // the new one's text, never the old one's later.
        Block ignored;
        view.Select(0, EntryEnd(*view.ShownEntry()));
        test::SendKey(frame, GDK_KEY_c, GDK_CONTROL_MASK);
        EXPECT_TRUE(view.IsBuildingText());
        view.Select(0, 9);
        EXPECT_FALSE(view.IsBuildingText());
        view.CopySelection();
        Pump(200);
        EXPECT_EQ(PasteElsewhere(folder, "clipboard", ignored).value_or("").size(), 9u);
        test::SendKey(frame, GDK_KEY_a, GDK_CONTROL_MASK);
        ASSERT_TRUE(PumpUntil([&] { return !view.IsBuildingText(); }, 60000));

        const Block zoom = Measure(
            [&] {
                frame.activate_action("zoom-in");
                Pump(30);
                frame.activate_action("zoom-out");
            },
            [&] { return view.IsLaidOut(); });
        EXPECT_GT(view.FirstVisibleOffset(), EntryEnd(*view.ShownEntry()) / 2) << mebibytes << " MiB";

        // A find match near the end, marked while the page is laid out
        // anew: the pane scrolls to it once its line is there.
        const Block mark = Measure(
            [&] {
                frame.activate_action("zoom-in");
                const std::string_view body = TextOf(*view.ShownEntry()).body;
                const Byte* at = reinterpret_cast<const Byte*>(body.data()) + body.size() - 90;
                view.ShowMatch(at, at + 3);
            },
            [&] { return view.IsLaidOut(); });
        EXPECT_GT(view.MarkedInLastPaint(), 0) << mebibytes << " MiB";
        view.ShowMatch(nullptr, nullptr);
        frame.activate_action("zoom-out");
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 60000));

        const struct {
            const char* what;
            Block block;
        } rows[] = {{"four resizes at the end", resize},
                    {"Ctrl+A", selectAll},
                    {"paints with all selected", paint},
                    {"Ctrl+C", copy},
                    {"a PRIMARY paste (xclip -o)", paste},
                    {"zoom in and out", zoom},
                    {"a find mark near the end while laid out anew", mark}};
        for (const auto& row : rows) {
            std::printf(
                "%zu MiB entry, %s, %s: main loop blocked at most %.1f ms (goal 16; at most %.1f ms of "
                "processor time)\n",
                mebibytes, mode, row.what, row.block.wall, row.block.busy);
        }
        std::printf("%zu MiB entry, %s: a paint with all selected took at most %.1f ms\n", mebibytes, mode, worstPaint);
        // The window's own processor time per block, well above the goal:
        // the figures are 3-10 ms.
        for (const auto& row : rows)
            EXPECT_LT(row.block.busy, 40 * kSlower) << mebibytes << " MiB entry, " << mode << ", " << row.what;
        test::SendKey(frame, GDK_KEY_Escape);
    }
}

TEST(Speed, FindingIn64MiBNeverBlocksTheWindow)
{
    FindFigures figures;
    FindIn64MiB(figures);
    EXPECT_LT(figures.searching.busy, kBusyLimit);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
