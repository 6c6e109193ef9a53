// Memory for the texts of a load that are read rather than mapped, in large
// blocks: thousands of texts take a few mappings, not one each (the system
// allows a process about 65,000), and their addresses never move.
#pragma once

#include "platform/CodePage.h"

#include <cstddef>
#include <vector>

namespace orvex {

class TextArena {
public:
    // Bytes reserved per block; a larger text gets a block of its own.
    static constexpr std::size_t kBlockSize = std::size_t{64} << 20;

    TextArena() = default;
    ~TextArena() { Clear(); }
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // Room for `size` bytes that stays until Clear; null without memory.
    Byte* Allocate(std::size_t size);
    // Gives back every block: no text read into them may be used after.
    void Clear();
    // Blocks held now.
    std::size_t Blocks() const { return m_blocks.size(); }

private:
    struct Block {
        Byte* base;
        std::size_t size;  // reserved
        std::size_t used;  // committed and handed out
    };
    std::vector<Block> m_blocks;
};

}  // namespace orvex
