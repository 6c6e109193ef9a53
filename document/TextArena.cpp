/*
 * Carves page-rounded pieces off the newest reserved block, committing their pages as they are
 * handed out, until Clear releases every block.
 */
#include "document/TextArena.h"

#include "platform/AddressSpace.h"

#include <algorithm>

namespace orvex {

Byte* TextArena::Allocate(std::size_t size)
{
    if (size == 0)
        return nullptr;
    // Whole pages, so that a text's committed pages are its own.
    const std::size_t page = PageSize();
    // With 4096-byte pages, 5000 bytes round up to 8192.
    const std::size_t rounded = (size + page - 1) / page * page;
    // Only the last block is tried: an earlier block's leftover room stays unused.
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < rounded) {
        const std::size_t reserve = std::max(kBlockSize, rounded);
        Byte* base = static_cast<Byte*>(ReserveAddressSpace(reserve));
        if (!base)
            return nullptr;
        m_blocks.push_back({base, reserve, 0});
    }
    Block& block = m_blocks.back();
    Byte* room = block.base + block.used;
    if (!CommitPages(room, rounded))
        return nullptr;
    // Counted only once committed, so a failed commit leaves this room for the next call.
    block.used += rounded;
    return room;
}

void TextArena::Clear()
{
    for (const Block& block : m_blocks)
        ReleaseAddressSpace(block.base, block.size);
    m_blocks.clear();
}

}  // namespace orvex
