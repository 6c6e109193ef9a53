#include "platform/AddressSpace.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace orvex {

std::size_t PageSize()
{
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t PhysicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<std::size_t>(pages) * PageSize() : 0;
}

void* ReserveAddressSpace(std::size_t size)
{
    void* base = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    // Large pages where the system offers them: filling a big block then
    // takes one fault per 2 MiB instead of one per page.
    ::madvise(base, size, MADV_HUGEPAGE);
    return base;
}

bool CommitPages(void* at, std::size_t size)
{
    if (size == 0)
        return true;
    const std::uintptr_t page = PageSize();
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(at) + size + page - 1) & ~(page - 1);
    return ::mprotect(reinterpret_cast<void*>(first), last - first, PROT_READ | PROT_WRITE) == 0;
}

bool MovePages(void* from, void* to, std::size_t size)
{
    if (::mremap(from, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, to) == MAP_FAILED)
        return false;
    // The old place is reserved again, so nothing else is mapped into the range.
    if (::mmap(from, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) == MAP_FAILED) {
        ::mremap(to, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, from);
        return false;
    }
    return true;
}

void ReleaseAddressSpace(void* base, std::size_t size)
{
    if (base)
        ::munmap(base, size);
}

}  // namespace orvex
