// How fast the window is with a large document: the first entry painted
// after the load starts, the longest the main loop is kept from its other
// work while the tree fills, the time until the tree is complete, the time
// to paint a full window of text while scrolling, and the longest the loop
// is kept while an 8 MiB entry is shown, scrolled to its end and returned
// into by a bookmark. Prints the numbers.
#include "GuiTestSupport.h"

#include "ui/TextBodyView.h"
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace orvex {
namespace {

// Sanitizer builds run the program's own code several times slower; the
// limits (already well above the goals) grow with it there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kSlower = 4;
#else
constexpr double kSlower = 1;
#endif

using test::Pump;
using test::PumpUntil;

using test::g_app;

constexpr int kHeadings = 50000;

// The main thread's processor time in microseconds.
gint64 ThreadCpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<gint64>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Watches the main loop: a high-priority tick every 2 ms notes the longest
// gap between two ticks, which is the longest the loop was blocked, and the
// longest the main thread ran on the processor within one gap (on a busy
// machine a gap also holds the time the thread waited for a processor).
class LoopWatch {
public:
    LoopWatch()
    {
        Reset();
        m_source = g_timeout_add_full(G_PRIORITY_HIGH, 2, &LoopWatch::Tick, this, nullptr);
    }
    ~LoopWatch() { g_source_remove(m_source); }
    double LongestGapMilliseconds() const { return m_longest / 1000.0; }
    double LongestBusyMilliseconds() const { return m_longestBusy / 1000.0; }
    void Reset()
    {
        m_last = g_get_monotonic_time();
        m_lastCpu = ThreadCpuMicroseconds();
        m_longest = m_longestBusy = 0;
    }

private:
    static gboolean Tick(gpointer data)
    {
        auto* self = static_cast<LoopWatch*>(data);
        const gint64 now = g_get_monotonic_time();
        const gint64 cpu = ThreadCpuMicroseconds();
        self->m_longest = std::max(self->m_longest, now - self->m_last);
        self->m_longestBusy = std::max(self->m_longestBusy, cpu - self->m_lastCpu);
        self->m_last = now;
        self->m_lastCpu = cpu;
        return G_SOURCE_CONTINUE;
    }
    gint64 m_last = 0;
    gint64 m_lastCpu = 0;
    gint64 m_longest = 0;
    gint64 m_longestBusy = 0;
    guint m_source = 0;
};

TEST(Speed, LargeDocumentLoadsWithoutBlockingTheWindow)
{
    test::TempFolder folder;
    const std::string path = folder.Write("large.etx", test::SetextText(kHeadings, 2, "Heading"));
    // A window and a tree already on screen, as when a user opens a file.
    ASSERT_TRUE(g_app->Open(folder.Write("small.etx", test::SetextText(1, 1))));
    MainWindow& frame = *g_app->MainFrame();
    frame.resize(1000, 760);
    Pump(200);

    LoopWatch watch;
    const gint64 started = g_get_monotonic_time();
    ASSERT_TRUE(g_app->Open(path));
    Document& document = *frame.CurrentDocument();
    TextBodyView& text = frame.TextView();
    const int paintsBefore = text.m_paints;
    ASSERT_TRUE(PumpUntil([&] { return text.m_entry && text.m_paints > paintsBefore; }));
    const double firstPaint = (g_get_monotonic_time() - started) / 1000.0;
    ASSERT_TRUE(PumpUntil([&] {
        return !document.m_loader.IsRunning() && !frame.TreeView().HasQueuedInsertions();
    }));
    const double treeComplete = (g_get_monotonic_time() - started) / 1000.0;
    const double longestGap = watch.LongestGapMilliseconds();
    EXPECT_EQ(frame.TreeView().Model().Count(), kHeadings + 1);

    std::printf("first entry painted %.1f ms after the load began (goal 100)\n", firstPaint);
    std::printf("main loop blocked at most %.1f ms while loading (goal 50)\n", longestGap);
    std::printf("tree of %d items complete after %.0f ms (goal 2000)\n", kHeadings + 1, treeComplete);
    // Limits well above the goals: the machine may be busy with other work.
    EXPECT_LT(firstPaint, 400 * kSlower);
    EXPECT_LT(longestGap, 150 * kSlower);
    EXPECT_LT(treeComplete, 5000 * kSlower);
}

TEST(Speed, PaintingAFullWindowWhileScrolling)
{
    test::TempFolder folder;
    ASSERT_TRUE(g_app->Open(folder.Write("page.etx", test::SetextText(1, 3000, "Long"))));
    MainWindow& frame = *g_app->MainFrame();
    frame.resize(1200, 900);
    Pump(200);
    TitleTree& tree = frame.TreeView().Tree();
    ASSERT_TRUE(PumpUntil([&] { return !frame.CurrentDocument()->m_loader.IsRunning(); }));
    frame.TreeView().FlushInsertions();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    Pump(100);
    TextBodyView& text = frame.TextView();
    for (int vertical : {0, 1}) {
        text.m_settings.Vertical = vertical;
        text.ShowEntry(nullptr);
        Pump(50);
        std::vector<long long> times;
        for (int i = 0; i < 40; ++i) {
            text.ScrollByLines(+1);
            const int before = text.m_paints;
            if (PumpUntil([&] { return text.m_paints > before; }, 1000))
                times.push_back(text.m_lastPaintMicroseconds);
        }
        ASSERT_GE(times.size(), 30u);
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2] / 1000.0;
        const double worst = times.back() / 1000.0;
        std::printf("%s: full window (%dx%d) painted in %.2f ms median, %.2f ms worst (goal 8)\n",
                    vertical ? "vertical" : "horizontal", text.ClientSize().width, text.ClientSize().height, median,
                    worst);
        EXPECT_LT(median, 12 * kSlower);
        EXPECT_LT(worst, 50 * kSlower);
    }
}

// One entry of `mebibytes` MiB of Japanese prose, then a short one.
std::string LargeEntryText(std::size_t mebibytes = 8)
{
    const std::string line = Utf8ToCp932("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                                         "何でも薄暗いじめじめした所で泣いていた事だけは記憶している。") +
                             "\r\n";
    std::string text = "Long\r\n====\r\n";
    text.reserve((mebibytes << 20) + 1024);
    while (text.size() < (mebibytes << 20))
        text += line;
    return text + "\r\nAfter\r\n=====\r\nshort\r\n";
}

TEST(Speed, ALargeEntryNeverStallsTheWindow)
{
    test::TempFolder folder;
    test::OpenAndLoad(folder.Write("entry.etx", LargeEntryText()));
    MainWindow& frame = *test::Frame();
    frame.resize(1000, 760);
    Pump(100);
    TextBodyView& text = frame.TextView();
    TitleTree& tree = frame.TreeView().Tree();
    // Serial 0 is the document's group, 1 the long entry, 2 the short one.
    constexpr int kLong = 1, kShort = 2;
    auto shows = [&](int serial) { return text.m_entry && text.m_entry->m_serial == serial; };
    for (int vertical : {0, 1}) {
        text.m_settings.Vertical = vertical;
        tree.SelectNode(test::TreeItem(kShort));
        ASSERT_TRUE(PumpUntil([&] { return shows(kShort) && text.IsLaidOut(); }));
        Pump(50);

        LoopWatch watch;
        const gint64 started = g_get_monotonic_time();
        const int paints = text.m_paints;
        tree.SelectNode(test::TreeItem(kLong));
        ASSERT_TRUE(PumpUntil([&] { return shows(kLong) && text.m_paints > paints; }));
        const double firstPaint = (g_get_monotonic_time() - started) / 1000.0;
        // The keys work while the rest is laid out: the end of the page is
        // reached once it is there.
        EXPECT_FALSE(text.IsLaidOut());
        text.Area().grab_focus();
        test::SendKey(frame, GDK_KEY_Page_Down);
        const ScrollPoint down = text.GetScrollPosition();
        EXPECT_TRUE(vertical ? down.x < text.GetTotalSize().width - text.ClientSize().width : down.y > 0);
        test::SendKey(frame, GDK_KEY_End);
        ASSERT_TRUE(PumpUntil([&] { return text.IsLaidOut(); }, 60000));
        const double laidOut = (g_get_monotonic_time() - started) / 1000.0;
        Pump(20);
        const double shown = watch.LongestGapMilliseconds();
        EXPECT_EQ(text.GetScrollPosition().x, vertical ? 0 : text.GetScrollPosition().x);
        EXPECT_EQ(text.GetScrollPosition().y, vertical ? 0 : text.GetTotalSize().height - text.ClientSize().height);

        // At the end, and back a few lines there.
        watch.Reset();
        test::SendKey(frame, GDK_KEY_Home);
        test::SendKey(frame, GDK_KEY_End);
        for (int i = 0; i < 20; ++i) {
            text.ScrollByLines(-1);
            Pump(5);
        }
        const double atEnd = watch.LongestGapMilliseconds();
        const ScrollPoint end = text.GetScrollPosition();
        EXPECT_TRUE(vertical ? end.x > 0 : end.y > 0);

        // A bookmark three quarters into the text, returned to from the
        // short entry: the layout starts again and lands exactly there.
        const ScrollSize total = text.GetTotalSize();
        text.ScrollToPoint(vertical ? total.width / 4 : 0, vertical ? 0 : total.height * 3 / 4);
        Pump(20);
        const ScrollPoint deep = text.GetScrollPosition();
        test::SendKey(frame, GDK_KEY_m, GDK_CONTROL_MASK);
        watch.Reset();
        tree.SelectNode(test::TreeItem(kShort));
        ASSERT_TRUE(PumpUntil([&] { return shows(kShort); }));
        Pump(50);
        const double left = watch.LongestGapMilliseconds();
        watch.Reset();
        test::SendKey(frame, GDK_KEY_b, GDK_CONTROL_MASK);
        const ScrollPoint target = deep;
        ASSERT_TRUE(PumpUntil(
            [&] {
                const ScrollPoint p = text.GetScrollPosition();
                return shows(kLong) && p.x == target.x && p.y == target.y;
            },
            60000))
            << text.GetScrollPosition().x << "," << text.GetScrollPosition().y << " for " << target.x << ","
            << target.y;
        const double returned = watch.LongestGapMilliseconds();
        const double returnedBusy = watch.LongestBusyMilliseconds();
        ASSERT_TRUE(PumpUntil([&] { return text.IsLaidOut(); }, 60000));

        const char* direction = vertical ? "vertical" : "horizontal";
        std::printf("%s 8 MiB entry: first paint after %.1f ms, laid out after %.0f ms, main loop blocked at most "
                    "%.1f ms (goal 16)\n",
                    direction, firstPaint, laidOut, shown);
        std::printf("%s 8 MiB entry at its end: main loop blocked at most %.1f ms (goal 16)\n", direction, atEnd);
        std::printf("%s leaving it for a short entry: main loop blocked at most %.1f ms (goal 16)\n", direction,
                    left);
        std::printf("%s bookmark return 3/4 into it: main loop blocked at most %.1f ms (goal 16; at most %.1f ms "
                    "of processor time)\n",
                    direction, returned, returnedBusy);
        // Limits well above the goal: the machine may be busy with other work.
        EXPECT_LT(shown, 60 * kSlower);
        EXPECT_LT(atEnd, 60 * kSlower);
        // The return waits on the display server as well, as a resize does:
        // its wall-clock limit leaves room for a busy one, and the window's
        // own processor time per block has a limit of its own.
        EXPECT_LT(returned, 150 * kSlower);
        EXPECT_LT(returnedBusy, 40 * kSlower);
        EXPECT_LT(left, 60 * kSlower);
    }
    text.m_settings.Vertical = 0;
    text.ShowEntry(nullptr);
}

// One entry of 1 MiB of Japanese prose: the window resized while it is
// read half way down lays it out again in slices, never holding up the
// main loop for long, and keeps the first character in view.
TEST(Speed, ResizingALargeEntryNeverStallsTheWindow)
{
    test::TempFolder folder;
    std::string text = LargeEntryText();
    text.resize(std::size_t{1} << 20);
    text = text.substr(0, text.rfind("\r\n") + 2);
    test::OpenAndLoad(folder.Write("resize.etx", text));
    MainWindow& frame = *test::Frame();
    frame.resize(1000, 760);
    TextBodyView& view = frame.TextView();
    ASSERT_TRUE(PumpUntil([&] { return view.m_entry && view.IsLaidOut(); }, 60000));
    Pump(50);
    for (int vertical : {0, 1}) {
        view.m_stored.Vertical = vertical;
        view.ApplySettings();
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 60000));
        const ScrollSize total = view.GetTotalSize();
        view.ScrollToPoint(vertical ? total.width / 2 : 0, vertical ? 0 : total.height / 2);
        Pump(50);
        const long long first = view.FirstVisibleOffset();
        const int pane = view.ClientSize().width;
        LoopWatch watch;
        const gint64 started = g_get_monotonic_time();
        for (const auto& [w, h] : {std::pair{800, 600}, {1100, 800}, {700, 500}, {1000, 760}}) {
            frame.resize(w, h);
            Pump(30);  // the next size comes before the layout is done
        }
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 60000));
        Pump(50);
        const double blocked = watch.LongestGapMilliseconds();
        const double settled = (g_get_monotonic_time() - started) / 1000.0;
        std::printf("%s 1 MiB entry resized four times: main loop blocked at most %.1f ms (goal 16; at most %.1f ms "
                    "of processor time), laid out again %.0f ms after the first resize\n",
                    vertical ? "vertical" : "horizontal", blocked, watch.LongestBusyMilliseconds(), settled);
        // Back at the size it started with: the same line first.
        const char* direction = vertical ? "vertical" : "horizontal";
        EXPECT_EQ(view.FirstVisibleOffset(), first) << direction;
        // Limits well above the goal. A resize waits on the display server
        // too, which a busy machine slows down: the wall-clock limit leaves
        // more room than the one on the window's own processor time.
        EXPECT_LT(blocked, 150 * kSlower);
        EXPECT_LT(watch.LongestBusyMilliseconds(), 40 * kSlower);

        // Resized again once the layout has brought that line back into
        // view but before it is done: the line stays first all the same.
        // (Sizes below the stored widths, so that the measure changes.)
        frame.resize(700, 500);
        ASSERT_TRUE(PumpUntil([&] { return view.ClientSize().width < pane && !view.IsLaidOut(); }));
        Pump(30);
        frame.resize(1000, 760);
        ASSERT_TRUE(PumpUntil([&] { return view.ClientSize().width == pane; }));
        ASSERT_TRUE(PumpUntil([&] { return view.FirstVisibleOffset() == first || view.IsLaidOut(); }, 60000));
        const bool early = !view.IsLaidOut();
        frame.resize(700, 500);
        Pump(30);
        frame.resize(1000, 760);
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 60000));
        Pump(50);
        EXPECT_EQ(view.FirstVisibleOffset(), first) << direction << (early ? "" : " (laid out before the resize)");
    }
    view.m_stored.Vertical = 0;
    view.ApplySettings();
}

// The longest block of the main loop (and the main thread's processor time
// within it) over an action, from `act` until `done` holds and the loop has
// turned a little more.
struct Block {
    double gap = 0;
    double busy = 0;
};

Block Measure(const std::function<void()>& act, const std::function<bool()>& done)
{
    Pump(20);
    LoopWatch watch;
    act();
    EXPECT_TRUE(PumpUntil(done, 60000));
    Pump(20);
    return {watch.LongestGapMilliseconds(), watch.LongestBusyMilliseconds()};
}

// Runs `xclip -o` on the selection `name` (primary, clipboard) as another
// program pasting it would, and returns how many bytes it printed (-1 when
// it failed).
long long PasteElsewhere(const test::TempFolder& folder, const std::string& name, Block& block)
{
    const std::string out = folder.Path() + "/pasted";
    bool exited = false;
    int status = -1;
    block = Measure(
        [&] {
            Glib::Pid pid = 0;
            const std::vector<std::string> argv = {"/bin/sh", "-c",
                                                   "exec xclip -o -selection " + name + " >'" + out + "'"};
            Glib::spawn_async("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid);
            Glib::signal_child_watch().connect(
                [&](Glib::Pid child, int childStatus) {
                    status = childStatus;
                    exited = true;
                    Glib::spawn_close_pid(child);
                },
                pid);
        },
        [&] { return exited; });
    if (status != 0)
        return -1;
    return static_cast<long long>(Glib::file_get_contents(out).size());
}

// Every action whose cost could grow with the entry, on one entry of 8, 16
// and 64 MiB at its end: the longest the main loop is blocked by each.
TEST(Speed, ActionsOnAHugeEntryFollowTheView)
{
    for (std::size_t mebibytes : {8, 16, 64}) {
        test::TempFolder folder;
        test::OpenAndLoad(folder.Write("huge.etx", LargeEntryText(mebibytes)));
        MainWindow& frame = *test::Frame();
        frame.resize(1000, 760);
        TextBodyView& view = frame.TextView();
        ASSERT_TRUE(PumpUntil([&] { return view.m_entry && view.m_entry->m_serial == 1 && view.IsLaidOut(); },
                              60000));
        view.Area().grab_focus();
        test::SendKey(frame, GDK_KEY_End);
        auto atEnd = [&] {
            return view.GetScrollPosition().y > 0 &&
                   view.GetScrollPosition().y == view.GetTotalSize().height - view.ClientSize().height;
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
        EXPECT_GT(view.FirstVisibleOffset(), EntryEnd(*view.m_entry) / 2) << mebibytes << " MiB";

        const Block selectAll = Measure([&] { test::PutKey(frame, GDK_KEY_a, GDK_CONTROL_MASK); },
                                        [&] { return view.HasSelection(); });
        ASSERT_EQ(view.SelectionTo() - view.SelectionFrom(), EntryEnd(*view.m_entry) - EntryBegin(*view.m_entry));

        double worstPaint = 0;
        const Block paint = Measure(
            [&] {
                for (int i = 0; i < 10; ++i) {
                    const int before = view.m_paints;
                    view.ScrollByLines(-1);
                    PumpUntil([&] { return view.m_paints > before; }, 1000);
                    worstPaint = std::max(worstPaint, view.m_lastPaintMicroseconds / 1000.0);
                    EXPECT_GT(view.SelectionBoxesInLastPaint(), 0);
                }
            },
            [] { return true; });

        const Block copy = Measure([&] { test::PutKey(frame, GDK_KEY_c, GDK_CONTROL_MASK); },
                                   [&] { return !view.IsBuildingText(); });
        const std::string expected = view.SelectedText();
        ASSERT_GT(expected.size(), mebibytes << 20);
        Block paste;
        EXPECT_EQ(PasteElsewhere(folder, "clipboard", paste), static_cast<long long>(expected.size()));
        EXPECT_EQ(PasteElsewhere(folder, "primary", paste), static_cast<long long>(expected.size()));

        const Block zoom = Measure(
            [&] {
                frame.activate_action("zoom-in");
                Pump(30);
                frame.activate_action("zoom-out");
            },
            [&] { return view.IsLaidOut(); });
        EXPECT_GT(view.FirstVisibleOffset(), EntryEnd(*view.m_entry) / 2) << mebibytes << " MiB";

        const struct {
            const char* what;
            Block block;
            bool limited;
        } rows[] = {{"four resizes at the end", resize, true},
                    {"Ctrl+A", selectAll, true},
                    {"paints with all selected", paint, true},
                    {"Ctrl+C", copy, false},
                    {"a PRIMARY paste (xclip -o)", paste, false},
                    {"zoom in and out", zoom, true}};
        for (const auto& row : rows) {
            std::printf("%zu MiB entry, %s: main loop blocked at most %.1f ms (goal 16; at most %.1f ms of processor "
                        "time)\n",
                        mebibytes, row.what, row.block.gap, row.block.busy);
        }
        std::printf("%zu MiB entry: a paint with all selected took at most %.1f ms\n", mebibytes, worstPaint);
        // The window's own processor time per block, well above the goal:
        // the figures are 3-10 ms.
        for (const auto& row : rows) {
            if (row.limited) {
                EXPECT_LT(row.block.busy, 40 * kSlower) << mebibytes << " MiB entry, " << row.what;
            }
        }
        test::SendKey(frame, GDK_KEY_Escape);
    }
}

TEST(Speed, FindingIn64MiBNeverBlocksTheWindow)
{
    // 64 entries of 1 MiB of Japanese text; the only match is in the last.
    std::string text;
    const std::string line = Utf8ToCp932("\u6587\u66f8\u3092\u8aad\u3080\u3001\u5168\u89d2\u3068\uff21\uff22\uff23\u3002") + " line\r\n";
    for (int entry = 0; entry < 64; ++entry) {
        const std::string title = "Part " + std::to_string(entry);
        text += title + "\r\n" + std::string(title.size(), '=') + "\r\n";
        for (std::size_t bytes = 0; bytes < (1u << 20); bytes += line.size())
            text += line;
        text += "\r\n";
    }
    text += "Goal\r\n====\r\nthe needle\r\n";
    test::TempFolder folder;
    test::OpenAndLoad(folder.Write("big.etx", text));
    MainWindow& frame = *test::Frame();
    FindBar& bar = frame.Finder();
    frame.activate_action("find");
    ASSERT_TRUE(PumpUntil([&] { return bar.get_search_mode(); }));
    LoopWatch watch;
    const gint64 started = g_get_monotonic_time();
    bar.Entry().set_text("needle");
    ASSERT_TRUE(PumpUntil([&] { return bar.IsSearching(); }));
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsSearching(); }, 120000));
    const double took = (g_get_monotonic_time() - started) / 1000.0;
    Pump(50);
    const double gap = watch.LongestGapMilliseconds();
    EXPECT_EQ(frame.TextView().m_entry->m_title, "Goal");
    // The same scan in one go, for the ratio.
    const TextMatcher matcher("needle", false);
    const gint64 once = g_get_monotonic_time();
    std::size_t matches = 0;
    matcher.Scan(reinterpret_cast<const Byte*>(text.data()), text.size(), 0, text.size(), text.size(),
                 [&](const TextMatcher::Match&) { return ++matches, true; });
    const double whole = (g_get_monotonic_time() - once) / 1000.0;
    EXPECT_EQ(matches, 1u);
    std::printf("find over 64 MiB: found after %.0f ms (%.2f x one blocking scan of %.0f ms), longest search slice "
                "%.1f ms, main loop blocked at most %.1f ms (goal 16)\n",
                took, took / whole, whole, bar.LongestSlice() / 1000.0, gap);
    // Limits above the goal: the machine may be busy with other work.
    EXPECT_LT(bar.LongestSlice() / 1000.0, 40 * kSlower);
    EXPECT_LT(gap, 60 * kSlower);
    bar.set_search_mode(false);
}

}  // namespace
}  // namespace orvex

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::standardInput);
}
