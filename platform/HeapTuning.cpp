/*
 * Sets process-wide glibc malloc options; with a C library other than glibc both functions do
 * nothing.
 */
#include "platform/HeapTuning.h"

#include <malloc.h>

namespace orvex {

void MergeFreedBlocksAtOnce()
{
#if defined(__GLIBC__) && defined(M_MXFAST)
    mallopt(M_MXFAST, 0);
#endif
}

void KeepOneHeap()
{
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace orvex
