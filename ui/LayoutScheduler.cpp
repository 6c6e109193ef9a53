#include "ui/LayoutScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <utility>

namespace orvex {

namespace {

// Steps of whole source lines of about this many bytes.
constexpr std::size_t kStepBytes = 16 * 1024;
// The steps that fill the pane when an entry is shown (about two screens).
constexpr std::size_t kFirstStepBytes = 4 * 1024;
// Discarded lines are freed this many at a time.
constexpr std::size_t kFreedLines = 1000;

}  // namespace

LayoutScheduler::LayoutScheduler(BodyLayout& layout, std::function<bool()> slice)
    : m_layout(layout), m_slice(std::move(slice))
{
}

LayoutScheduler::~LayoutScheduler()
{
    if (m_freeing)
        g_source_remove(m_freeing);
    Stop();
}

bool LayoutScheduler::LayOutFor(gint64 microseconds, int wanted)
{
    if (!m_measure)
        return false;
    if (microseconds < 0)
        return m_layout.LayOutMore(*m_measure, SIZE_MAX);
    if (wanted <= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
        return m_layout.LayOutMore(*m_measure, kStepBytes, deadline);
    }
    // Small steps, and none past the one that fills the pane: the frame
    // that shows the page also paints it, and the rest comes in slices.
    do {
        if (!m_layout.LayOutMore(*m_measure, kFirstStepBytes))
            return false;
    } while (!m_layout.IsComplete() && m_layout.TotalExtent() < wanted);
    return true;
}

void LayoutScheduler::RunSlices()
{
    if (m_slices)
        g_source_remove(m_slices);
    m_slices = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &LayoutScheduler::OnSlice, this, nullptr);
}

gboolean LayoutScheduler::OnSlice(gpointer data)
{
    auto* self = static_cast<LayoutScheduler*>(data);
    const guint source = self->m_slices;
    const bool more = self->m_slice();
    // Stopped or started anew by the slice itself: this source is gone.
    if (self->m_slices != source)
        return G_SOURCE_REMOVE;
    if (!more)
        self->m_slices = 0;
    return more ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void LayoutScheduler::Stop()
{
    if (m_slices)
        g_source_remove(m_slices);
    m_slices = 0;
    m_measure.reset();
}

void LayoutScheduler::Discard()
{
    if (!m_layout.Lines().empty())
        m_discarded.push_back(std::move(m_layout.Lines()));
    m_layout.ClearLines();
    if (m_discarded.empty() || m_freeing)
        return;
    m_freeing = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &LayoutScheduler::OnFree, this, nullptr);
}

gboolean LayoutScheduler::OnFree(gpointer data)
{
    auto* self = static_cast<LayoutScheduler*>(data);
    if (self->FreeDiscarded(kFreeMicroseconds))
        return G_SOURCE_CONTINUE;
    self->m_freeing = 0;
    return G_SOURCE_REMOVE;
}

std::size_t LayoutScheduler::DiscardedLines() const
{
    std::size_t lines = 0;
    for (const BodyLayout::LineList& store : m_discarded)
        lines += store.size();
    return lines;
}

bool LayoutScheduler::FreeDiscarded(gint64 microseconds)
{
    const gint64 until = g_get_monotonic_time() + microseconds;
    while (!m_discarded.empty()) {
        if (!m_discarded.back().DropBack(kFreedLines))
            m_discarded.pop_back();
        if (g_get_monotonic_time() >= until)
            break;
    }
    return !m_discarded.empty();
}

}  // namespace orvex
