/*
 * Carries function calls from other threads to the window thread and runs them there in the order
 * they were queued. Post leaves a call and returns, while Call waits on a flag that Serve sets
 * once the function has run. One process-wide Queue holds the calls, the bound thread and the
 * wake-up hook, all under a single mutex that is never held while a queued function or the hook
 * runs. The window thread binds itself first and then has to keep serving, or a waiting Call does
 * not return.
 */
#include "platform/CallQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace orvex {

namespace {

struct QueuedCall {
    CallQueue::Function function;
    // Set for a synchronous Call: the caller waits until it turns true.
    std::shared_ptr<bool> done;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;   // a call was queued
    std::condition_variable finished;  // a synchronous call has run
    std::deque<QueuedCall> calls;
    std::thread::id windowThread;
    bool bound = false;
    CallQueue::Function wakeUp;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

// Queues a call; returns true when the window thread must be woken.
void Enqueue(QueuedCall call)
{
    Queue& q = TheQueue();
    CallQueue::Function wakeUp;
    {
        // The hook is copied under the lock but called after it is released, so it may use the
        // queue itself. It is called only when the queue was empty; later calls rely on that first
        // wake-up.
        std::lock_guard lock(q.mutex);
        const bool wasEmpty = q.calls.empty();
        q.calls.push_back(std::move(call));
        q.arrived.notify_all();
        if (wasEmpty)
            wakeUp = q.wakeUp;
    }
    if (wakeUp)
        wakeUp();
}

}  // namespace

void CallQueue::BindWindowThread()
{
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.windowThread = std::this_thread::get_id();
    q.bound = true;
}

void CallQueue::UnbindWindowThread()
{
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    // Calls already queued stay there; from now on Call runs its function on the calling thread.
    q.bound = false;
    q.windowThread = {};
}

bool CallQueue::IsWindowThread()
{
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.bound && q.windowThread == std::this_thread::get_id();
}

void CallQueue::SetWakeUpHook(Function hook)
{
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.wakeUp = std::move(hook);
}

void CallQueue::Post(Function function)
{
    Enqueue({std::move(function), nullptr});
}

void CallQueue::Call(Function function)
{
    Queue& q = TheQueue();
    bool inline_;
    {
        std::lock_guard lock(q.mutex);
        // Waiting on the window thread would block the very thread that has to serve the call.
        // Such a call therefore runs at once, ahead of those already queued.
        inline_ = !q.bound || q.windowThread == std::this_thread::get_id();
    }
    if (inline_) {
        function();
        return;
    }
    auto done = std::make_shared<bool>(false);
    Enqueue({std::move(function), done});
    std::unique_lock lock(q.mutex);
    q.finished.wait(lock, [&] { return *done; });
}

bool CallQueue::Serve(int maxMilliseconds)
{
    Queue& q = TheQueue();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        QueuedCall call;
        {
            std::lock_guard lock(q.mutex);
            if (q.calls.empty())
                return false;
            call = std::move(q.calls.front());
            q.calls.pop_front();
        }
        // Runs unlocked, so the function may post further calls; this same loop picks them up
        // while time remains.
        call.function();
        if (call.done) {
            std::lock_guard lock(q.mutex);
            *call.done = true;
            q.finished.notify_all();
        }
        // The time is checked only after a call, so at least one runs even with a limit of 0, and
        // a negative limit drains the queue. With a limit of 10 and calls of 6 ms each, two run.
        // True means calls are left: the caller must serve again, since no new wake-up comes while
        // the queue is not empty.
        if (maxMilliseconds >= 0 &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(maxMilliseconds)) {
            std::lock_guard lock(q.mutex);
            return !q.calls.empty();
        }
    }
}

bool CallQueue::WaitAndServe(int maxMilliseconds)
{
    Queue& q = TheQueue();
    {
        std::unique_lock lock(q.mutex);
        if (!q.arrived.wait_for(lock, std::chrono::milliseconds(maxMilliseconds),
                                [&] { return !q.calls.empty(); }))
            return false;
    }
    // The lock's scope has ended, as Serve takes the same non-recursive mutex.
    Serve(-1);
    return true;
}

}  // namespace orvex
