#include "document/PipeSource.h"

#include "platform/PipeRead.h"

#include <cstring>

namespace orvex {

PipeSource::PipeSource(int pipe, const WakeEvent* wake) : m_pipe(pipe), m_wake(wake)
{
    m_buffer.Reserve(kReserveSize);
}

std::string PipeSource::Problem() const
{
    return IsValid() ? std::string() : "cannot be read: no room for its bytes";
}

bool PipeSource::ReadMore()
{
    if (m_ended || !IsValid())
        return false;
    Byte chunk[kChunkSize];
    long got = ReadPipe(m_pipe, chunk, sizeof chunk, m_wake);
    if (got < 0)
        return false;
    if (got == 0) {
        m_ended = true;
        return false;
    }
    // Store what still fits, so the text keeps every byte below the mark
    // however the writer's chunks fall.
    std::size_t n = static_cast<std::size_t>(got);
    std::size_t room = kReserveSize - m_total;
    if (n > room) {
        m_truncated = true;
        n = room;
    }
    if (n == 0)
        return false;
    long offset = m_buffer.Append(n);
    if (offset < 0) {
        m_truncated = true;
        return false;
    }
    std::memcpy(m_buffer.Base() + offset, chunk, n);
    m_total += n;
    return true;
}

}  // namespace orvex
