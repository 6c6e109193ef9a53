// Failures the user must see: a message box with the program's name as its
// caption and an OK button. The window side installs the dialog; without it
// (headless) the text goes to standard error.
#pragma once

#include <functional>
#include <string>

namespace orvex {

// Shows `text` (Shift-JIS) and returns when the user has dismissed it.
void ShowUserMessage(const std::string& text);

// Replaces how messages are shown; an empty function restores the default.
void SetUserMessageHook(std::function<void(const std::string& text)> hook);

}  // namespace orvex
