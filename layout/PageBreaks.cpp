/*
 * Groups laid-out lines into pages by comparing how far they reach along the page with the room.
 * Begin seeds the first page with the anchor, and Extend feeds each later line to Take, which
 * grows the last page or opens another. WalkBack fills pages in the opposite direction and puts
 * them in front. The queries read the resulting deque, whose pages stay in reading order.
 */
#include "layout/PageBreaks.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace orvex {

std::int64_t PageBreaks::Near(const LayoutLine& line) const
{
    // A column stands with its right side at Position; leftward is forward.
    return m_vertical ? -static_cast<std::int64_t>(line.Position) : line.Position;
}

void PageBreaks::Clear()
{
    m_layout = nullptr;
    m_pages.clear();
    // m_last keeps its old iterator, so this flag must guard its use.
    m_taken = false;
    m_far = 0;
}

void PageBreaks::Begin(const BodyLayout& layout, bool vertical, int room, Line anchor)
{
    Clear();
    m_layout = &layout;
    m_vertical = vertical;
    m_room = std::max(1, room);
    const auto& lines = layout.Lines();
    // With no lines yet, m_taken stays false, so a later Extend starts at the first line and Take
    // opens the first page.
    if (lines.empty())
        return;
    if (anchor == lines.end())
        anchor = lines.begin();
    m_pages.push_back({anchor, Near(*anchor)});
    m_far = Far(*anchor);
    m_last = anchor;
    m_taken = true;
    Extend();
}

int PageBreaks::WalkBack(std::size_t lines)
{
    if (!m_layout || m_pages.empty())
        return 0;
    const auto begin = m_layout->Lines().begin();
    // Each page as full as it can be, ending just before the page after it.
    int added = 0;
    std::size_t walked = 0;
    // The count is tested only between pages, so a page is finished even when that walks more than
    // `lines`.
    while (walked < lines && m_pages.front().first != begin) {
        Line first = std::prev(m_pages.front().first);
        std::int64_t far = Far(*first);
        ++walked;
        while (first != begin) {
            const Line earlier = std::prev(first);
            const std::int64_t reach = std::max(far, Far(*earlier));
            if (reach - Near(*earlier) > m_room)
                break;
            first = earlier;
            far = reach;
            ++walked;
        }
        m_pages.push_front({first, Near(*first)});
        ++added;
    }
    return added;
}

void PageBreaks::Take(Line line)
{
    const std::int64_t reach = std::max(m_far, Far(*line));
    // With room 100 and a page starting at 0, a line from 80 to 110 opens a new page at 80. A line
    // larger than the room still gets a page.
    if (m_pages.empty() || reach - m_pages.back().near > m_room) {
        m_pages.push_back({line, Near(*line)});
        m_far = Far(*line);
    } else {
        m_far = reach;
    }
    m_last = line;
    m_taken = true;
}

void PageBreaks::Extend()
{
    if (!m_layout)
        return;
    const auto& lines = m_layout->Lines();
    for (Line line = m_taken ? std::next(m_last) : lines.begin(); line != lines.end(); ++line)
        Take(line);
}

bool PageBreaks::IsForwardComplete() const
{
    if (!m_layout || !m_layout->IsComplete())
        return false;
    const auto& lines = m_layout->Lines();
    return lines.empty() || (m_taken && std::next(m_last) == lines.end());
}

PageBreaks::Line PageBreaks::End(int page) const
{
    if (page + 1 < Count())
        return m_pages[page + 1].first;
    return std::next(m_last);
}

int PageBreaks::PageOf(const LayoutLine& line) const
{
    const std::int64_t near = Near(line);
    // Finds the first page starting beyond the line, then steps back one: with pages at 0, 100 and
    // 200, a line at 150 gives page 1.
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), near,
                                        [](std::int64_t at, const Page& page) { return at < page.near; });
    return after == m_pages.begin() ? 0 : static_cast<int>(std::distance(m_pages.begin(), after)) - 1;
}

std::pair<std::int64_t, std::int64_t> PageBreaks::Span(int page) const
{
    const Line first = First(page);
    // The first page shows its margin too (a title's ruby may stand there).
    std::int64_t from = std::numeric_limits<std::int32_t>::min();
    if (first != m_layout->Lines().begin())
        from = Far(*std::prev(first));
    std::int64_t to = m_pages[page].near;
    // An earlier line may reach farther than the last, so all are compared.
    for (Line line = first; line != End(page); ++line)
        to = std::max(to, Far(*line));
    return {from, to};
}

}  // namespace orvex
