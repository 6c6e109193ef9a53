// A byte source for tests and fuzzers: a stream that hands out its bytes in
// chunks of one size, as a pipe whose writer sends them so would. It
// scribbles over the bytes its reader forgets, so that reading one of them
// again gives a wrong answer.
#pragma once

#include "document/ByteSource.h"

#include <algorithm>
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
    void ForgetBefore(std::uint32_t end) override
    {
        const std::size_t forgotten = std::min<std::size_t>(end, m_data.size());
        std::fill(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(forgotten), '\xA4');
        m_forgotten = std::max(m_forgotten, forgotten);
    }
    // The most bytes from the start forgotten.
    std::size_t Forgotten() const { return m_forgotten; }

private:
    std::string m_all;
    std::string m_data;  // reserved: never moves
    std::size_t m_chunk;
    bool m_pauses;
    std::size_t m_forgotten = 0;
};

}  // namespace orvex::test
