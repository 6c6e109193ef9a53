// A pipe or standard input read in chunks into a reserved range that is
// committed as it fills, so the stored bytes never move.
#pragma once

#include "document/ByteSource.h"
#include "document/ReservedBuffer.h"

namespace orvex {

class WakeEvent;

class PipeSource : public ByteSource {
public:
    static constexpr std::size_t kReserveSize = 0x1000000;  // 16 MiB stored at most
    static constexpr std::size_t kChunkSize = 2048;          // bytes read per ReadMore

    // `pipe` is not owned (the parser closes it). A read waits until data
    // comes, the writer closes, or `wake` (not owned, may be null) is
    // signalled; a woken read fails and so ends the text.
    PipeSource(int pipe, const WakeEvent* wake);

    bool ReadMore() override;
    const Byte* Data() const override { return m_buffer.Base(); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_total); }
    bool IsValid() const override { return m_buffer.Base() != nullptr; }
    std::string Problem() const override;
    bool IsTruncated() const override { return m_truncated; }

    bool HasEnded() const { return m_ended; }

private:
    ReservedBuffer m_buffer;
    int m_pipe;                  // not owned
    std::size_t m_total = 0;     // bytes stored so far
    bool m_ended = false;        // the writer closed the stream
    bool m_truncated = false;    // bytes past kReserveSize were dropped
    const WakeEvent* m_wake;     // not owned
};

}  // namespace orvex
