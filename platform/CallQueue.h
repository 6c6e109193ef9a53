// How other threads reach the window thread: calls queued in one FIFO and
// served by the window thread, from its main loop and from its waits (a
// loader's Stop), so the window thread is never blocked long and a waiting
// window thread never deadlocks a thread that calls it.
//
// The GTK side binds the window thread at start-up and sets the wake-up hook
// to schedule Serve on the GLib main loop. Without a bound window thread
// (headless modes, tests) Call runs the function at once on the caller.
#pragma once

#include <functional>

namespace orvex {

class CallQueue {
public:
    using Function = std::function<void()>;

    // The calling thread becomes the window thread.
    static void BindWindowThread();
    // Forgets the window thread (tests; the end of the program, once every
    // worker that calls it has stopped).
    static void UnbindWindowThread();
    static bool IsWindowThread();

    // Called from any thread, outside the queue's lock, when a call is
    // queued into an empty queue: the window thread should Serve soon.
    static void SetWakeUpHook(Function hook);

    // Queues `function` for the window thread and returns at once; calls run
    // in the order they were queued (Post and Call alike).
    static void Post(Function function);
    // Runs `function` on the window thread and returns when it has run. On
    // the window thread itself, or with none bound, runs it at once.
    static void Call(Function function);

    // Window thread: runs queued calls in order, at least one if any waits,
    // until the queue is empty or `maxMilliseconds` have passed (no limit
    // when negative). Returns true when calls are still waiting.
    static bool Serve(int maxMilliseconds);
    // Window thread: waits at most `maxMilliseconds` for a call to arrive,
    // then serves what waits. Returns true when it served anything.
    static bool WaitAndServe(int maxMilliseconds);
};

}  // namespace orvex
