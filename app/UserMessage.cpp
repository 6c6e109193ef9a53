/*
 * Passes a message to the installed hook, or without one converts it to UTF-8 and prints it on
 * standard error.
 */
#include "app/UserMessage.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace orvex {

namespace {
std::function<void(const std::string&)> g_hook;  // window thread only
}

void ShowUserMessage(const std::string& text)
{
    if (g_hook) {
        g_hook(text);
        return;
    }
    std::fprintf(stderr, "orvex: %s\n", Cp932ToUtf8(text).c_str());
}

void SetUserMessageHook(std::function<void(const std::string& text)> hook)
{
    g_hook = std::move(hook);
}

}  // namespace orvex
