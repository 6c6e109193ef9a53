#include "platform/FileHandle.h"

#include "platform/CodePage.h"
#include "platform/DocumentName.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

int OpenFileForRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int OpenDocumentNamedFile(const std::string& name)
{
    int file = OpenFileForRead(SlashedDocumentName(name));
    if (file >= 0 || errno != ENOENT)
        return file;
    const int error = errno;
    const std::string found = FindDocumentNamedPath(name);
    file = found.empty() ? -1 : OpenFileForRead(found);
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
