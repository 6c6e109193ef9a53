#include "document/WorkerThread.h"

#include "platform/CallQueue.h"

namespace orvex {

bool WorkerThread::Start(bool suspended)
{
    if (m_thread.IsCreated()) {
        if (m_thread.IsActive())
            return false;
        m_thread.Close();
    }
    if (!m_thread.Create([this] { return Run(); }, suspended))
        return false;
    m_threadId = m_thread.Id();
    return true;
}

bool WorkerThread::Stop()
{
    const bool onWindowThread = CallQueue::IsWindowThread();
    if (IsRunning()) {
        m_stop = 1;
        m_stopEvent.Signal();
        while (IsRunning()) {
            if (onWindowThread)
                CallQueue::WaitAndServe(2);
            else
                m_thread.WaitForEnd(50);
        }
        m_stopEvent.Reset();
        m_stop = 0;
    }
    // Calls the worker queued before its end refer to what the caller is
    // about to free: serve them now, also when the worker ended by itself.
    if (onWindowThread)
        CallQueue::Serve(-1);
    return true;
}

}  // namespace orvex
