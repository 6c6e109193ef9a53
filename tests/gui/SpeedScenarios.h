// The window with large documents, as the speed test and the window
// benchmark drive it: a large document loaded, a full window painted while
// scrolling, an 8 MiB entry shown, scrolled to its end and returned into by
// a bookmark, a 1 MiB entry resized, a find over 64 MiB. Each scenario checks
// that the window did the right thing and returns its figures: wall-clock
// ones (which a busy machine stretches, so only the benchmark reports them)
// and the main thread's own processor time in the longest block of the main
// loop (which the test limits).
#pragma once

#include "GuiTestSupport.h"

#include "document/Document.h"
#include "document/TextSearch.h"
#include "platform/CodePage.h"
#include "ui/FindBar.h"
#include "ui/MainWindow.h"
#include "ui/TextBodyView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <time.h>
#include <vector>

namespace orvex::test {

// Sanitizer builds run the program's own code several times slower; the
// limits (already well above the goals) grow with it there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kSlower = 4;
#else
constexpr double kSlower = 1;
#endif

// The main thread's processor time in microseconds.
inline gint64 ThreadCpuMicroseconds()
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
    LoopWatch(const LoopWatch&) = delete;
    LoopWatch& operator=(const LoopWatch&) = delete;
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

// The longest block of the main loop: wall-clock and the main thread's own
// processor time within one, in milliseconds.
struct Block {
    double wall = 0;
    double busy = 0;
};

inline Block LongestBlock(const LoopWatch& watch)
{
    return {watch.LongestGapMilliseconds(), watch.LongestBusyMilliseconds()};
}

// Resizes the window and waits until it has that size.
inline bool ResizeAndWait(Gtk::Window& window, int width, int height)
{
    window.resize(width, height);
    return PumpUntil([&] { return window.get_allocated_width() == width && window.get_allocated_height() == height; });
}

inline constexpr int kHeadings = 50000;

struct LoadFigures {
    double firstPaint = 0;    // ms from the open to the first entry painted
    double treeComplete = 0;  // ms from the open to the complete tree
    Block loading;
};

// A document of kHeadings titles opened in a window that shows a small one.
inline void LoadLargeDocument(LoadFigures& figures)
{
    TempFolder folder;
    const std::string path = folder.Write("large.etx", SetextText(kHeadings, 2, "Heading"));
    // A window and a tree already on screen, as when a user opens a file.
    ASSERT_TRUE(g_app->Open(folder.Write("small.etx", SetextText(1, 1))));
    MainWindow& frame = *g_app->CurrentWindow();
    ASSERT_TRUE(ResizeAndWait(frame, 1000, 760));
    ASSERT_TRUE(PumpUntil([&] { return Loaded(*g_app.get()) && frame.TextView().ShownEntry(); }));

    LoopWatch watch;
    const gint64 started = g_get_monotonic_time();
    ASSERT_TRUE(g_app->Open(path));
    orvex::Document& document = *frame.CurrentDocument();
    TextBodyView& text = frame.TextView();
    const int paintsBefore = text.Paints();
    ASSERT_TRUE(PumpUntil([&] { return text.ShownEntry() && text.Paints() > paintsBefore; }));
    figures.firstPaint = (g_get_monotonic_time() - started) / 1000.0;
    ASSERT_TRUE(PumpUntil([&] { return !document.m_loader.IsRunning() && !frame.TreeView().HasQueuedInsertions(); }));
    figures.treeComplete = (g_get_monotonic_time() - started) / 1000.0;
    figures.loading = LongestBlock(watch);
    EXPECT_EQ(frame.TreeView().Model().Count(), kHeadings + 1);
}

struct PaintFigures {
    int width = 0;
    int height = 0;
    double median = 0;  // ms per full window of text
    double worst = 0;
};

// A full window of text painted 40 times, a line further each time;
// figures[0] horizontal, figures[1] vertical.
inline void PaintWhileScrolling(PaintFigures (&figures)[2])
{
    TempFolder folder;
    ASSERT_TRUE(g_app->Open(folder.Write("page.etx", SetextText(1, 3000, "Long"))));
    MainWindow& frame = *g_app->CurrentWindow();
    ASSERT_TRUE(ResizeAndWait(frame, 1200, 900));
    TitleTree& tree = frame.TreeView().Tree();
    ASSERT_TRUE(PumpUntil([&] { return !frame.CurrentDocument()->m_loader.IsRunning(); }));
    frame.TreeView().FlushInsertions();
    tree.SelectNode(tree.Model().FirstTopLevel()->children.front().get());
    TextBodyView& text = frame.TextView();
    ASSERT_TRUE(PumpUntil([&] { return text.ShownEntry() && text.IsLaidOut(); }));
    for (int vertical : {0, 1}) {
        text.ShownSettings().Vertical = vertical;
        text.ShowEntry(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return text.IsLaidOut(); }));
        std::vector<long long> times;
        for (int i = 0; i < 40; ++i) {
            text.ScrollByLines(+1);
            const int before = text.Paints();
            if (PumpUntil([&] { return text.Paints() > before; }, 1000))
                times.push_back(text.LastPaintMicroseconds());
        }
        ASSERT_GE(times.size(), 30u);
        std::sort(times.begin(), times.end());
        figures[vertical] = {text.ViewSize().width, text.ViewSize().height, times[times.size() / 2] / 1000.0,
                             times.back() / 1000.0};
    }
    text.ShownSettings().Vertical = 0;
    text.ShowEntry(nullptr);
}

// One entry of `mebibytes` MiB of Japanese prose, then a short one.
inline std::string LargeEntryText(std::size_t mebibytes = 8)
{
    const std::string line = Utf8ToCp932(
                                 "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                                 "何でも薄暗いじめじめした所で泣いていた事だけは記憶している。") +
        "\r\n";
    std::string text = "Long\r\n====\r\n";
    text.reserve((mebibytes << 20) + 1024);
    while (text.size() < (mebibytes << 20))
        text += line;
    return text + "\r\nAfter\r\n=====\r\nshort\r\n";
}

struct LargeEntryFigures {
    double firstPaint = 0;  // ms from the selection to the first paint
    double laidOut = 0;     // ms from the selection to the whole entry laid out
    Block shown;            // while it is shown and laid out
    Block atEnd;            // at its end, and back a few lines there
    Block left;             // leaving it for a short entry
    Block returned;         // a bookmark return three quarters into it
};

// The 8 MiB entry shown, paged through while it is laid out, scrolled to its
// end, left and returned into by a bookmark; figures[0] horizontal,
// figures[1] vertical.
inline void ShowLargeEntry(LargeEntryFigures (&figures)[2])
{
    TempFolder folder;
    OpenAndLoad(folder.Write("entry.etx", LargeEntryText()));
    MainWindow& frame = *CurrentWindow();
    ASSERT_TRUE(ResizeAndWait(frame, 1000, 760));
    TextBodyView& text = frame.TextView();
    TitleTree& tree = frame.TreeView().Tree();
    // Serial 0 is the document's group, 1 the long entry, 2 the short one.
    constexpr int kLong = 1, kShort = 2;
    auto shows = [&](int serial) { return text.ShownEntry() && text.ShownEntry()->m_serial == serial; };
    for (int vertical : {0, 1}) {
        LargeEntryFigures& f = figures[vertical];
        text.ShownSettings().Vertical = vertical;
        const int shortPaints = text.Paints();
        tree.SelectNode(TreeItem(kShort));
        ASSERT_TRUE(PumpUntil([&] { return shows(kShort) && text.IsLaidOut() && text.Paints() > shortPaints; }));

        LoopWatch watch;
        const gint64 started = g_get_monotonic_time();
        const int paints = text.Paints();
        tree.SelectNode(TreeItem(kLong));
        ASSERT_TRUE(PumpUntil([&] { return shows(kLong) && text.Paints() > paints; }));
        f.firstPaint = (g_get_monotonic_time() - started) / 1000.0;
        // The keys work while the rest is laid out: the end of the page is
        // reached once it is there.
        EXPECT_FALSE(text.IsLaidOut());
        text.Area().grab_focus();
        SendKey(frame, GDK_KEY_Page_Down);
        const ScrollPoint down = text.ScrollPosition();
        EXPECT_TRUE(vertical ? down.x < text.ContentSize().width - text.ViewSize().width : down.y > 0);
        SendKey(frame, GDK_KEY_End);
        ASSERT_TRUE(PumpUntil([&] { return text.IsLaidOut(); }, 60000));
        f.laidOut = (g_get_monotonic_time() - started) / 1000.0;
        // At the end: the top for vertical text (which ends on the left).
        const int endY = vertical ? 0 : text.ContentSize().height - text.ViewSize().height;
        ASSERT_TRUE(PumpUntil([&] {
            const ScrollPoint p = text.ScrollPosition();
            return p.y == endY && (!vertical || p.x == 0);
        }));
        f.shown = LongestBlock(watch);

        // At the end, and back a few lines there.
        watch.Reset();
        SendKey(frame, GDK_KEY_Home);
        SendKey(frame, GDK_KEY_End);
        for (int i = 0; i < 20; ++i) {
            text.ScrollByLines(-1);
            Pump(5);  // a reader's pace: a paint between the steps
        }
        f.atEnd = LongestBlock(watch);
        const ScrollPoint end = text.ScrollPosition();
        EXPECT_TRUE(vertical ? end.x > 0 : end.y > 0);

        // A bookmark three quarters into the text, returned to from the
        // short entry: the layout starts again and lands exactly there.
        const ScrollSize total = text.ContentSize();
        const ScrollPoint deep = {vertical ? total.width / 4 : 0, vertical ? 0 : total.height * 3 / 4};
        text.ScrollToPoint(deep.x, deep.y);
        ASSERT_TRUE(PumpUntil([&] {
            const ScrollPoint p = text.ScrollPosition();
            return p.x == deep.x && p.y == deep.y;
        }));
        SendKey(frame, GDK_KEY_m, GDK_CONTROL_MASK);
        watch.Reset();
        const int leavingPaints = text.Paints();
        tree.SelectNode(TreeItem(kShort));
        ASSERT_TRUE(PumpUntil([&] { return shows(kShort) && text.Paints() > leavingPaints; }));
        f.left = LongestBlock(watch);
        watch.Reset();
        SendKey(frame, GDK_KEY_b, GDK_CONTROL_MASK);
        ASSERT_TRUE(PumpUntil(
            [&] {
                const ScrollPoint p = text.ScrollPosition();
                return shows(kLong) && p.x == deep.x && p.y == deep.y;
            },
            60000))
            << text.ScrollPosition().x << "," << text.ScrollPosition().y << " for " << deep.x << "," << deep.y;
        f.returned = LongestBlock(watch);
        ASSERT_TRUE(PumpUntil([&] { return text.IsLaidOut(); }, 60000));
    }
    text.ShownSettings().Vertical = 0;
    text.ShowEntry(nullptr);
}

struct ResizeFigures {
    Block resizing;      // four resizes in a row, until laid out again
    double settled = 0;  // ms from the first resize to laid out again
};

// One entry of 1 MiB of Japanese prose: the window resized while it is
// read half way down lays it out again in slices and keeps the first
// character in view; figures[0] horizontal, figures[1] vertical.
inline void ResizeLargeEntry(ResizeFigures (&figures)[2])
{
    TempFolder folder;
    std::string text = LargeEntryText();
    text.resize(std::size_t{1} << 20);
    text = text.substr(0, text.rfind("\r\n") + 2);
    OpenAndLoad(folder.Write("resize.etx", text));
    MainWindow& frame = *CurrentWindow();
    ASSERT_TRUE(ResizeAndWait(frame, 1000, 760));
    TextBodyView& view = frame.TextView();
    ASSERT_TRUE(PumpUntil([&] { return view.ShownEntry() && view.IsLaidOut(); }, 60000));
    for (int vertical : {0, 1}) {
        const char* direction = vertical ? "vertical" : "horizontal";
        view.StoredSettings().Vertical = vertical;
        view.ApplySettings();
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut(); }, 60000));
        const ScrollSize total = view.ContentSize();
        const ScrollPoint middle = {vertical ? total.width / 2 : 0, vertical ? 0 : total.height / 2};
        view.ScrollToPoint(middle.x, middle.y);
        ASSERT_TRUE(PumpUntil([&] {
            const ScrollPoint p = view.ScrollPosition();
            return p.x == middle.x && p.y == middle.y;
        }));
        const long long first = view.FirstVisibleOffset();
        const int pane = view.ViewSize().width;
        LoopWatch watch;
        const gint64 started = g_get_monotonic_time();
        for (const auto& [w, h] : {std::pair{800, 600}, {1100, 800}, {700, 500}, {1000, 760}}) {
            frame.resize(w, h);
            Pump(30);  // the next size comes before the layout is done
        }
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut() && view.ViewSize().width == pane; }, 60000));
        Pump(50);  // the last paint is in the figures
        figures[vertical] = {LongestBlock(watch), (g_get_monotonic_time() - started) / 1000.0};
        // Back at the size it started with: the same line first.
        EXPECT_EQ(view.FirstVisibleOffset(), first) << direction;

        // Resized again once the layout has brought that line back into
        // view but before it is done: the line stays first all the same.
        // (Sizes below the stored widths, so that the measure changes.)
        frame.resize(700, 500);
        ASSERT_TRUE(PumpUntil([&] { return view.ViewSize().width < pane && !view.IsLaidOut(); }));
        Pump(30);  // a slice or two of the layout at the small size
        frame.resize(1000, 760);
        ASSERT_TRUE(PumpUntil([&] { return view.ViewSize().width == pane; }));
        ASSERT_TRUE(PumpUntil([&] { return view.FirstVisibleOffset() == first || view.IsLaidOut(); }, 60000));
        const bool early = !view.IsLaidOut();
        frame.resize(700, 500);
        Pump(30);  // as above
        frame.resize(1000, 760);
        ASSERT_TRUE(PumpUntil([&] { return view.IsLaidOut() && view.ViewSize().width == pane; }, 60000));
        EXPECT_EQ(view.FirstVisibleOffset(), first) << direction << (early ? "" : " (laid out before the resize)");
    }
    view.StoredSettings().Vertical = 0;
    view.ApplySettings();
}

struct FindFigures {
    double took = 0;          // ms from typing to the match shown
    double oneScan = 0;       // ms of the same scan in one blocking go
    double longestSlice = 0;  // ms of the find bar's longest slice
    Block searching;
};

// 64 entries of 1 MiB of Japanese text; the only match is in the last.
inline void FindIn64MiB(FindFigures& figures)
{
    std::string text;
    const std::string line =
        Utf8ToCp932("\u6587\u66f8\u3092\u8aad\u3080\u3001\u5168\u89d2\u3068\uff21\uff22\uff23\u3002") + " line\r\n";
    for (int entry = 0; entry < 64; ++entry) {
        const std::string title = "Part " + std::to_string(entry);
        text += title + "\r\n" + std::string(title.size(), '=') + "\r\n";
        for (std::size_t bytes = 0; bytes < (1u << 20); bytes += line.size())
            text += line;
        text += "\r\n";
    }
    text += "Goal\r\n====\r\nthe needle\r\n";
    TempFolder folder;
    OpenAndLoad(folder.Write("big.etx", text));
    MainWindow& frame = *CurrentWindow();
    FindBar& bar = frame.Finder();
    frame.activate_action("find");
    ASSERT_TRUE(PumpUntil([&] { return bar.get_search_mode(); }));
    LoopWatch watch;
    const gint64 started = g_get_monotonic_time();
    bar.Entry().set_text("needle");
    ASSERT_TRUE(PumpUntil([&] { return bar.IsSearching(); }));
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsSearching(); }, 120000));
    figures.took = (g_get_monotonic_time() - started) / 1000.0;
    ASSERT_TRUE(
        PumpUntil([&] { return frame.TextView().ShownEntry() && frame.TextView().ShownEntry()->m_title == "Goal"; }));
    figures.searching = LongestBlock(watch);
    figures.longestSlice = bar.LongestSlice() / 1000.0;
    // The same scan in one go, for the ratio.
    const TextMatcher matcher("needle", false);
    const gint64 once = g_get_monotonic_time();
    std::size_t matches = 0;
    matcher.Scan(reinterpret_cast<const Byte*>(text.data()), text.size(), 0, text.size(), text.size(),
                 [&](const TextMatcher::Match&) { return ++matches, true; });
    figures.oneScan = (g_get_monotonic_time() - once) / 1000.0;
    EXPECT_EQ(matches, 1u);
    bar.set_search_mode(false);
}

}  // namespace orvex::test
