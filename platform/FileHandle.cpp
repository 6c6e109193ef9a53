#include "platform/FileHandle.h"

#include "platform/CodePage.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

int OpenFileForRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

namespace {

bool HasHighBytes(const std::string& s)
{
    for (char ch : s)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return true;
    return false;
}

}  // namespace

int OpenDocumentNamedFile(const std::string& name)
{
    int file = OpenFileForRead(name);
    if (file >= 0 || errno != ENOENT || !HasHighBytes(name))
        return file;
    const int error = errno;
    file = OpenFileForRead(Cp932ToUtf8(name));
    if (file < 0)
        errno = error;
    return file;
}

int DuplicateStandardInput()
{
    return ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

FileType GetFileType(int file)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return fileTypeUnknown;
    if (S_ISREG(st.st_mode))
        return fileTypeDisk;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return fileTypePipe;
    return fileTypeUnknown;
}

std::int64_t GetFileSize(int file)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return -1;
    return st.st_size;
}

bool GetFileIdentity(int file, FileIdentity& identity)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return true;
}

void CloseFile(int file)
{
    if (file >= 0)
        ::close(file);
}

}  // namespace orvex
