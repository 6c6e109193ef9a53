#include "platform/HeapTuning.h"

#include <malloc.h>

namespace orvex {

void MergeFreedBlocksAtOnce()
{
#if defined(__GLIBC__) && defined(M_MXFAST)
    mallopt(M_MXFAST, 0);
#endif
}

}  // namespace orvex
