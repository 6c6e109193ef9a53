// The runs of one laid-out line, in drawing order, and their advance: the
// line's used length along, not counting its offset. Owns its runs.
#pragma once

#include "layout/BodyRun.h"

#include <memory>
#include <span>
#include <vector>

namespace orvex {

class RunList {
public:
    using Runs = std::span<const std::unique_ptr<BodyRun>>;

    RunList() = default;
    RunList(RunList&&) = default;
    RunList& operator=(RunList&&) = default;

    // Appends the run and adds `advance` to Advance.
    void AddRun(std::unique_ptr<BodyRun> run, int advance);
    // Moves the runs of `other` to the end of this list, with their advance.
    void Append(RunList&& other);
    // Appends a TextRun over `length` bytes (not copied) with that advance.
    void AddCharRun(RunStyle style, const Byte* bytes, int length, int advance);
    // Draws every run in order from (x, y) by `rules`, stepping along by
    // each run's drawn advance (down in vertical writing, right otherwise).
    void DrawRuns(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                  int y) const;

    // First byte of the last character of the last run when that run is a
    // TextRun; otherwise null.
    const Byte* LastChar() const;
    // Style of the last run when it is a TextRun; otherwise 0.
    RunStyle LastRunStyle() const;
    // Takes the last character off the last run (a TextRun), removing the
    // run when it becomes empty. False, changing nothing, when that would
    // empty a list holding only that character, or when the last run is not
    // text. Advance stays as it was: it is only ever done to a finished line.
    bool DropLastChar();

    bool Empty() const { return Items().empty(); }
    std::size_t Count() const { return Items().size(); }
    Runs Items() const { return m_more ? Runs(*m_more) : Runs(&m_first, m_first ? 1 : 0); }

    int Advance = 0;  // sum of the advances the runs were added with

private:
    // Most lines hold one run: it is kept in place, and only a line that
    // has had two or more keeps them all in m_more (m_first is then null).
    std::unique_ptr<BodyRun> m_first;
    std::unique_ptr<std::vector<std::unique_ptr<BodyRun>>> m_more;
    void Push(std::unique_ptr<BodyRun> run);
    void PopBack();
};

}  // namespace orvex
