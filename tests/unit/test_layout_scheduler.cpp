// The text pane's layout scheduler: slices from the main loop until the
// entry is laid out, never two sources at once, a slice that stops or starts
// them anew; discarded lines freed a batch at a time; nothing left to run
// once it is gone.
#include "ui/LayoutScheduler.h"

#include "layout/DisplaySettings.h"

#include "BodyEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvex {
namespace {

// Runs the default main context until nothing is pending, at most `turns` times.
int Pump(int turns = 100000)
{
    int ran = 0;
    while (ran < turns && g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
        ++ran;
    }
    return ran;
}

class LayoutSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_layout.AttachSettings(&m_settings);
        ASSERT_TRUE(m_layout.BeginEntry(m_entry.entry));
    }
    // Starts laying out the entry as the pane does: what fills `wanted`
    // pixels at once, the rest in slices of `slice`.
    void Start(int wanted)
    {
        m_scheduler.Begin(CreateImageDevice(1, 1));
        ASSERT_TRUE(m_scheduler.LayOutFor(0, wanted));
        m_scheduler.RunSlices();
    }

    DisplaySettings m_settings{*CreateMeasuringDevice()};
    test::BodyEntry m_entry{test::BodyEntry::NumberedLines(20000)};
    BodyLayout m_layout;
    int m_slices = 0;
    std::function<bool()> m_slice = [this] {
        ++m_slices;
        const bool grown = m_scheduler.LayOutFor(LayoutScheduler::kSliceMicroseconds, 0);
        if (!grown || m_layout.IsComplete()) {
            m_scheduler.Stop();
            return false;
        }
        return true;
    };
    LayoutScheduler m_scheduler{m_layout, [this] { return m_slice(); }};
};

TEST_F(LayoutSchedulerTest, SlicesRunFromTheMainLoopUntilTheEntryIsLaidOut)
{
    Start(600);
    EXPECT_FALSE(m_layout.IsComplete()) << "only the first screen at once";
    EXPECT_TRUE(m_scheduler.SlicesRun());
    const std::size_t first = m_layout.Lines().size();
    // Started again while running: still one source, so one slice a turn.
    m_scheduler.RunSlices();
    ASSERT_TRUE(g_main_context_iteration(nullptr, FALSE));
    EXPECT_EQ(m_slices, 1);
    EXPECT_GT(m_layout.Lines().size(), first);
    Pump();
    EXPECT_TRUE(m_layout.IsComplete());
    EXPECT_EQ(m_layout.Lines().size(), 20001u);  // the title line first
    EXPECT_FALSE(m_scheduler.SlicesRun());
    EXPECT_FALSE(m_scheduler.IsLayingOut()) << "the device goes with the last slice";
    const int slices = m_slices;
    Pump();
    EXPECT_EQ(m_slices, slices);
}

// A slice may stop the slices, or stop them and start them again (a new
// layout from inside a slice): either way one source runs on, or none.
TEST_F(LayoutSchedulerTest, ASliceThatStopsOrRestartsTheSlicesLeavesOneSourceAtMost)
{
    struct Case {
        bool restart;
        int slices;  // slices run in all
    } cases[] = {{false, 1}, {true, 3}};
    for (const Case& c : cases) {
        m_slices = 0;
        int restarts = c.restart ? 2 : 0;
        m_slice = [&] {
            ++m_slices;
            m_scheduler.Stop();
            if (restarts-- > 0) {
                m_scheduler.Begin(CreateImageDevice(1, 1));
                m_scheduler.RunSlices();
            }
            return true;  // ignored: the source it ran from is gone
        };
        Start(600);
        Pump(50);
        EXPECT_EQ(m_slices, c.slices) << c.restart;
        EXPECT_FALSE(m_scheduler.SlicesRun()) << c.restart;
    }
}

TEST_F(LayoutSchedulerTest, DiscardedLinesAreFreedABatchAtATimeFromTheMainLoop)
{
    m_scheduler.Begin(CreateImageDevice(1, 1));
    ASSERT_TRUE(m_scheduler.LayOutFor(-1, 0));
    ASSERT_TRUE(m_layout.IsComplete());
    m_scheduler.Stop();
    m_scheduler.Discard();
    EXPECT_TRUE(m_layout.Lines().empty());
    EXPECT_EQ(m_scheduler.DiscardedLines(), 20001u);
    // No time at all: one batch still goes, so freeing always gets on.
    EXPECT_TRUE(m_scheduler.FreeDiscarded(0));
    EXPECT_EQ(m_scheduler.DiscardedLines(), 19001u);
    Pump();
    EXPECT_EQ(m_scheduler.DiscardedLines(), 0u);
    EXPECT_FALSE(m_scheduler.FreeDiscarded(0));
}

TEST(LayoutScheduler, NothingRunsOnceTheSchedulerIsGone)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    test::BodyEntry entry(test::BodyEntry::NumberedLines(20000));
    BodyLayout layout;
    layout.AttachSettings(&settings);
    ASSERT_TRUE(layout.BeginEntry(entry.entry));
    bool ran = false;
    {
        LayoutScheduler scheduler(layout, [&] {
            ran = true;
            return true;
        });
        scheduler.Begin(CreateImageDevice(1, 1));
        ASSERT_TRUE(scheduler.LayOutFor(-1, 0));
        scheduler.RunSlices();
        scheduler.Discard();
    }
    Pump(50);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(layout.Lines().empty());
}

}  // namespace
}  // namespace orvex
