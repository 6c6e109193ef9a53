// Following hot text in the body: a note of the same file jumps in the tree
// of titles (after remembering a bookmark); otherwise the file's link
// definitions decide: a file is opened by the desktop, anything else is a URL
// for the browser command. Failures are reported in message boxes.
#pragma once

#include "layout/LinkSpan.h"

namespace orvex {

class MainWindow;

// Follows `span`, a link of the entry the frame's text view shows.
void FollowLink(MainWindow& frame, const LinkSpan& span);

}  // namespace orvex
