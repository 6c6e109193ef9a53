// A link hot zone on one laid-out line: Begin <= p < End, positions along the
// line measured from the margin, like the line's Offset.
#pragma once

#include <string>

namespace orvex {

struct LinkSpan {
    int Begin = 0;
    int End = 0;
    std::string Target;  // the hot text as the layout collected it (Shift-JIS)
};

}  // namespace orvex
