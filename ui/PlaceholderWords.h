// How the window words the placeholders of the contents: the titles and the
// "(empty)" body that stand in for text a document does not have, in the
// user's language. The document keeps them in English for the machine
// outputs.
#pragma once

#include "document/ContentsEntry.h"

#include <string>

namespace orvex {

// The title of `entry` as the tree of titles shows it, in UTF-8.
std::string ShownTitle(const ContentsEntry& entry);

// For a placeholder, makes `copy` the entry as the text pane lays it out,
// with its title (kept in `title`, Shift-JIS) and body worded in the user's
// language, and returns true; the copy keeps the serial, kind, parent and
// placeholder of `entry`. False for any other entry, which is shown as it is.
bool WordPlaceholder(const ContentsEntry& entry, ContentsEntry& copy, std::string& title);

}  // namespace orvex
