/*
 * Turns a range of an entry into shared text, handed over directly or through a worker build,
 * depending on its length.
 */
#include "ui/SelectionText.h"

#include "layout/CopiedText.h"

#include <utility>

namespace orvex {

void SelectionText::Build(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers, Ready ready)
{
    // Comes before the length test, so a short copy also drops a long one under way, whose later
    // text would replace it.
    m_worker.Cancel();
    if (to - from < kWorkerFrom) {
        ready(std::make_shared<const std::string>(CopiedText(entry, from, to, twoByteMarkers)));
        return;
    }
    m_worker.Start(
        [&entry, from, to, twoByteMarkers](std::stop_token stop) {
            return std::make_shared<const std::string>(CopiedText(entry, from, to, twoByteMarkers, nullptr, stop));
        },
        std::move(ready));
}

}  // namespace orvex
