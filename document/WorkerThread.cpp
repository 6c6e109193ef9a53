/*
 * Restarts a worker only after its previous thread has ended, and stops it cooperatively.
 */
#include "document/WorkerThread.h"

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
    if (IsRunning()) {
        // The flag goes up before the event, so a worker woken by it already sees the request.
        m_stop = 1;
        m_stopEvent.Signal();
        m_thread.WaitForEnd(-1);
        m_stopEvent.Reset();
        m_stop = 0;
    }
    return true;
}

}  // namespace orvex
