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
    if (!IsRunning())
        return true;
    m_bStop = 1;
    m_stopEvent.Signal();
    const bool onWindowThread = CallQueue::IsWindowThread();
    while (IsRunning()) {
        if (onWindowThread)
            CallQueue::WaitAndServe(2);
        else
            m_hThread.WaitForEnd(50);
    }
    // Calls the worker posted before its end refer to what the caller is
    // about to free: serve them now.
    if (onWindowThread)
        CallQueue::Serve(-1);
    m_stopEvent.Reset();
    m_bStop = 0;
    return true;
}

}  // namespace orvex
