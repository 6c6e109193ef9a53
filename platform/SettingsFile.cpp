#include "platform/SettingsFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvex {

namespace {

// Settings are a few kilobytes; anything this large is not a settings file.
constexpr off_t kMaxSettingsBytes = off_t{4} << 20;
// How long a save waits for another program's lock before giving up (the
// next save tries again).
constexpr auto kLockWait = std::chrono::seconds(10);

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

SettingsStatus Fault(SettingsFault fault, int error = 0)
{
    return SettingsStatus{fault, error};
}

// Reads all of `file` from its start.
SettingsStatus ReadAll(int file, std::string& bytes)
{
    bytes.clear();
    struct stat info {};
    if (fstat(file, &info) != 0)
        return Fault(SettingsFault::Unreadable, errno);
    if (!S_ISREG(info.st_mode))
        return Fault(SettingsFault::NotRegular);
    if (info.st_size > kMaxSettingsBytes)
        return Fault(SettingsFault::TooLarge);
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = pread(file, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fault(SettingsFault::Unreadable, errno);
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        offset += n;
        if (offset > kMaxSettingsBytes)
            return Fault(SettingsFault::TooLarge);
    }
    if (bytes.find('\0') != std::string::npos)
        return Fault(SettingsFault::NotText);
    return {};
}

bool WriteAll(int file, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(file, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string FollowSymbolicLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return current;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/')
            next = FolderOf(current) + "/" + next;
        current = std::move(next);
    }
    return current;  // a loop of links: the open that follows fails with ELOOP
}

SettingsStatus ReadSettingsFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? SettingsStatus{} : Fault(SettingsFault::Unreadable, errno);
    // Told apart before opening: opening a device or a pipe can block or act.
    if (!S_ISREG(info.st_mode))
        return Fault(SettingsFault::NotRegular);
    // A save in progress (this program's, finishing on its worker, or
    // another's) holds the lock until the new file has its name: wait for
    // it, with a shared lock, and read the file the name leads to then.
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0)
            return errno == ENOENT ? SettingsStatus{} : Fault(SettingsFault::Unreadable, errno);
        bool waited = false;
        while (flock(file, LOCK_SH | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               std::chrono::steady_clock::now() < deadline) {
            waited = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        struct stat opened {};
        struct stat named {};
        if (waited && fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) &&
            std::chrono::steady_clock::now() < deadline) {
            close(file);  // replaced meanwhile: read the new one
            continue;
        }
        const SettingsStatus status = ReadAll(file, bytes);
        close(file);
        return status;
    }
}

SettingsLock::SettingsLock(std::string target) : m_target(std::move(target))
{
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        struct stat info {};
        if (lstat(m_target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            m_status = Fault(SettingsFault::NotRegular);
            return;
        }
        m_lockFile = open(m_target.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_lockFile < 0) {
            m_status = Fault(errno == ELOOP ? SettingsFault::NotRegular : SettingsFault::Unsaved, errno);
            return;
        }
        struct stat opened {};
        if (fstat(m_lockFile, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            m_status = Fault(SettingsFault::NotRegular);
            break;
        }
        while (flock(m_lockFile, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                m_status = Fault(SettingsFault::Unsaved, errno);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                m_status = Fault(SettingsFault::Unsaved, EWOULDBLOCK);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!m_status)
            break;
        // Another program may have renamed its new file over the name while
        // this one waited: then the lock is on the old inode, so try again.
        struct stat named {};
        if (stat(m_target.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            return;
        close(m_lockFile);
        m_lockFile = -1;
    }
    close(m_lockFile);
    m_lockFile = -1;
}

SettingsLock::~SettingsLock()
{
    if (m_lockFile >= 0)
        close(m_lockFile);
}

SettingsStatus SettingsLock::Read(std::string& bytes) const
{
    if (!m_status)
        return m_status;
    return ReadAll(m_lockFile, bytes);
}

SettingsStatus SettingsLock::Replace(const std::string& bytes)
{
    Replacement replacement;
    const SettingsStatus prepared = Prepare(bytes, replacement);
    return prepared ? Commit(replacement) : prepared;
}

SettingsStatus SettingsLock::Prepare(const std::string& bytes, Replacement& replacement) const
{
    if (!m_status)
        return m_status;
    struct stat old {};
    if (fstat(m_lockFile, &old) != 0)
        return Fault(SettingsFault::Unsaved, errno);
    // A file its owner made read-only is left alone, even where the folder
    // would let the rename replace it.
    if ((old.st_mode & 0222) == 0)
        return Fault(SettingsFault::Unsaved, EACCES);
    std::string temporary = m_target + ".XXXXXX";
    const int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return Fault(SettingsFault::Unsaved, errno);
    // The new file keeps the old one's mode, and its owner where allowed
    // (another owner's file stays this user's when that is not permitted).
    // Locked before it has the name, so whoever opens the name after the
    // rename waits for this lock to be released.
    const bool done = flock(file, LOCK_EX | LOCK_NB) == 0 && fchmod(file, old.st_mode & 07777) == 0 &&
        WriteAll(file, bytes);
    const int error = done ? 0 : errno;
    if (done && fchown(file, old.st_uid, old.st_gid) != 0)
        errno = 0;
    if (!done) {
        close(file);
        unlink(temporary.c_str());
        return Fault(SettingsFault::Unsaved, error);
    }
    replacement.m_temporary = std::move(temporary);
    replacement.m_file = file;
    return {};
}

SettingsStatus SettingsLock::Commit(Replacement& replacement)
{
    const int file = replacement.m_file;
    replacement.m_file = -1;
    bool done = fsync(file) == 0;
    int error = done ? 0 : errno;
    if (done && rename(replacement.m_temporary.c_str(), m_target.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        close(file);
        unlink(replacement.m_temporary.c_str());
        return Fault(SettingsFault::Unsaved, error);
    }
    // The new file holds the lock now; the old inode's goes.
    close(m_lockFile);
    m_lockFile = file;
    const int dir = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return {};
}

SettingsLock::Replacement::~Replacement()
{
    if (m_file >= 0) {
        close(m_file);
        unlink(m_temporary.c_str());
    }
}

}  // namespace orvex
