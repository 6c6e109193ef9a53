// What watches a ContentsList: the tree of titles, the text pane, the
// headless listing. The list tells it of new entries as they are added and
// of the end of a load; the observer reads the entries from the list.
#pragma once

namespace orvex {

class ContentsList;

class ContentsObserver {
public:
    virtual ~ContentsObserver() = default;
    // On the thread that parses, outside any lock of the list: the entries
    // with serials [first, end) are in the list, each under the earlier
    // entry its m_parent names. Notices come in serial order; one may
    // carry several entries. The observer must not make the parse wait on
    // another thread.
    virtual void EntriesAdded(const ContentsList& list, int first, int end) = 0;
    // On the thread that parses: the load has ended, after its last notice.
    virtual void LoadEnded() {}
    // Window thread, while no load runs: every entry is about to be freed;
    // let go of any you hold or show.
    virtual void Clearing() {}
};

}  // namespace orvex
