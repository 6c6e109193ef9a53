/*
 * Checks that work handed to the queue from other threads runs on the bound window thread, in
 * order and within a time budget. Post leaves a call for later, Call waits until its call has run,
 * and the bound thread runs them through Serve or WaitAndServe. The binding and the hook outlive a
 * single call, so BoundWindowThread sets them up for a test and takes them down afterwards.
 */
#include "platform/CallQueue.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace orvex {
namespace {

using namespace std::chrono_literals;

struct BoundWindowThread {
    std::atomic<int> wakeUps{0};
    BoundWindowThread()
    {
        CallQueue::BindWindowThread();
        CallQueue::SetWakeUpHook([this] { ++wakeUps; });
    }
    ~BoundWindowThread()
    {
        // Leftover calls run first, so none reaches the next test. The hook goes before this
        // object does, because its lambda holds `this`.
        CallQueue::Serve(-1);
        CallQueue::SetWakeUpHook(nullptr);
        CallQueue::UnbindWindowThread();
    }
};

TEST(CallQueue, PostsAndCallsRunInOrderOnTheWindowThread)
{
    BoundWindowThread window;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    auto note = [&](int i) {
        std::lock_guard lock(mutex);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
    };
    std::atomic<bool> callReturned{false};
    std::thread other([&] {
        for (int i = 0; i < 5; ++i)
            CallQueue::Post([&, i] { note(i); });
        CallQueue::Call([&] { note(5); });
        callReturned = true;
        CallQueue::Post([&] { note(6); });
    });
    // This thread has to keep serving while the other one waits in Call, or neither would get any
    // further.
    while (!callReturned)
        CallQueue::WaitAndServe(5);
    other.join();
    // Runs the last post if the loop ended before it arrived; false means nothing is left. It must
    // come before the locals the calls refer to go away.
    EXPECT_FALSE(CallQueue::Serve(-1));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_GE(window.wakeUps.load(), 1);

    // On the window thread itself a Call runs at once.
    bool ran = false;
    CallQueue::Call([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(CallQueue, ServeKeepsToItsTimeBudget)
{
    BoundWindowThread window;
    int ran = 0;
    for (int i = 0; i < 3; ++i)
        CallQueue::Post([&] {
            ++ran;
            std::this_thread::sleep_for(20ms);
        });
    EXPECT_EQ(window.wakeUps.load(), 1);  // only the first call woke the window thread
    // The first call sleeps 20 ms and overruns the budget of 10, yet is not cut short; the budget
    // only stops the next one from starting. True says that calls are left, and -1 below sets no
    // limit.
    EXPECT_TRUE(CallQueue::Serve(10));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(CallQueue::Serve(-1));
    EXPECT_EQ(ran, 3);
    EXPECT_FALSE(CallQueue::WaitAndServe(1));
}

TEST(CallQueue, WithoutAWindowThreadCallRunsOnTheCaller)
{
    CallQueue::UnbindWindowThread();
    EXPECT_FALSE(CallQueue::IsWindowThread());
    std::thread::id ranOn;
    std::thread other([&] { CallQueue::Call([&] { ranOn = std::this_thread::get_id(); }); });
    // Taken before the join, since a joined thread object no longer has its id.
    auto otherId = other.get_id();
    other.join();
    EXPECT_EQ(ranOn, otherId);
}

}  // namespace
}  // namespace orvex
