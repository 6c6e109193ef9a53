// Bytes already in memory as a document's source; the bytes are not owned
// and must outlive the parser that reads them.
#pragma once

#include "document/ByteSource.h"

#include <string_view>

namespace orvex {

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}

    bool ReadMore() override { return false; }
    const Byte* Data() const override { return reinterpret_cast<const Byte*>(m_bytes.data()); }
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(m_bytes.size()); }
    bool IsValid() const override { return !m_bytes.empty(); }
    LoadProblem Problem() const override { return {m_bytes.empty() ? LoadFault::Empty : LoadFault::None}; }

private:
    std::string_view m_bytes;
};

}  // namespace orvex
