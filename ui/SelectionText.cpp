#include "ui/SelectionText.h"

#include "layout/CopiedText.h"

#include <utility>

namespace orvex {

SelectionText::SelectionText()
{
    m_finished.connect(sigc::mem_fun(*this, &SelectionText::Finished));
}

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
    // The builder outlives the worker: Cancel joins it.
    m_worker = std::jthread([this, &entry, from, to, twoByteMarkers, build](std::stop_token stop) {
        auto text = std::make_shared<const std::string>(CopiedText(entry, from, to, twoByteMarkers, nullptr, stop));
        if (stop.stop_requested())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_result = std::move(text);
            m_resultBuild = build;
        }
        m_finished.emit();  // posts to the main loop; never waits on it
    });
}

void SelectionText::Finished()
{
    Text text;
    unsigned build = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        text = std::move(m_result);
        build = m_resultBuild;
    }
    if (!text || build != m_build)
        return;  // cancelled meanwhile
    // The worker has handed over its last word and is returning.
    m_worker.join();
    ++m_build;
    const Ready ready = std::move(m_ready);
    m_ready = nullptr;
    ready(text);
}

void SelectionText::Cancel()
{
    ++m_build;
    m_ready = nullptr;
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_result.reset();
}

}  // namespace orvex
