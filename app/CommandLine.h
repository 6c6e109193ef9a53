// The command line's usage text, shared by every mode: `orvex --help` prints
// it on standard output; a usage error prints one line saying what is wrong
// and then the usage on standard error, and exits with status 2.
#pragma once

#include <cstdio>
#include <string>

namespace orvex {

constexpr int kUsageErrorStatus = 2;

void PrintUsage(std::FILE* out);

// Prints "orvex: REASON" and the usage on standard error; returns 2.
int UsageError(const std::string& reason);

}  // namespace orvex
