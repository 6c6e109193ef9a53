#include "document/PipeSource.h"

#include "platform/PipeRead.h"

#include <cstring>

namespace orvex {

PipeSource::PipeSource(int pipe, const WakeEvent* wake) : m_hPipe(pipe), m_pWake(wake)
{
    m_buffer.Reserve(kReserveSize);
}

std::string PipeSource::Problem() const
{
    return IsValid() ? std::string() : "cannot be read: no room for its bytes";
}

bool PipeSource::ReadMore()
{
    if (m_bEnded || !IsValid())
        return false;
    Byte chunk[kChunkSize];
    long got = ReadPipe(m_hPipe, chunk, sizeof chunk, m_pWake);
    if (got < 0)
        return false;
    if (got == 0) {
        m_bEnded = true;
        return false;
    }
    // Store what still fits, so the text keeps every byte below the mark
    // however the writer's chunks fall.
    std::size_t n = static_cast<std::size_t>(got);
    std::size_t room = kReserveSize - m_nTotal;
    if (n > room) {
        m_bTruncated = true;
        n = room;
    }
    if (n == 0)
        return false;
    long offset = m_buffer.Append(n);
    if (offset < 0) {
        m_bTruncated = true;
        return false;
    }
    std::memcpy(m_buffer.Base() + offset, chunk, n);
    m_nTotal += n;
    return true;
}

}  // namespace orvex
