// Read-only mapping of a whole file: the bytes appear at one address that
// never changes, with no copy.
#pragma once

#include <cstddef>

namespace orvex {

// Maps `size` bytes of `file` from offset 0 read-only; null on failure
// (errno set). A size of 0 cannot be mapped.
const void* MapWholeFile(int file, std::size_t size);

// Maps the pages of [at, at + length) in a mapping made by MapWholeFile in
// one step, reading those not cached: one call instead of a page fault
// every few pages. Only a hint: a kernel without it, or a part of the file
// that is gone, leaves the pages to be faulted in as they are read.
void PrepareMapped(const void* at, std::size_t length);

// The whole pages inside [at, at + length) of a mapping made by MapWholeFile
// are not needed for now: the kernel may take them back at once. They read
// the same (from the file) when touched again.
void ReleaseMapped(const void* at, std::size_t length);

// How many mappings the system allows a process (vm.max_map_count; its
// usual 65,530 when that cannot be read).
std::size_t MappingLimit();

// Releases a mapping made by MapWholeFile with the same size.
void UnmapFile(const void* view, std::size_t size);

}  // namespace orvex
