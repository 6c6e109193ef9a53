// The text the pane's selection copies, as the clipboard and the primary
// selection offer it: CopiedText of a range of the shown entry, whose text
// does not change while it is shown. A short range is copied at once; a
// long one on a worker thread, which posts the text to the main loop and
// never waits on it. A new build cancels the one under way.
//
// The entry must outlive a build (or Cancel, which the pane calls before
// the document frees its entries).
#pragma once

#include "ui/WorkerBuild.h"

#include <functional>
#include <memory>
#include <string>

namespace orvex {

struct ContentsEntry;

class SelectionText {
public:
    using Text = std::shared_ptr<const std::string>;
    using Ready = std::function<void(const Text& text)>;

    // Builds the text of [from, to) of `entry` and calls `ready` with it on
    // the main loop: inside Build for a short range, later for a long one.
    // Cancels the build under way first.
    void Build(const ContentsEntry& entry, long long from, long long to, bool twoByteMarkers, Ready ready);
    // Drops the build under way: its `ready` is not called. Waits for the
    // worker to let go of the entry's text, which it does between two
    // source lines.
    void Cancel() { m_worker.Cancel(); }
    // A build is under way on the worker.
    bool IsBuilding() const { return m_worker.IsBuilding(); }

    // Ranges of at least this many places are built on the worker (a
    // quarter of a MiB copies in about 2 ms).
    static constexpr long long kWorkerFrom = 256 * 1024;

private:
    WorkerBuild<std::string> m_worker;
};

}  // namespace orvex
