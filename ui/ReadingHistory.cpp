/*
 * Keeps places to return to in two bounded lists used as stacks, with the newest at the back:
 * going back or forward takes from one and puts the present place on the other.
 */
#include "ui/ReadingHistory.h"

namespace orvex {

namespace {

void Push(std::deque<ReadingPlace>& list, const ReadingPlace& place, std::size_t most)
{
    list.push_back(place);
    if (list.size() > most)
        list.pop_front();
}

std::optional<ReadingPlace> Take(std::deque<ReadingPlace>& list)
{
    if (list.empty())
        return std::nullopt;
    ReadingPlace place = list.back();
    list.pop_back();
    return place;
}

}  // namespace

void ReadingHistory::Step(const ReadingPlace& from)
{
    Push(m_back, from, kMostPlaces);
    // A new step starts a new path, so the places ahead no longer apply.
    m_forward.clear();
}

std::optional<ReadingPlace> ReadingHistory::Back(const ReadingPlace& here)
{
    std::optional<ReadingPlace> place = Take(m_back);
    // With nowhere to go, here is not recorded and both lists stay as they were.
    if (place)
        Push(m_forward, here, kMostPlaces);
    return place;
}

std::optional<ReadingPlace> ReadingHistory::Forward(const ReadingPlace& here)
{
    std::optional<ReadingPlace> place = Take(m_forward);
    if (place)
        Push(m_back, here, kMostPlaces);
    return place;
}

void ReadingHistory::Clear()
{
    m_back.clear();
    m_forward.clear();
}

}  // namespace orvex
