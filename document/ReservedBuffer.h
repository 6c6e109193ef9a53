// A large address range reserved up front and committed as it fills, so that
// the bytes stored in it never move.
#pragma once

#include <cstddef>

namespace orvex {

class ReservedBuffer {
public:
    // Memory is committed this much at a time (or more, for a larger
    // request), so filling a large block costs few system calls. Pages that
    // are committed but not written take no memory.
    static constexpr std::size_t kCommitStep = std::size_t{8} << 20;
    // With SlideOldPages, memory is committed and moved this much at a time:
    // a large page, moved whole.
    static constexpr std::size_t kSlideStep = std::size_t{2} << 20;

    ReservedBuffer() = default;
    virtual ~ReservedBuffer();  // Release
    ReservedBuffer(const ReservedBuffer&) = delete;
    ReservedBuffer& operator=(const ReservedBuffer&) = delete;

    // Reserves `size` bytes of address space, none of it usable yet. False
    // when a range is already reserved or the reservation fails.
    bool Reserve(std::size_t size);
    // Makes room for `n` more bytes after those in use and returns where
    // they go, or null when they would pass the reserved size or cannot be
    // committed. The room is not in use until Use.
    unsigned char* Room(std::size_t n);
    // The first `n` bytes of the room are now in use; n is at most what the
    // last Room asked for.
    void Use(std::size_t n) { m_used += n; }
    // Room(n) and Use(n) in one: returns the offset at which the caller may
    // place the `n` bytes, or -1. Append(0) returns the current use.
    long Append(std::size_t n);
    // From now on the buffer keeps only the bytes its owner still reads:
    // memory is committed in slides, and a slide wholly
    // before the offset last given to Forget lends its pages, moved, to the
    // next room. Call after Reserve, before any room is made.
    void SlideOldPages();
    // With SlideOldPages: no byte before offset `before` (at most Used) will
    // be read again; it may stop being readable. Never moves back.
    void Forget(std::size_t before);
    // Bytes before this offset may no longer be readable.
    std::size_t ReadableFrom() const { return m_slid; }
    // Gives back the reserved pages past those in use: the block is full.
    void ReleaseUnused();
    // Gives the range back.
    void Release();

    unsigned char* Base() const { return m_base; }
    std::size_t Reserved() const { return m_reserved; }
    std::size_t Used() const { return m_used; }

private:
    unsigned char* m_base = nullptr;  // start of the range; null until reserved
    std::size_t m_reserved = 0;       // bytes reserved
    std::size_t m_used = 0;           // bytes handed out from the start
    std::size_t m_committed = 0;      // bytes from the start committed, whole pages
    bool m_sliding = false;
    std::size_t m_forgotten = 0;  // with m_sliding: bytes before this are not read again
    std::size_t m_slid = 0;       // bytes before this have lent their pages on
};

}  // namespace orvex
