#include "ui/SelectionText.h"

#include "layout/CopiedText.h"

#include <glib.h>

#include <utility>

namespace orvex {

// A finished build, on its way from the worker to the main loop.
struct SelectionText::Posted {
    std::weak_ptr<Owner> owner;
    unsigned build = 0;
    Text text;
};

SelectionText::SelectionText() : m_owner(std::make_shared<Owner>(Owner{this})) {}

SelectionText::~SelectionText()
{
    Cancel();
}

void SelectionText::Build(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers, Ready ready)
{
    Cancel();
    if (to - from < kWorkerFrom) {
        ready(std::make_shared<const std::string>(CopiedText(entry, from, to, twoByteMarkers)));
        return;
    }
    m_ready = std::move(ready);
    const unsigned build = m_build;
    m_worker = std::jthread([&entry, from, to, twoByteMarkers, build,
                             owner = std::weak_ptr<Owner>(m_owner)](std::stop_token stop) {
        auto text = std::make_shared<const std::string>(CopiedText(entry, from, to, twoByteMarkers, nullptr, stop));
        if (stop.stop_requested())
            return;
        // Queued on the main loop always (an invoke may run it here, when
        // the loop is not running at that moment).
        g_idle_add_full(G_PRIORITY_DEFAULT, &SelectionText::Deliver, new Posted{owner, build, std::move(text)},
                        [](void* data) { delete static_cast<Posted*>(data); });
    });
}

int SelectionText::Deliver(void* data)
{
    const Posted& posted = *static_cast<Posted*>(data);
    const std::shared_ptr<Owner> owner = posted.owner.lock();
    if (!owner || posted.build != owner->builder->m_build)
        return G_SOURCE_REMOVE;  // cancelled meanwhile
    SelectionText& self = *owner->builder;
    // The worker has posted its last word and is returning.
    self.m_worker.join();
    ++self.m_build;
    const Ready ready = std::move(self.m_ready);
    self.m_ready = nullptr;
    ready(posted.text);
    return G_SOURCE_REMOVE;
}

void SelectionText::Cancel()
{
    ++m_build;
    m_ready = nullptr;
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

}  // namespace orvex
