// Following hot text in the body: a note of the same file jumps in the tree
// of titles (after remembering a bookmark); otherwise the file's link
// definitions decide: a file is opened by the desktop, anything else is a URL
// for the browser command, when it is a web address. Failures are reported in
// message boxes, also a browser command that fails soon after its start.
#pragma once

#include "layout/LinkSpan.h"

#include <functional>

namespace orvex {

class MainWindow;

// Follows `span`, a link of the entry the window's text view shows;
// `rememberBookmark` is called before a jump to a note.
void FollowLink(MainWindow& window, const LinkSpan& span, const std::function<void()>& rememberBookmark);

}  // namespace orvex
