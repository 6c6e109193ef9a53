// What a window run does for the programs that measure or picture it, asked
// through the environment: the start-up benchmark's first-paint time and the
// documentation's screenshots.
#pragma once

#include <functional>

namespace orvex {

class MainWindow;

// With ORVEX_FIRST_PAINT_EXIT set: once `window`'s text pane has first
// painted an entry, prints the monotonic clock in microseconds and calls
// `close`.
void WatchFirstPaint(MainWindow& window, std::function<void()> close);

// With ORVEX_SCREENSHOT set to a file name: once the first entry of the
// window `currentWindow` gives is painted and loading has settled (or after
// ten seconds), saves a picture of the window there and closes it, then
// calls `done`, told whether the picture was saved.
void StartScreenshotWatch(std::function<MainWindow*()> currentWindow, std::function<void(bool saved)> done);

}  // namespace orvex
