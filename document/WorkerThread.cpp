/*
 * Runs one job at a time on its own thread, which its owner can stop, wait for and ask for a
 * result. Each start makes a new Outcome shared with the thread, and its mutex guards the end flag
 * and exit code that the waiting calls read. A stop request runs StopSignal on the asking thread,
 * which sets the flag and then wakes reads that poll the event.
 */
#include "document/WorkerThread.h"

#include "platform/ThreadPriority.h"

#include <system_error>

namespace orvex {

WorkerThread::~WorkerThread()
{
    // The derived destructor has ended the thread (Run uses its members):
    // this join returns at once.
    m_onStop.reset();
    if (m_thread.joinable())
        m_thread.join();
}

void WorkerThread::StopSignal::operator()() const noexcept
{
    worker->m_stop = 1;
    worker->m_stopEvent.Signal();
}

bool WorkerThread::Start()
{
    if (IsRunning())
        return false;
    // Unhooked before the flag and event are cleared, so no request to the old thread can set them
    // again.
    m_onStop.reset();
    if (m_thread.joinable())
        m_thread.join();  // it has ended: at once
    m_stopEvent.Reset();
    m_stop = 0;
    auto outcome = std::make_shared<Outcome>();
    try {
        m_thread = std::jthread([this, outcome](std::stop_token) {
            LowerThisThreadPriority();
            const unsigned code = Run();
            // Set under the lock, so a waiter that has just found `done` false cannot miss the
            // notification.
            std::lock_guard lock(outcome->mutex);
            outcome->code = code;
            outcome->done = true;
            outcome->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Replaced only once the thread exists: after a failed start, ExitCode still answers for the
    // previous thread.
    m_outcome = std::move(outcome);
    m_onStop.emplace(m_thread.get_stop_token(), StopSignal{this});
    return true;
}

bool WorkerThread::IsRunning() const
{
    if (!m_outcome)
        return false;
    std::lock_guard lock(m_outcome->mutex);
    return !m_outcome->done;
}

bool WorkerThread::Stop(std::chrono::milliseconds limit)
{
    if (!IsRunning())
        return true;
    // Only the first request to a thread runs the callback; a repeated Stop just waits again.
    m_thread.request_stop();
    return WaitForEnd(static_cast<int>(limit.count()));
}

bool WorkerThread::WaitForEnd(int milliseconds) const
{
    if (!m_outcome)
        return true;
    std::unique_lock lock(m_outcome->mutex);
    auto done = [&] { return m_outcome->done; };
    if (milliseconds < 0) {
        m_outcome->ended.wait(lock, done);
        return true;
    }
    // Gives the value of `done` at the end of the wait, so a limit of 0 merely polls.
    return m_outcome->ended.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
}

std::optional<unsigned> WorkerThread::ExitCode() const
{
    if (!m_outcome)
        return std::nullopt;
    std::lock_guard lock(m_outcome->mutex);
    if (!m_outcome->done)
        return std::nullopt;
    return m_outcome->code;
}

}  // namespace orvex
