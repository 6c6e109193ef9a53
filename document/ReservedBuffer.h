// A large address range reserved up front and committed as it fills, so that
// the bytes stored in it never move.
#pragma once

#include <cstddef>

namespace orvex {

class ReservedBuffer {
public:
    ReservedBuffer() = default;
    virtual ~ReservedBuffer();  // Release
    ReservedBuffer(const ReservedBuffer&) = delete;
    ReservedBuffer& operator=(const ReservedBuffer&) = delete;

    // Reserves `size` bytes of address space, none of it usable yet. False
    // when a range is already reserved or the reservation fails.
    bool Reserve(std::size_t size);
    // Commits room for `n` more bytes and returns the offset at which the
    // caller may place them, or -1 when they would pass the reserved size or
    // cannot be committed. Append(0) returns the current use.
    long Append(std::size_t n);
    // Gives the range back.
    void Release();

    unsigned char* Base() const { return m_base; }
    std::size_t Reserved() const { return m_reserved; }
    std::size_t Used() const { return m_used; }

private:
    unsigned char* m_base = nullptr;  // start of the range; null until reserved
    std::size_t m_reserved = 0;       // bytes reserved
    std::size_t m_used = 0;           // bytes handed out from the start
    std::size_t m_committed = 0;      // bytes from the start known to be committed
};

}  // namespace orvex
