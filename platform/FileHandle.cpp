/*
 * Opens files as plain descriptors and answers questions about an open one. The answers rest on
 * the descriptor and not on a name, so they concern the open file even after its name has gone to
 * another. A negative descriptor is accepted throughout and gives the "cannot tell" result.
 * GuardStandardDescriptors has to run first, since it sets the flag on which the handling of
 * standard input depends.
 */
#include "platform/FileHandle.h"

#include "platform/CodePage.h"
#include "platform/DocumentName.h"

#include <cerrno>
#include <cstdio>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

int OpenFileForRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int OpenDocumentNamedFile(const std::string& folder, const std::string& name, std::string* opened,
                          FolderListings* listings)
{
    const std::string slashed = SlashedDocumentName(name);
    const std::string base = !slashed.empty() && slashed[0] == '/' ? std::string() : folder;
    std::string path = base + slashed;
    int file = OpenFileForRead(path);
    // Only a missing file starts the search; a refusal such as EACCES is reported at once. The
    // search makes system calls that change errno, so the first error is kept and put back.
    if (file < 0 && errno == ENOENT) {
        const int error = errno;
        path = FindDocumentNamedPath(name, folder, listings);
        file = path.empty() ? -1 : OpenFileForRead(path);
        if (file < 0)
            errno = error;
    }
    if (file >= 0 && opened)
        *opened = path;
    return file;
}

namespace {
bool g_inputClosed = false;  // written once, before any thread starts
}

void GuardStandardDescriptors()
{
    // Each open gives the lowest free number, which is the closed one.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        if (fd == STDIN_FILENO)
            g_inputClosed = true;
        // Going upward keeps the lower numbers taken, so with 0 and 2 closed the opens return 0
        // and then 2. Another result, such as -1 when /dev/null cannot be opened, ends the loop.
        if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            break;
    }
}

bool StandardInputWasClosed()
{
    return g_inputClosed;
}

int DuplicateStandardInput()
{
    // Descriptor 0 may now be the /dev/null put there by the guard, and its duplicate would read
    // as an empty text, so the flag decides.
    if (g_inputClosed) {
        errno = EBADF;
        return -1;
    }
    return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

FileType FileTypeOf(int file)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return FileType::Unknown;
    if (S_ISREG(st.st_mode))
        return FileType::Disk;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FileType::Pipe;
    return FileType::Unknown;
}

std::int64_t FileSizeOf(int file)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return -1;
    return st.st_size;
}

bool FileIdentityOf(int file, FileIdentity& identity)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return true;
}

bool FileVersionOf(int file, FileVersion& version)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return false;
    version.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    version.size = st.st_size;
    // The seconds are widened to 64 bits before multiplying: 5 s and 7 ns give 5000000007.
    version.modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::string PathOfOpenFile(int file)
{
    if (file < 0)
        return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target);
    // readlink cuts a long target silently and adds no NUL, so a full buffer counts as too long. A
    // pipe reads as "pipe:[123]", without the leading slash.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target || target[0] != '/')
        return {};
    // A removed file is named "PATH (deleted)".
    if (struct stat st; ::fstat(file, &st) != 0 || st.st_nlink == 0)
        return {};
    return std::string(target, static_cast<std::size_t>(n));
}

void CloseFile(int file)
{
    if (file >= 0)
        ::close(file);
}

}  // namespace orvex
