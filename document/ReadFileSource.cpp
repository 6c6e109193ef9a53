/*
 * Copies a whole file into one heap block while constructing. m_size is set last, so every early
 * return leaves the source invalid.
 */
#include "document/ReadFileSource.h"

#include "document/DocumentFileSize.h"

#include <cerrno>
#include <new>
#include <unistd.h>

namespace orvex {

ReadFileSource::ReadFileSource(int file)
{
    const std::int64_t size = DocumentFileSize(file, m_problem);
    if (size == 0)
        return;
    const auto wanted = static_cast<std::size_t>(size);
    m_bytes.reset(new (std::nothrow) Byte[wanted]);
    if (!m_bytes) {
        m_problem = {LoadFault::ReadOutOfMemory};
        return;
    }
    std::size_t got = 0;
    while (got < wanted) {
        // Reading at explicit offsets leaves the descriptor's own position unused and unmoved.
        const ssize_t n = ::pread(file, m_bytes.get() + got, wanted - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_problem = {LoadFault::ReadFailed, errno};
            m_bytes.reset();
            return;
        }
        // The file is now shorter than measured: 10 of 12 bytes read still make a valid source of
        // 10, marked as changed.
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
    m_size = static_cast<std::uint32_t>(got);
}

}  // namespace orvex
