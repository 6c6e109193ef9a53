// The size of a disk file about to be read whole as a document.
#pragma once

#include "document/LoadProblem.h"
#include "platform/FileHandle.h"

#include <cerrno>
#include <cstdint>

namespace orvex {

// The size of `file`; 0, with `problem` set, when it cannot be measured or
// is empty.
inline std::int64_t DocumentFileSize(int file, LoadProblem& problem)
{
    const std::int64_t size = FileSizeOf(file);
    if (size < 0)
        problem = {LoadFault::CannotMeasure, errno};
    else if (size == 0)
        problem = {LoadFault::Empty};
    return size > 0 ? size : 0;
}

}  // namespace orvex
