// Background threads yield the processor to the window's.
#pragma once

namespace orvex {

// Raises the calling thread's nice value one step (at most 19), so that the
// thread that made it wins the processor when both want it. False when the
// system refuses.
bool LowerThisThreadPriority();

}  // namespace orvex
