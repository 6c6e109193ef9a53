// A thread with a stored exit code, started running or suspended, whose
// priority can be lowered below that of the thread that made it.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace orvex {

class Thread {
public:
    Thread() = default;
    // Waits for a thread that still runs: the body may use objects that die
    // with the owner.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts `body` on a new thread; its result becomes the exit code. A
    // suspended thread waits for Resume before it calls the body. Returns
    // false when a thread is still held (Close it first) or cannot be made.
    bool Create(std::function<unsigned()> body, bool suspended);
    // Raises the thread's nice value by one step above its creator's, so that
    // the window thread wins the processor when both want it.
    bool SetBelowNormalPriority();
    // Lets a suspended thread run; false when there is no thread.
    bool Resume();

    // A thread was created and not closed since.
    bool IsCreated() const { return m_state != nullptr; }
    // The body has not returned yet.
    bool IsActive() const;
    // The body's result; false while it runs or when there is no thread.
    bool GetExitCode(unsigned& code) const;
    // Waits at most `milliseconds` (forever when negative) for the body to
    // return; true when it has.
    bool WaitForEnd(int milliseconds) const;
    // The kernel's id of the thread; 0 when there is none.
    unsigned Id() const;
    // Waits for the thread's end and forgets it.
    void Close();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace orvex
