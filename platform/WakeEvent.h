// A descriptor that another thread can make readable, so that a thread
// waiting in poll on a pipe can be woken without data arriving.
#pragma once

namespace orvex {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // Makes the descriptor readable until Reset; any thread.
    void Signal();
    void Reset();
    // Signalled and not Reset since; any thread, without waiting.
    bool IsSignalled() const;
    // The descriptor to poll for POLLIN; -1 when it could not be made.
    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace orvex
