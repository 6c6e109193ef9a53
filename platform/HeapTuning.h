// How the C library's heap treats freed memory, for the window program.
#pragma once

namespace orvex {

// Freed small blocks are merged with their neighbours when they are freed,
// instead of piling up in the allocator's fast lists. The lines of a long
// entry are millions of small blocks: left in those lists, the next larger
// allocation after they are freed merges them all at once, and the window
// stops for tens of milliseconds at an unrelated moment. Merging as they go
// spreads that work over the slices that free them.
void MergeFreedBlocksAtOnce();

}  // namespace orvex
