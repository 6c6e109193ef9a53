// How far the reader is in the document and how long the rest will take:
// places counted in body bytes over all entries in their order (entries
// only ever arrive at the end of the list, so the running sums grow with a
// load), and the reader's pace measured from how the place moves forward
// while reading. The status bar's readout is worded here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex {

class ContentsList;

class ReadingProgress {
public:
    // Until this much reading time is measured the pace is kDefaultPace.
    static constexpr std::int64_t kMeasuredFrom = 60 * 1000000LL;  // microseconds
    // Body bytes a minute: about 500 Japanese characters in Shift-JIS and a
    // little fewer in UTF-8; 180 English words.
    static constexpr double kDefaultPace = 1000.0;
    // A step forward further than this, or after a longer pause, is a jump
    // or a break, not reading.
    static constexpr long long kLongestStep = 32 * 1024;
    static constexpr std::int64_t kLongestPause = 5 * 60 * 1000000LL;

    // A new document: no entries, no pace measured.
    void Clear();
    // Takes the entries `list` holds now beyond those taken before.
    void Follow(const ContentsList& list);
    int EntryCount() const { return static_cast<int>(m_starts.size()) - 1; }
    // Body bytes of the entries taken.
    long long Total() const { return m_starts.back(); }
    // The place where entry `serial`'s body starts, and its length.
    long long StartOf(int serial) const;
    long long LengthOf(int serial) const;
    // The entry (serial) and body offset of document place `place`: the
    // entry holding it, skipping entries without text; -1 without one.
    int Locate(long long place, long long& offset) const;

    // The reader is at `place` at time `now` (monotonic microseconds).
    void ReadAt(long long place, std::int64_t now);
    // Body bytes a minute as measured, or kDefaultPace until enough is.
    double Pace() const;
    bool IsPaceMeasured() const { return m_readTime >= kMeasuredFrom; }
    // Whole minutes (rounded up) the rest from `place` takes at Pace().
    long long MinutesLeft(long long place) const;

private:
    std::vector<long long> m_starts{0};  // m_starts[i]: body bytes before entry i; the total last
    long long m_lastPlace = -1;
    std::int64_t m_lastTime = 0;
    long long m_readBytes = 0;
    std::int64_t m_readTime = 0;
};

// The status bar's readout, e.g. "Page 3 of 12 · 27% · 1 h 5 min left".
// `page` from 1; `pages` 0 while the entry is not laid out to its end.
// While `loading`, the percentage and time are of what is loaded so far.
std::string ProgressText(int page, int pages, int percent, long long minutesLeft, bool loading);

}  // namespace orvex
