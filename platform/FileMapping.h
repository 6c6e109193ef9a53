// Read-only mapping of a whole file: the bytes appear at one address that
// never changes, with no copy.
#pragma once

#include <cstddef>

namespace orvex {

// Maps `size` bytes of `file` from offset 0 read-only; null on failure
// (errno set). A size of 0 cannot be mapped.
const void* MapWholeFile(int file, std::size_t size);

// Releases a mapping made by MapWholeFile with the same size.
void UnmapFile(const void* view, std::size_t size);

}  // namespace orvex
