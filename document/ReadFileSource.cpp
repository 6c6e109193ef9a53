/*
 * Copies a whole file into one block within the constructor, so nothing is left to read later. The
 * pointer and size are set last: after any early return the size is still zero and IsValid is
 * false.
 */
#include "document/ReadFileSource.h"

#include "document/DocumentFileSize.h"
#include "document/TextArena.h"

#include <cerrno>
#include <climits>
#include <new>
#include <unistd.h>

namespace orvex {

ReadFileSource::ReadFileSource(int file, TextArena* arena)
{
    const std::int64_t size = DocumentFileSize(file, m_problem);
    if (size == 0)
        return;
    // Entry lengths and offsets are ints: a larger text would wrap them.
    if (size > INT_MAX) {
        m_problem = {LoadFault::TooLarge};
        return;
    }
    const auto wanted = static_cast<std::size_t>(size);
    Byte* bytes = nullptr;
    if (arena) {
        bytes = arena->Allocate(wanted);
    } else {
        m_bytes.reset(new (std::nothrow) Byte[wanted]);
        bytes = m_bytes.get();
    }
    if (!bytes) {
        m_problem = {LoadFault::ReadOutOfMemory};
        return;
    }
    std::size_t got = 0;
    while (got < wanted) {
        // Each read names its own offset, so the descriptor's position does not matter. After a
        // short read of 4096 out of 10000 bytes, the next asks for 5904 at offset 4096.
        const ssize_t n = ::pread(file, bytes + got, wanted - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_problem = {LoadFault::ReadFailed, errno};
            m_bytes.reset();
            return;
        }
        // End of file before the measured size: bytes already read are kept as a shorter text.
        if (n == 0) {
            m_changed = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // Cut to nothing between measuring and reading.
    if (got == 0) {
        m_problem = {LoadFault::Changed};
        m_bytes.reset();
        return;
    }
    m_data = bytes;
    m_size = static_cast<std::uint32_t>(got);
}

}  // namespace orvex
