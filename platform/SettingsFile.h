// Reading and saving the settings file safely. Reading never blocks on a pipe or a device and
// never opens anything but a regular file (a named pipe or a device given as
// the settings file is refused before it is opened). Saving follows symbolic
// links to the file they name, takes an exclusive lock (flock) on it so that
// programs sharing the file save one after another, and replaces it
// atomically: a temporary file in the same folder with the old file's mode,
// synced, then renamed over it.
#pragma once

#include <string>

namespace orvex {

// Why a settings file could not be read or saved.
enum class SettingsFault {
    None,
    Unreadable,  // opening or reading failed: `error` says why
    NotRegular,  // a folder, named pipe, device or socket
    NotText,     // holds NUL bytes
    TooLarge,    // far larger than settings or positions ever grow
    Unsaved,     // creating, writing or renaming the new file failed: `error` says why
};

struct SettingsStatus {
    SettingsFault fault = SettingsFault::None;
    int error = 0;  // errno, for Unreadable and Unsaved
    explicit operator bool() const { return fault == SettingsFault::None; }
};

// The file a settings path names, its symbolic links followed (also a link
// whose target does not exist yet). A relative link is taken from its own folder.
std::string FollowSymbolicLinks(const std::string& path);

// Reads the whole file without blocking on a pipe or a device. A save in
// progress is waited for (a shared lock). A file that does not exist reads as
// empty, successfully.
SettingsStatus ReadSettingsFile(const std::string& path, std::string& bytes);

// An exclusive lock on the settings file at `target` (symbolic links already
// followed), held while the file is read, merged and replaced. Creates an
// empty file when there is none, so there is an inode to lock; makes sure the
// locked inode is still the one the name leads to.
class SettingsLock {
public:
    explicit SettingsLock(std::string target);
    ~SettingsLock();  // releases the lock
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Whether the lock is held; why not otherwise.
    const SettingsStatus& Status() const { return m_status; }
    // The file's bytes as they are now, under the lock.
    SettingsStatus Read(std::string& bytes) const;
    // Replaces the file atomically with `bytes`, keeping its mode:
    // Prepare, then Commit.
    SettingsStatus Replace(const std::string& bytes);

    // A temporary file holding the new bytes, locked from the start, not
    // yet synced or renamed; removed when dropped uncommitted.
    struct Replacement {
        Replacement() = default;
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;
        std::string m_temporary;
        int m_file = -1;  // owned until committed
    };
    // Writes `bytes` to a temporary file beside the target, with its mode:
    // what can fail at once (a read-only file, a full disk) fails here.
    SettingsStatus Prepare(const std::string& bytes, Replacement& replacement) const;
    // Syncs the temporary file and renames it over the target; the slow part,
    // which may run on another thread than Prepare. The lock moves to the new
    // file, so the name stays locked until this lock is released: a reader or
    // another program never sees a save half-way through a series.
    SettingsStatus Commit(Replacement& replacement);

private:
    std::string m_target;
    int m_lockFile = -1;  // owned; holds the lock on the file the name leads to
    SettingsStatus m_status;
};

}  // namespace orvex
