// Finishes saves of one settings file on a worker thread, so that syncing
// the disk (tens of milliseconds on a busy one) never holds up the caller,
// the window's main loop. The caller takes the file's lock, reads, merges
// and prepares the new file as before, then hands the lock over; the worker
// syncs and renames and releases the lock. While it still holds the lock, no
// other program can have changed the file: a further save merges with the
// bytes handed over last and is written after them, under the same lock.
//
// Owned by its Profile; the destructor waits for every save handed over.
#pragma once

#include "platform/SettingsFile.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvex {

class SettingsSaver {
public:
    SettingsSaver() = default;
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    // While the worker holds the lock: `merge` gets the bytes handed over
    // last and returns the next ones, which are saved after them; true.
    // False when the worker is idle (take the lock and Hand instead).
    bool MergeWhileHeld(const std::function<std::string(const std::string& latest)>& merge);
    // Hands over the held `lock`, the prepared `replacement` and its bytes.
    void Hand(std::unique_ptr<SettingsLock> lock, std::unique_ptr<SettingsLock::Replacement> replacement,
              std::string bytes);
    // Whether every save handed over is done; then `fault` tells why the
    // first that failed since the last call failed (none if none did).
    bool Idle(SettingsStatus& fault);
    // Waits until every save handed over is done.
    void Wait();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<SettingsLock> m_lock;                      // held while saves are pending
    std::unique_ptr<SettingsLock::Replacement> m_replacement;  // the next to commit
    std::string m_latest;                                      // the bytes handed over last
    bool m_newer = false;                                      // m_latest is not prepared yet
    bool m_busy = false;                                       // the worker holds the lock
    bool m_quit = false;
    SettingsStatus m_fault;
    std::thread m_worker;  // started with the first save
};

}  // namespace orvex
