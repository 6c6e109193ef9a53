/*
 * A worker thread commits prepared saves while callers go on merging newer bytes into the same
 * series. Hand starts a series; MergeWhileHeld extends it by changing m_latest and raising
 * m_newer, which Run looks at after each commit. m_mutex guards this shared state and is let go
 * around the disk work.
 */
#include "platform/SettingsSaver.h"

#include <utility>

namespace orvex {

SettingsSaver::~SettingsSaver()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

bool SettingsSaver::MergeWhileHeld(const std::function<std::string(const std::string& latest)>& merge)
{
    // Held throughout the merge, so the worker cannot end the series before the new bytes are in.
    // `merge` must not call back into this object: the mutex is not recursive.
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_busy)
        return false;
    std::string next = merge(m_latest);
    if (next != m_latest) {
        m_latest = std::move(next);
        m_newer = true;
    }
    return true;
}

void SettingsSaver::Hand(std::unique_ptr<SettingsLock> lock, std::unique_ptr<SettingsLock::Replacement> replacement,
                         std::string bytes)
{
    {
        // Meant for an idle saver: Run works on *m_lock by reference as long as m_busy is set.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lock = std::move(lock);
        m_replacement = std::move(replacement);
        m_latest = std::move(bytes);
        m_newer = false;
        m_busy = true;
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

bool SettingsSaver::Idle(SettingsStatus& fault)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_busy)
        return false;
    fault = std::exchange(m_fault, SettingsStatus{});
    return true;
}

void SettingsSaver::Wait()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    m_changed.wait(guard, [this] { return !m_busy; });
}

void SettingsSaver::Run()
{
    std::unique_lock<std::mutex> guard(m_mutex);
    for (;;) {
        // Saves still pending are finished before the worker ends.
        m_changed.wait(guard, [this] { return m_busy || m_quit; });
        if (!m_busy)
            return;
        SettingsLock& lock = *m_lock;  // stays while busy
        for (;;) {
            // Null when the last Prepare failed: this turn then commits nothing and only looks for
            // newer bytes.
            std::unique_ptr<SettingsLock::Replacement> replacement = std::move(m_replacement);
            guard.unlock();
            SettingsStatus status = replacement ? lock.Commit(*replacement) : SettingsStatus{};
            replacement.reset();
            guard.lock();
            // A status is true when there is no fault, so only the first failure is stored, until
            // Idle takes it.
            if (!status && m_fault)
                m_fault = status;
            // Tested under the same hold of the mutex that clears m_busy, so a merge is either
            // seen here or refused.
            if (!m_newer)
                break;
            // Merged meanwhile: prepared here, committed on the next turn.
            m_newer = false;
            const std::string bytes = m_latest;
            guard.unlock();
            auto next = std::make_unique<SettingsLock::Replacement>();
            status = lock.Prepare(bytes, *next);
            guard.lock();
            if (status)
                m_replacement = std::move(next);
            else if (m_fault)
                m_fault = status;
        }
        m_lock.reset();  // releases the lock: other programs may save now
        m_busy = false;
        m_changed.notify_all();
    }
}

}  // namespace orvex
