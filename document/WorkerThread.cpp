#include "document/WorkerThread.h"

#include "framework/CallQueue.h"

namespace orvex {

bool WorkerThread::Start(bool suspended)
{
    if (m_hThread.IsCreated()) {
        if (m_hThread.IsActive())
            return false;
        m_hThread.Close();
    }
    if (!m_hThread.Create([this] { return Run(); }, suspended))
        return false;
    m_nThreadId = m_hThread.Id();
    return true;
}

bool WorkerThread::Stop()
{
    const bool onWindowThread = CallQueue::IsWindowThread();
    if (IsRunning()) {
        m_bStop = 1;
        m_stopEvent.Signal();
        while (IsRunning()) {
            if (onWindowThread)
                CallQueue::WaitAndServe(2);
            else
                m_hThread.WaitForEnd(50);
        }
        m_stopEvent.Reset();
        m_bStop = 0;
    }
    // Calls the worker queued before its end refer to what the caller is
    // about to free: serve them now, also when the worker ended by itself.
    if (onWindowThread)
        CallQueue::Serve(-1);
    return true;
}

}  // namespace orvex
