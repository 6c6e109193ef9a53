// Serving the calls of other threads (CallQueue) from the GLib main loop.
#pragma once

namespace orvex {

// Makes the calling thread the window thread and has the main loop serve
// queued calls whenever some arrive: in batches of a few milliseconds, so
// input and painting always get their turn in between.
void ServeCallsOnMainLoop();

}  // namespace orvex
