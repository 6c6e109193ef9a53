// orvex --toc FILE: loads FILE with the real loader thread and prints the
// contents list as the tree receives it, one line per entry in serial order:
// SERIAL<TAB>KIND<TAB>PARENT<TAB>LENGTH<TAB>TITLE (PARENT is the parent
// item's serial or -1, TITLE is UTF-8).
#pragma once

#include "document/TextOptions.h"

#include <cstdio>
#include <string>

namespace orvex {

// Returns the exit status: 0 when the whole text was parsed, 1 when the load
// failed or was incomplete (a one-line reason goes to `errors`). Characters
// drawn as the geta mark are noted on `errors` and keep the status 0.
int RunHeadlessToc(const std::string& path, std::FILE* out, std::FILE* errors,
                   const TextOptions& options = TextOptions());

}  // namespace orvex
