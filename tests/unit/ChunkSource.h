// A byte source for tests and fuzzers: a stream that hands out its bytes in
// chunks of one size, as a pipe whose writer sends them so would.
#pragma once

#include "document/ByteSource.h"

#include <cstddef>
#include <string>
#include <utility>

namespace orvex::test {

class ChunkSource : public ByteSource {
public:
    // `chunk` bytes per ReadMore (at least 1). With `pauses`, every third
    // chunk is still on its way when the one before it has been read:
    // HasWaitingBytes is false there.
    ChunkSource(std::string bytes, std::size_t chunk, bool pauses = false)
        : m_all(std::move(bytes)), m_chunk(chunk > 0 ? chunk : 1), m_pauses(pauses)
    {
        m_data.reserve(m_all.size() + 1);
    }
    bool ReadMore() override
    {
        if (m_data.size() == m_all.size())
            return false;
        m_data.append(m_all, m_data.size(), m_chunk);
        return true;
    }
    const Byte* Data() const override { return reinterpret_cast<const Byte*>(m_data.data()); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_data.size()); }
    bool IsValid() const override { return true; }
    LoadProblem Problem() const override { return {}; }
    bool HasWaitingBytes() const override
    {
        return m_pauses && m_data.size() < m_all.size() && (m_data.size() / m_chunk) % 3 != 2;
    }

private:
    std::string m_all;
    std::string m_data;  // reserved: never moves
    std::size_t m_chunk;
    bool m_pauses;
};

}  // namespace orvex::test
