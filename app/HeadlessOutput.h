// The standard output of a headless mode. Every byte is written (NULs too),
// and the first write that fails is remembered, so that a full disk or a
// closed reader fails the run instead of being taken for success.
#pragma once

#include <cstdio>
#include <string>

namespace orvex {

class HeadlessOutput {
public:
    explicit HeadlessOutput(std::FILE* out) : m_out(out) {}

    void Write(const std::string& bytes);
    // Flushes the output. False when any write failed, with
    // "orvex: cannot write the output: REASON" on `errors`.
    bool Finish(std::FILE* errors);

private:
    std::FILE* m_out;  // not owned
    int m_error = 0;   // errno of the first failed write
};

}  // namespace orvex
