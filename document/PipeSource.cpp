#include "document/PipeSource.h"

#include "platform/PipeRead.h"

#include <algorithm>
#include <cerrno>

namespace orvex {

PipeSource::PipeSource(int pipe, const WakeEvent* wake, std::size_t limit)
    : m_pipe(pipe), m_limit(std::min(limit, kLimit)), m_wake(wake)
{
    m_buffer.Reserve(m_limit);
    // Nothing slides until the reader forgets bytes (a converting reader).
    m_buffer.SlideOldPages();
    // Fewer, larger reads: the writer can run further ahead of the parser.
    EnlargePipeBuffer(m_pipe);
}

LoadProblem PipeSource::Problem() const
{
    return {IsValid() ? LoadFault::None : LoadFault::NoRoom};
}

bool PipeSource::HasWaitingBytes() const
{
    return !m_ended && IsValid() && PipeHasInput(m_pipe);
}

bool PipeSource::WaitForInput(int milliseconds) const
{
    return !m_ended && IsValid() && WaitForPipeInput(m_pipe, milliseconds, m_wake);
}

bool PipeSource::ReadMore()
{
    if (m_ended || m_truncated || !IsValid())
        return false;
    const std::size_t used = m_buffer.Used();
    if (used == m_limit) {
        // Full: one more byte tells a stream that ends here from a longer one.
        Byte probe;
        const long got = ReadPipe(m_pipe, &probe, 1, m_wake);
        m_ended = got == 0;
        m_truncated = got > 0;
        if (got < 0 && errno != ECANCELED)
            m_readError = errno;
        return false;
    }
    // Bytes go straight into the block, as many as the pipe holds.
    const std::size_t want = std::min(kReadSize, m_limit - used);
    Byte* room = m_buffer.Room(want);
    if (!room) {
        m_truncated = true;  // no memory for more: the text ends here
        return false;
    }
    const long got = ReadPipe(m_pipe, room, want, m_wake);
    if (got < 0) {
        // A stop request woke the read: the text is stopped, not broken.
        if (errno != ECANCELED)
            m_readError = errno;
        return false;
    }
    if (got == 0) {
        m_ended = true;
        return false;
    }
    m_buffer.Use(static_cast<std::size_t>(got));
    return true;
}

}  // namespace orvex
