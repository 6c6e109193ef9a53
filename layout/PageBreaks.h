// Where the pages of a laid-out entry begin. A page holds whole lines (whole
// columns in vertical writing) that fit in the room between the margins, at
// least one. Pages run forward from an anchor line, which begins a page, and
// backward from it to the entry's start (the first page may then be
// short), so that the line a reader had first stays first across a new
// layout. The pages grow with the layout: Extend takes the lines added since.
// The pages before the anchor are found by WalkBack, a part at a time, so
// that a page anchored deep in a long entry is there at once.
//
// The layout (not owned) must outlive the pages or the next Begin or Clear;
// its lines must stay in place meanwhile (they do while it only grows).
#pragma once

#include "layout/BodyLayout.h"

#include <cstdint>
#include <cstddef>
#include <deque>
#include <utility>

namespace orvex {

class PageBreaks {
public:
    using Line = BodyLayout::LineList::const_iterator;

    // Starts over with `room` pixels across the lines of a page; `anchor`
    // begins a page (the layout's first line when it is the lines' end).
    // Takes the lines laid out so far from the anchor on.
    void Begin(const BodyLayout& layout, bool vertical, int room, Line anchor);
    void Clear();
    // Takes the lines laid out since Begin or the last Extend.
    void Extend();
    // Finds whole pages before the first one known, until about `lines`
    // lines are walked or the entry's start is reached; returns how many
    // pages it put in front (the indices of the known pages grow by as much).
    int WalkBack(std::size_t lines);
    // Every page before the anchor is known.
    bool IsBackComplete() const { return m_pages.empty() || m_pages.front().first == m_layout->Lines().begin(); }

    // Pages known so far (the last may still grow while the layout does).
    int Count() const { return static_cast<int>(m_pages.size()); }
    // Every page from the anchor on is known: the layout is complete and
    // all its lines taken.
    bool IsForwardComplete() const;
    // Every page is known: forward, and the pages before the anchor found.
    bool IsComplete() const { return IsForwardComplete() && IsBackComplete(); }
    Line First(int page) const { return m_pages[page].first; }
    // Past the page's last line taken so far.
    Line End(int page) const;
    // The page holding `line` (one of the layout's lines taken; page 0 for
    // a line before the first page known), by its place along the page.
    int PageOf(const LayoutLine& line) const;
    // Along the page, where the page's lines may be seen: from the far side
    // of the line before it (the page's start for the first page) to the far
    // side of its last line (the first page from far before its start), in page coordinates along the reading order
    // (y down in horizontal writing; x counted leftward from 0, as -x, in
    // vertical writing, without the layout's PositionShift).
    std::pair<std::int64_t, std::int64_t> Span(int page) const;

    // A line's near and far side along the page in the coordinates of Span.
    std::int64_t Near(const LayoutLine& line) const;
    std::int64_t Far(const LayoutLine& line) const { return Near(line) + line.Extent; }

private:
    struct Page {
        Line first;
        std::int64_t near = 0;  // the first line's
    };
    void Take(Line line);

    const BodyLayout* m_layout = nullptr;  // not owned
    bool m_vertical = false;
    int m_room = 1;
    std::deque<Page> m_pages;
    Line m_last;  // the last line taken; valid while m_taken
    bool m_taken = false;
    std::int64_t m_far = 0;  // the farthest side of the last page's lines
};

}  // namespace orvex
