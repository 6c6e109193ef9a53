// The tree pane: the titles of the open document as a tree that grows while
// the loader thread parses. Selecting an item shows its entry in the text
// pane; the first item of an empty tree is selected as soon as it arrives.
//
// Insertions come from the loader thread. Each gets its item handle at once
// (the node is made there) and is queued; the window thread links the
// queued nodes into the model in order, in batches of bounded time, so the
// loader never waits for the window and the window never stalls on a large
// document. Clearing the tree drops what is still queued from the load
// before: those entries are about to be freed.
#pragma once

#include "ui/FocusStrip.h"
#include "document/ContentsViews.h"
#include "ui/TitleTree.h"
#include "ui/ContentsTreeModel.h"

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace orvex {

class TextBodyView;

class TitlePane : public Gtk::Overlay, public ContentsTreeView {
public:
    TitlePane();
    ~TitlePane() override;

    // Loader thread (any thread): queues an item for `entry` under `parent`
    // (0: top level) and returns its handle.
    TreeItem InsertEntry(TreeItem parent, ContentsEntry* entry) override;
    // Window thread: deletes every item, and every insertion still queued.
    bool DeleteAllEntries() override;
    // Selects the first entry with body text after (+1) or the last before
    // (-1) the selected one, in the tree's order; false when there is none.
    bool SelectEntryWithText(int direction);
    // A new document opens on its first entry with body text: while the
    // window's own first choice shows none, the first one that arrives is
    // selected. Ends when the reader selects an entry, or when whoever
    // restores a remembered position calls this.
    void KeepSelection() { m_choosingOpening = false; }
    bool IsClearing() const override { return m_clearing != 0; }
    // Loader thread: queues the end of the load behind its insertions.
    void LoadEnded() override;

    // Window thread, from the main loop: a batch of insertions is in the
    // tree; the load has ended and all its items are in the tree.
    sigc::signal<void()>& signal_entries_linked() { return m_entriesLinked; }
    sigc::signal<void()>& signal_load_ended() { return m_loadEnded; }

    // Window thread: links every queued insertion now, whatever it takes
    // (tests and the bookmark return use it to catch up with the loader).
    void FlushInsertions();
    // Insertions queued but not yet in the tree.
    bool HasQueuedInsertions();

    TitleTree& Tree() { return m_tree; }
    ContentsTreeModel& Model() { return m_model; }

    TextBodyView* m_textView = nullptr;  // the frame's text pane; not owned
    int m_clearing = 0;
    bool m_choosingOpening = false;  // see KeepSelection
    bool m_selecting = false;        // the pane itself selects

private:
    struct QueuedInsertion {
        unsigned generation;
        TitleNode* parent;
        std::unique_ptr<TitleNode> node;  // null: the load ended
    };
    void Queue(QueuedInsertion insertion);

    void ScheduleInsertions();
    static int ServeInsertions(void* self);
    // Links queued insertions for at most `budgetMicroseconds` (< 0: all);
    // returns true when some are left.
    bool LinkQueued(long long budgetMicroseconds);
    void Link(QueuedInsertion& insertion);
    // Selects the entry Link chose for the opening, if any.
    void SelectChosen();
    void OnSelectionChanged();

    ContentsTreeModel m_model;
    FocusStrip m_focusStrip;
    Gtk::ScrolledWindow m_scroller;
    TitleTree m_tree;

    std::atomic<unsigned> m_generation{0};
    std::mutex m_queueMutex;                  // guards m_queued and m_serveScheduled
    std::vector<QueuedInsertion> m_queued;    // from the loader, not yet taken
    bool m_serveScheduled = false;
    unsigned m_serveSource = 0;
    std::deque<QueuedInsertion> m_taken;      // window thread only
    TitleNode* m_toSelect = nullptr;          // the opening Link chose in this batch
    sigc::signal<void()> m_entriesLinked;
    sigc::signal<void()> m_loadEnded;
};

}  // namespace orvex
