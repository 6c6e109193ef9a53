// Counts the characters of the shown entry's text that no installed face
// has, a slice at a time from the main loop, so that a huge entry never
// holds the window up. Main thread only.
#pragma once

#include <sigc++/connection.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace orvex {

class FacelessCount {
public:
    FacelessCount() = default;
    FacelessCount(const FacelessCount&) = delete;
    FacelessCount& operator=(const FacelessCount&) = delete;
    ~FacelessCount() { Cancel(); }

    // Counts the characters of `text`, which stays valid while `stillShown`
    // says true; the count ends, untold, once it says false. `done` hears
    // the count once it is complete, from the main loop. Ends a count that
    // runs.
    void Start(std::string_view text, std::function<bool()> stillShown, std::function<void(std::size_t)> done);
    void Cancel();

private:
    // Counts one slice; false once the count is told or given up.
    bool Step();
    void Reset();

    static constexpr std::size_t kSliceBytes = 1 << 20;  // about a millisecond
    std::string_view m_text;
    std::size_t m_done = 0;   // bytes counted
    std::size_t m_count = 0;  // characters found so far
    std::function<bool()> m_stillShown;
    std::function<void(std::size_t)> m_tell;
    sigc::connection m_idle;
};

}  // namespace orvex
