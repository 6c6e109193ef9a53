/*
 * Works through the text in a low-priority idle source, one slice per call of Step, which returns
 * true to be called again.
 */
#include "ui/FacelessCount.h"

#include "render/FaceCoverage.h"

#include <glibmm/main.h>

#include <algorithm>
#include <utility>

namespace orvex {

void FacelessCount::Start(std::string_view text, std::function<bool()> stillShown,
                          std::function<void(std::size_t)> done)
{
    Cancel();
    m_text = text;
    m_done = 0;
    m_count = 0;
    m_stillShown = std::move(stillShown);
    m_tell = std::move(done);
    m_idle = Glib::signal_idle().connect([this] { return Step(); }, Glib::PRIORITY_LOW);
}

void FacelessCount::Cancel()
{
    m_idle.disconnect();
    Reset();
}

void FacelessCount::Reset()
{
    m_text = {};
    m_tell = nullptr;
    m_stillShown = nullptr;
}

bool FacelessCount::Step()
{
    // Asked before the text is read, since the view may dangle once this says false.
    if (!m_stillShown || !m_stillShown()) {
        Reset();
        return false;
    }
    // A slice ends before a character's continuation bytes, never inside it.
    std::size_t end = std::min(m_text.size(), m_done + kSliceBytes);
    // If a three-byte character begins on the slice's last byte, end moves on by two.
    while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
        ++end;
    m_count += CountFaceless(m_text.substr(m_done, end - m_done));
    m_done = end;
    if (m_done < m_text.size())
        return true;
    // Taken out before Reset clears it; the call comes last, as a Reset after it would wipe any
    // count it starts.
    auto tell = std::move(m_tell);
    const std::size_t count = m_count;
    Reset();  // the source ends as this returns false
    if (tell)
        tell(count);
    return false;
}

}  // namespace orvex
