// How the C library's heap is used: freed memory in the window program, and
// heaps per thread.
#pragma once

namespace orvex {

// Freed small blocks are merged with their neighbours when they are freed,
// instead of piling up in the allocator's fast lists. The lines of a long
// entry are millions of small blocks: left in those lists, the next larger
// allocation after they are freed merges them all at once, and the window
// stops for tens of milliseconds at an unrelated moment. Merging as they go
// spreads that work over the slices that free them.
void MergeFreedBlocksAtOnce();

// Every thread allocates from the one heap that grows in large steps. A
// thread's own heap grows a page at a time, one system call each: a loader
// thread that makes tens of thousands of entries would spend more time
// there than on its text.
void KeepOneHeap();

}  // namespace orvex
