// Opening files for reading and telling what kind of file a descriptor is.
// A file handle is a POSIX descriptor; -1 means none.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace orvex {

class FolderListings;

constexpr int kInvalidFile = -1;

// The name that stands for standard input wherever a document path goes.
constexpr const char* kStandardInputPath = "stdin:";

// What a handle reads from: a disk file is mapped, a pipe is read in chunks,
// anything else (terminal, device, directory) cannot be a document.
enum class FileType {
    Unknown = 0,
    Disk = 1,
    Pipe = 3,
};

// Device and inode: tells whether two handles read the same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// Opens `path` for reading; close-on-exec, so started programs never inherit
// it. Non-blocking, so a named pipe without a writer cannot hang the open;
// pipe reads wait in poll instead (PipeRead.h). Returns -1 with errno set.
int OpenFileForRead(const std::string& path);

// Opens a file named inside a document, whose name is Shift-JIS bytes, in
// `folder` (file-system bytes ending in "/", the folder of the naming file;
// ignored for an absolute name; empty: the current directory): by those
// bytes, or, when no file has them, as FindDocumentNamedPath finds it
// (Windows separators, other letter case, the name's UTF-8 form), listing
// folders through `listings` when given. `opened`, when given, receives the
// path that was opened. On failure errno is that of the first try.
int OpenDocumentNamedFile(const std::string& folder, const std::string& name, std::string* opened = nullptr,
                          FolderListings* listings = nullptr);
// At the start of a program: puts /dev/null on any of descriptors 0, 1 and 2
// that is closed, so no file the program opens later takes that number (and
// is read as the text or written with messages). Remembers whether standard
// input was closed. Call before anything opens a descriptor.
void GuardStandardDescriptors();
// Standard input was closed when GuardStandardDescriptors ran.
bool StandardInputWasClosed();

// A private duplicate of standard input, so that closing it leaves the
// process's own descriptor 0 alone; -1 (errno EBADF) when standard input is
// closed.
int DuplicateStandardInput();

FileType FileTypeOf(int file);

// Size in bytes, or -1 when it cannot be read.
std::int64_t FileSizeOf(int file);

bool FileIdentityOf(int file, FileIdentity& identity);

// One state of a disk file: the file, its size and its last change. Two
// handles with equal versions read the same bytes.
struct FileVersion {
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    auto operator<=>(const FileVersion&) const = default;
};

bool FileVersionOf(int file, FileVersion& version);

// The absolute path under which `file` is open now, links resolved, as the
// system names it; "" for a pipe, a removed file, or when it cannot be told.
std::string PathOfOpenFile(int file);

void CloseFile(int file);

}  // namespace orvex
