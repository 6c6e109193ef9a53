// The command-line options that choose how texts are read, for the window
// and the headless modes alike.
#pragma once

#include "document/TextOptions.h"

#include <string>

namespace orvex {

// Takes "--encoding NAME" and "--format NAME" (auto, setext, etext) out of
// argv wherever they stand, shortening argc. False with `error` for a
// missing or unknown name.
bool TakeTextOptions(int& argc, char** argv, TextOptions& options, std::string& error);

}  // namespace orvex
