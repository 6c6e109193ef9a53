// Running the real headless program from a test, through the shell, and
// reading back what it printed.
#pragma once

#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace orvex::test {

// The exit status of a run (-1 when it did not exit) and what it printed.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// The whole of the file at `path`, or nothing when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Runs `command` through the shell, with `ORVEX` standing for the program
// (quoted), its profile orvex.ini, which a test may write beforehand, and
// its output files in `dir`.
inline Outcome RunProgram(const TempDir& dir, std::string command)
{
    const std::string program = std::string("'") + ORVEX_BINARY + "'";
    for (std::size_t at = 0; (at = command.find("ORVEX", at)) != std::string::npos; at += program.size())
        command.replace(at, 5, program);
    const std::string out = dir.Path() + "/out", err = dir.Path() + "/err";
    // Exported, so that every program of a pipeline reads the test's profile
    // and none the user's.
    const std::string full = "export ORVEX_PROFILE='" + dir.Path() + "/orvex.ini'; " + command + " >'" + out + "' 2>'" +
        err + "'";
    Outcome outcome;
    const int raw = std::system(full.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    return outcome;
}

}  // namespace orvex::test
