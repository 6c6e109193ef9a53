// Keeps read-only file mappings readable when their file shrinks under them.
//
// Reading a mapped page that lies past a file's new end raises SIGBUS. For a
// range registered here, the process's SIGBUS handler maps zeroed pages over
// the rest of the range instead, marks the range, and lets the read go on:
// it sees zero bytes from there on. A fault anywhere else goes to the
// handler that was installed before, or ends the process as it would have.
#pragma once

#include <cstddef>

namespace orvex {

class GuardedRange;

// Registers [view, view + size) and installs the handler on first use. Null
// when no record can be made (out of memory); the range is then unguarded.
// Any thread.
GuardedRange* GuardRange(const void* view, std::size_t size);

// True once a read in the range met the end of its file and was given zeros.
bool RangeLostBytes(const GuardedRange* range);

// Forgets the range; call it before unmapping. Null is ignored.
void UnguardRange(GuardedRange* range);

}  // namespace orvex
