// The base of the program's background jobs: one thread at a time, started
// on demand, a step below the priority of the thread that starts it, asked
// to stop through its stop token, with the result of Run as its exit code.
// A worker hands its results to the main loop and never waits on it; the
// main loop waits on a worker only within a limit.
#pragma once

#include "platform/WakeEvent.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace orvex {

class WorkerThread {
public:
    // The longest the window waits for a worker to obey a stop.
    static constexpr std::chrono::milliseconds kStopLimit{1000};

    WorkerThread() = default;
    // Waits for a thread that still runs; a derived class must end it first
    // (Stop, then WaitForEnd), since Run uses the derived part.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // The thread's body; its result is the exit code.
    virtual unsigned Run() = 0;

    // Starts Run on a new thread, which first lowers its own priority one
    // step below its creator's. False while the previous thread still runs
    // (nothing is made) or when the thread cannot be made.
    bool Start();
    // The thread last started has not ended yet.
    bool IsRunning() const;
    // Asks the thread to stop (waking a worker that waits on an idle pipe)
    // and waits at most `limit` for its end: true when it has ended, or no
    // thread runs. A thread that outlasts the limit goes on towards its end;
    // the next Stop or WaitForEnd waits for it again.
    bool Stop(std::chrono::milliseconds limit = kStopLimit);
    // Waits at most `milliseconds` (forever when negative) for the end of the
    // thread; true when it has ended.
    bool WaitForEnd(int milliseconds = -1) const;
    // Exit code of the thread last started; none while it runs or before
    // the first start.
    std::optional<unsigned> ExitCode() const;

    // Signalled from a stop request until the next Start; pipe reads of the
    // worker poll it so that they never outlast a stop request.
    const WakeEvent& StopEvent() const { return m_stopEvent; }

    // Stop request: set when the thread is asked to stop, cleared by the
    // worker when it obeys and by the next Start.
    std::atomic<int> m_stop{0};

private:
    // What the running thread and its owner share.
    struct Outcome {
        mutable std::mutex mutex;
        mutable std::condition_variable ended;
        bool done = false;
        unsigned code = 0;
    };
    // Sets the flag and wakes the pipe reads; runs on the thread that asks.
    struct StopSignal {
        WorkerThread* worker;
        void operator()() const noexcept;
    };

    std::shared_ptr<Outcome> m_outcome;  // of the thread last started
    WakeEvent m_stopEvent;
    std::jthread m_thread;
    std::optional<std::stop_callback<StopSignal>> m_onStop;
};

}  // namespace orvex
