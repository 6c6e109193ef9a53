// The ReadMore of a source that converts another source's bytes into a
// buffer of its own.
#pragma once

#include "document/ByteSource.h"

#include <cstddef>

namespace orvex {

// Converts (`convert()`) what `inner` holds until the converted size grows,
// reading more of `inner` each time a conversion gives nothing; true when
// the size grew. `innerEnded` is set once `inner` has no more; `innerDone`
// counts its bytes taken. `full` ends the reading (the buffer has no room).
// `ended()` is asked when a conversion gave nothing after the inner end
// though bytes are left: true gives up, false converts again.
template <typename Convert, typename Ended>
bool ReadConverted(ByteSource& inner, bool& innerEnded, const std::size_t& innerDone, const std::size_t& size,
                   const bool& full, Convert convert, Ended ended)
{
    const std::size_t before = size;
    for (;;) {
        if (full)
            return size > before;
        convert();
        if (size > before)
            return true;
        if (innerEnded && innerDone >= inner.Size())
            return false;
        if (innerEnded) {
            if (ended())
                return false;
            continue;
        }
        if (!inner.ReadMore())
            innerEnded = true;
    }
}

}  // namespace orvex
