/*
 * Wraps std::thread with a suspended start, a timed wait and an exit code, all built on one mutex
 * and condition variable in State. The new thread publishes its id, waits for `resumed`, runs the
 * body, then records the code and `ended`. Without a State the object counts as having no thread;
 * Close returns it to that condition, after which Create works again.
 */
#include "platform/Thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvex {

// Shared by the owner and the running thread, so neither outlives it.
struct Thread::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool resumed = false;
    bool ended = false;
    pid_t tid = 0;
    unsigned exitCode = 0;
};

Thread::~Thread()
{
    Close();
}

bool Thread::Create(std::function<unsigned()> body, bool suspended)
{
    if (m_state)
        return false;
    auto state = std::make_shared<State>();
    state->resumed = !suspended;
    try {
        m_thread = std::thread([state, body = std::move(body)] {
            {
                std::unique_lock lock(state->mutex);
                // Published before the wait below, so SetBelowNormalPriority can act on a thread
                // that is still suspended.
                state->tid = static_cast<pid_t>(::syscall(SYS_gettid));
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->resumed; });
            }
            // Runs without the mutex, so the owner can query the state meanwhile.
            unsigned code = body();
            std::lock_guard lock(state->mutex);
            state->exitCode = code;
            state->ended = true;
            state->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Set only once the thread has started; after a failed start, Create can be called again.
    m_state = std::move(state);
    return true;
}

bool Thread::SetBelowNormalPriority()
{
    if (!m_state)
        return false;
    pid_t tid;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->changed.wait(lock, [&] { return m_state->tid != 0; });
        tid = m_state->tid;
    }
    // The new thread inherited the nice value of its creator.
    errno = 0;
    // -1 is also a valid nice value, so only errno, cleared beforehand, tells a failure.
    int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    if (nice == -1 && errno != 0)
        return false;
    // A higher nice value means lower priority: 0 becomes 1, and 19, the limit, stays.
    int lower = nice < 19 ? nice + 1 : 19;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), lower) == 0;
}

bool Thread::Resume()
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    m_state->resumed = true;
    m_state->changed.notify_all();
    return true;
}

bool Thread::IsActive() const
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    return !m_state->ended;
}

bool Thread::GetExitCode(unsigned& code) const
{
    if (!m_state)
        return false;
    std::lock_guard lock(m_state->mutex);
    if (!m_state->ended)
        return false;
    code = m_state->exitCode;
    return true;
}

bool Thread::WaitForEnd(int milliseconds) const
{
    if (!m_state)
        return true;
    std::unique_lock lock(m_state->mutex);
    auto ended = [&] { return m_state->ended; };
    if (milliseconds < 0) {
        m_state->changed.wait(lock, ended);
        return true;
    }
    // Returns whether the body has ended, even on a timeout; 0 milliseconds merely polls.
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended);
}

unsigned Thread::Id() const
{
    if (!m_state)
        return 0;
    // Still 0 if the new thread has not yet recorded its id.
    std::lock_guard lock(m_state->mutex);
    return static_cast<unsigned>(m_state->tid);
}

void Thread::Close()
{
    if (!m_state)
        return;
    // A thread closed while suspended would wait forever: let it run.
    Resume();
    // Blocks until the body returns, and so does the destructor.
    if (m_thread.joinable())
        m_thread.join();
    m_state.reset();
}

}  // namespace orvex
