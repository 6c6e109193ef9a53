// The command-line options that choose how texts are read, for the window
// and the headless modes alike, and the note about characters not shown.
#pragma once

#include "document/TextOptions.h"

#include <string>

namespace orvex {

// Takes "--encoding NAME" and "--format NAME" (auto, setext, etext) out of
// argv wherever they stand, shortening argc. False with `error` for a
// missing or unknown name.
bool TakeTextOptions(int& argc, char** argv, TextOptions& options, std::string& error);

// "N characters could not be shown" (UTF-8); empty for none.
std::string UnshownNote(std::size_t count);

// The status bar's text for a load: the encoding, and the note when there
// is one ("UTF-8 — 3 characters could not be shown"). UTF-8.
std::string TextFactsStatus(const TextFacts& facts);

}  // namespace orvex
