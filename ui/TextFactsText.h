// How the window and the headless modes tell the user what a load found
// out about its text. Builds without GTK.
#pragma once

#include "document/TextOptions.h"

#include <string>

namespace orvex {

// "N characters could not be shown" (UTF-8); empty for none.
std::string UnshownNote(std::size_t count);

// The status bar's text for a load: the encoding, the format when it is the
// e-text notation, and the note when there is one
// ("UTF-8 — 3 characters could not be shown"). UTF-8.
std::string TextFactsStatus(const TextFacts& facts);

}  // namespace orvex
