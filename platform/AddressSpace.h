// Address space reserved up front and committed page by page, so that a
// growing block never moves.
#pragma once

#include <cstddef>

namespace orvex {

// Size of one page of memory.
std::size_t PageSize();

// The machine's physical memory in bytes; 0 when it cannot be told.
std::size_t PhysicalMemory();

// Reserves `size` bytes of address space that cannot be touched yet; null on
// failure.
void* ReserveAddressSpace(std::size_t size);

// Makes the pages that [at, at + size) touches readable and writable. Pages
// already committed keep their contents.
bool CommitPages(void* at, std::size_t size);

// Moves the committed pages of [from, from + size) with their contents to
// `to` (reserved, not committed; page aligned, not overlapping) without
// copying, and leaves `from` reserved but not readable. False, with nothing
// changed, when the system cannot.
bool MovePages(void* from, void* to, std::size_t size);

// Gives back a range made by ReserveAddressSpace with the same size.
void ReleaseAddressSpace(void* base, std::size_t size);

}  // namespace orvex
