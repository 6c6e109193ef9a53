// A pipe or standard input read in large chunks into a reserved range that
// is committed as it fills, so the stored bytes never move. Bytes its reader
// forgets give their memory to those read after them.
#pragma once

#include "document/ByteSource.h"
#include "document/ReservedBuffer.h"

#include <climits>

namespace orvex {

class WakeEvent;

class PipeSource : public ByteSource {
public:
    // The most a pipe stores: as much as a file may hold (entry lengths and
    // offsets are ints). The whole range is reserved at once; on a 64-bit
    // system address space costs nothing until it is written.
    static constexpr std::size_t kLimit = INT_MAX;
    // The most one read asks for: a read takes what the pipe holds, up to this.
    static constexpr std::size_t kReadSize = std::size_t{1} << 20;

    // `pipe` is not owned (the parser closes it). A read waits until data
    // comes, the writer closes, or `wake` (not owned, may be null) is
    // signalled; a woken read fails and so ends the text. `limit` (at most
    // kLimit) is the most that is stored.
    PipeSource(int pipe, const WakeEvent* wake, std::size_t limit = kLimit);

    bool ReadMore() override;
    const Byte* Data() const override { return m_buffer.Base(); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_buffer.Used()); }
    bool IsValid() const override { return m_buffer.Base() != nullptr; }
    LoadProblem Problem() const override;
    bool IsTruncated() const override { return m_truncated; }
    int ReadError() const override { return m_readError; }
    bool HasWaitingBytes() const override;
    bool WaitForInput(int milliseconds) const override;
    // The pages wholly before `end` go on to hold the bytes read next.
    void ForgetBefore(std::uint32_t end) override { m_buffer.Forget(end); }

    bool HasEnded() const { return m_ended; }

private:
    ReservedBuffer m_buffer;
    int m_pipe;  // not owned
    std::size_t m_limit;
    bool m_ended = false;      // the writer closed the stream
    bool m_truncated = false;  // bytes past the limit were dropped
    int m_readError = 0;       // errno of the read that failed
    const WakeEvent* m_wake;   // not owned
};

}  // namespace orvex
