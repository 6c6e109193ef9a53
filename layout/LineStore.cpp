/*
 * Frees lines from the end of the store: whole blocks while the count covers them, then the tail
 * of the block that is last.
 */
#include "layout/LineStore.h"

namespace orvex {

bool LineStore::DropBack(std::size_t count)
{
    // With blocks of 256 and 88 lines, a count of 100 drops the 88, then 12 of the 256.
    while (count > 0 && !m_blocks.empty()) {
        std::vector<LayoutLine>& block = m_blocks.back();
        if (block.size() <= count) {
            count -= block.size();
            m_size -= block.size();
            m_blocks.pop_back();
        } else {
            block.erase(block.end() - static_cast<std::ptrdiff_t>(count), block.end());
            m_size -= count;
            count = 0;
        }
    }
    return m_size > 0;
}

}  // namespace orvex
