// The base of the program's background jobs: one thread at a time, started
// on demand, asked to stop through an atomic flag, with the result of Run as
// its exit code.
#pragma once

#include "platform/Thread.h"
#include "platform/WakeEvent.h"

#include <atomic>

namespace orvex {

class WorkerThread {
public:
    WorkerThread() = default;
    // Waits for a thread that still runs; a derived class must Stop it first,
    // since Run uses the derived part.
    virtual ~WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // The thread's body; its result is the exit code.
    virtual unsigned Run() = 0;

    // Starts Run on a new thread, held suspended until m_thread.Resume when
    // `suspended`. False while the previous thread still runs (nothing is
    // made) or when the thread cannot be made.
    bool Start(bool suspended = false);
    // The thread last started has not ended yet.
    bool IsRunning() const { return m_thread.IsActive(); }
    // Asks the thread to end and waits until it has; a worker never waits
    // on the caller, so the wait is short. Wakes a worker that waits on an
    // idle pipe. Returns at once when no thread runs. Always true.
    bool Stop();
    // Waits at most `milliseconds` (forever when negative) for the end of the
    // thread; true when it has ended. For threads other than the window's.
    bool WaitForEnd(int milliseconds = -1) const { return m_thread.WaitForEnd(milliseconds); }
    // Exit code of the thread last started; false while it runs or before
    // the first start.
    bool GetExitCode(unsigned& code) const { return m_thread.GetExitCode(code); }

    // Signalled by Stop until the thread has ended; pipe reads of the worker
    // poll it so that they never outlast a stop request.
    const WakeEvent& StopEvent() const { return m_stopEvent; }

    // Stop request: set by Stop, cleared by the worker when it obeys and by
    // Stop once the worker has ended.
    std::atomic<int> m_stop{0};

protected:
    Thread m_thread;
    unsigned m_threadId = 0;

private:
    WakeEvent m_stopEvent;
};

}  // namespace orvex
