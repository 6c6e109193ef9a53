/*
 * Wraps mmap for a read-only view of a whole file and passes hints about its pages to the kernel.
 * A view starts with MapWholeFile, may have pages filled ahead or given back in between, and ends
 * with UnmapFile, after which its addresses must not be used.
 */
#include "platform/FileMapping.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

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

void PrepareMapped(const void* at, std::size_t length)
{
#if defined(MADV_POPULATE_READ)
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise wants a page-aligned start, so it is rounded down: with 4096-byte pages 5000 becomes
    // 4096. The length needs no rounding.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(at) + length;
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_READ);
#else
    (void)at;
    (void)length;
#endif
}

void ReleaseMapped(const void* at, std::size_t length)
{
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounded inward, unlike in PrepareMapped, so pages shared with neighbouring bytes stay: with
    // 4096-byte pages, 5000 to 13000 gives back only 8192 to 12288.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(at) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(at) + length) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

std::size_t MappingLimit()
{
    std::size_t limit = 65530;
    if (std::FILE* file = std::fopen("/proc/sys/vm/max_map_count", "re")) {
        std::size_t read = 0;
        if (std::fscanf(file, "%zu", &read) == 1 && read > 0)
            limit = read;
        std::fclose(file);
    }
    return limit;
}

void UnmapFile(const void* view, std::size_t size)
{
    if (view)
        ::munmap(const_cast<void*>(view), size);
}

}  // namespace orvex
