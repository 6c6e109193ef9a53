// The message a load problem gives, for the window and the headless modes.
#pragma once

#include "document/LoadProblem.h"

#include <string>

namespace orvex {

// The sentence in UTF-8, translated ("X is empty", "cannot open X: No such
// file or directory"); empty for none.
std::string LoadProblemText(const LoadProblem& problem);

}  // namespace orvex
