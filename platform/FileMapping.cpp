#include "platform/FileMapping.h"

#include <cerrno>
#include <sys/mman.h>

namespace orvex {

const void* MapWholeFile(int file, std::size_t size)
{
    if (size == 0) {
        errno = EINVAL;
        return nullptr;
    }
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    if (view == MAP_FAILED)
        return nullptr;
    // The parser reads the text once from start to end.
    ::madvise(view, size, MADV_SEQUENTIAL);
    return view;
}

void UnmapFile(const void* view, std::size_t size)
{
    if (view)
        ::munmap(const_cast<void*>(view), size);
}

}  // namespace orvex
