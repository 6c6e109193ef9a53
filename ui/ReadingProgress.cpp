/*
 * Turns the lengths of a document's entries into running sums, so that a position anywhere in it
 * is a single number of bytes. Entries are appended as they arrive, and binary search leads from a
 * number back to an entry. Calls reporting the reader's position add up bytes and time, from which
 * the pace and the minutes left follow.
 */
#include "ui/ReadingProgress.h"

#include "document/ContentsList.h"
#include "platform/TextFormat.h"

#include <glib/gi18n.h>

#include <algorithm>
#include <cmath>

namespace orvex {

// A fresh object brings back the single 0 in m_starts, which Total() and StartOf() need to be
// there.
void ReadingProgress::Clear()
{
    *this = ReadingProgress();
}

// Entries without text still add a sum, so that serials stay indexes: lengths 100, none and 50
// give 0, 100, 100, 150. An entry's length is not read again once taken.
void ReadingProgress::Follow(const ContentsList& list)
{
    const int count = list.Count();
    for (int serial = EntryCount(); serial < count; ++serial) {
        const ContentsEntry* entry = list.FindBySerial(serial);
        const bool text = entry && entry->m_text && entry->m_length > 0 && !entry->HasEmptyBody();
        m_starts.push_back(m_starts.back() + (text ? entry->m_length : 0));
    }
}

// A serial past the end gives the total, a negative one 0.
long long ReadingProgress::StartOf(int serial) const
{
    return m_starts[static_cast<std::size_t>(std::clamp(serial, 0, EntryCount()))];
}

long long ReadingProgress::LengthOf(int serial) const
{
    return serial < 0 || serial >= EntryCount() ? 0 : StartOf(serial + 1) - StartOf(serial);
}

int ReadingProgress::Locate(long long place, long long& offset) const
{
    offset = 0;
    if (Total() <= 0)
        return -1;
    // The clamp makes sure the search below finds an end past the place.
    place = std::clamp(place, 0LL, Total() - 1);
    // The first entry whose end lies past the place: it has text.
    const auto end = std::upper_bound(m_starts.begin() + 1, m_starts.end(), place);
    // With sums 0, 100, 100, 150, place 100 gives serial 2 at offset 0, passing over the empty
    // entry 1.
    const int serial = static_cast<int>(end - m_starts.begin()) - 1;
    offset = place - StartOf(serial);
    return serial;
}

// The first call just records the place. Steps back, jumps and long pauses are not counted, but
// the next step is measured from where they led.
void ReadingProgress::ReadAt(long long place, std::int64_t now)
{
    if (m_lastPlace >= 0) {
        const long long step = place - m_lastPlace;
        const std::int64_t pause = now - m_lastTime;
        if (step > 0 && step <= kLongestStep && pause > 0 && pause <= kLongestPause) {
            m_readBytes += step;
            m_readTime += pause;
        }
    }
    // Repeated calls at one place keep the time of arrival, so the whole stay counts once the
    // reader moves on.
    if (place != m_lastPlace) {
        m_lastPlace = place;
        m_lastTime = now;
    }
}

double ReadingProgress::Pace() const
{
    if (!IsPaceMeasured() || m_readBytes <= 0)
        return kDefaultPace;
    // 60e6 microseconds make a minute: 3000 bytes in 90 seconds give 2000 a minute.
    return static_cast<double>(m_readBytes) * 60e6 / static_cast<double>(m_readTime);
}

long long ReadingProgress::MinutesLeft(long long place) const
{
    const long long rest = std::max(0LL, Total() - place);
    // At a pace of 1000, 1001 bytes left take 2 minutes; 0 comes out just when nothing is left,
    // which ProgressText() words as the end.
    return static_cast<long long>(std::ceil(static_cast<double>(rest) / Pace()));
}

std::string ProgressText(int page, int pages, int percent, long long minutesLeft, bool loading)
{
    const std::string separator = " \u00B7 ";
    std::string text = pages > 0 ? FormatText(_("Page %d of %d"), page, pages) : FormatText(_("Page %d"), page);
    text += separator;
    text += loading ? FormatText(_("%d%% of what is loaded"), percent) : FormatText(_("%d%%"), percent);
    text += separator;
    if (minutesLeft <= 0)
        text += _("at the end");
    else if (minutesLeft < 60)
        text += FormatText(_("%lld min left"), minutesLeft);
    else
        text += FormatText(_("%lld h %lld min left"), minutesLeft / 60, minutesLeft % 60);
    return text;
}

}  // namespace orvex
