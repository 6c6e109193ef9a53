// Reading a pipe so that a stop request never waits on an idle writer.
#pragma once

#include <cstddef>

namespace orvex {

class WakeEvent;

// Waits until `pipe` has data or is closed, or `wake` (may be null) is
// signalled, then reads at most `size` bytes. Returns the number of bytes
// read, 0 at the end of the stream, or -1 on failure (errno set) or when
// woken (errno ECANCELED).
long ReadPipe(int pipe, void* buffer, std::size_t size, const WakeEvent* wake);

// Asks for a 1 MiB buffer for `pipe` (the most a process may ask for by
// default), so a writer can run further ahead and each read takes more; a
// descriptor that is not a pipe, or a refusal, leaves it as it is.
void EnlargePipeBuffer(int pipe);

// True when a read of `pipe` would return at once: data or its end is there.
bool PipeHasInput(int pipe);
// Waits at most `milliseconds` until a read of `pipe` would return at once
// or `wake` (may be null) is signalled; true when either happened.
bool WaitForPipeInput(int pipe, int milliseconds, const WakeEvent* wake);

}  // namespace orvex
