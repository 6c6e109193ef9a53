// The tree pane: the titles of the open document as a tree that grows while
// the loader thread parses. Selecting an item shows its entry in the text
// pane; the first item of an empty tree is selected as soon as it arrives.
//
// It observes the document's contents list. The loader thread's notices of
// new entries only wake the window; the window thread links the entries the
// list holds into the model in serial order, in batches of bounded time, so
// the loader never waits for the window and the window never stalls on a
// large document. Clearing the list empties the tree first.
#pragma once

#include "ui/FocusStrip.h"
#include "document/ContentsObserver.h"
#include "ui/TitleTree.h"
#include "ui/ContentsTreeModel.h"

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace orvex {

class ContentsList;
class TextBodyView;

class TitlePane : public Gtk::Overlay, private ContentsObserver {
public:
    TitlePane();
    ~TitlePane() override;

    // Window thread, before any load: shows the entries of `list` (not
    // owned; it outlives the pane's use of it).
    void Observe(ContentsList& list);
    // Selects the first entry with body text after (+1) or the last before
    // (-1) the selected one, in the tree's order; false when there is none.
    bool SelectEntryWithText(int direction);
    // A new document opens on its first entry with body text: while the
    // window's own first choice shows none, the first one that arrives is
    // selected. Ends when the reader selects an entry, or when whoever
    // restores a remembered position calls this.
    void KeepSelection() { m_choosingOpening = false; }

    // Window thread, from the main loop: a batch of insertions is in the
    // tree; the load has ended and all its items are in the tree.
    sigc::signal<void()>& signal_entries_linked() { return m_entriesLinked; }
    sigc::signal<void()>& signal_load_ended() { return m_loadEnded; }

    // Window thread: links every entry of the list now, whatever it takes
    // (tests and the find bar use it to catch up with the loader).
    void FlushInsertions();
    // Window thread: links the entries the list holds up to the one of
    // `serial`, and no further: the bookmark return needs its target in the
    // tree, not the million entries after it.
    void FlushInsertionsThrough(int serial);
    // Entries in the list but not yet in the tree, or an end not yet told.
    bool HasQueuedInsertions();

    TitleTree& Tree() { return m_tree; }
    ContentsTreeModel& Model() { return m_model; }

    // The text pane (not owned) that shows the selected entry.
    void ShowEntriesIn(TextBodyView& view) { m_textView = &view; }
    // The selection moves to `node`, before the text pane shows its entry
    // (the pane still shows the place being left).
    sigc::signal<void(const TitleNode& node)>& signal_choose() { return m_choose; }

private:
    // ContentsObserver: the loader thread's notices wake the window; a
    // clearing of the list empties the tree.
    void EntriesAdded(const ContentsList& list, int first, int end) override;
    void LoadEnded() override;
    void Clearing() override;

    // Any thread: makes sure the window links what the list holds.
    void Wake();
    static int ServeInsertions(void* self);
    // Whether the list holds entries not yet linked, or the end of the
    // load is still to be told.
    bool HasWork() const;
    // Links entries for at most `budgetMicroseconds` (< 0: all), none past
    // the one of `lastSerial`; returns true when some are left.
    bool LinkQueued(long long budgetMicroseconds, int lastSerial = INT_MAX);
    void Link(ContentsEntry& entry);
    // Deletes every item.
    void DeleteAllEntries();
    // Selects the entry Link chose for the opening, if any.
    void SelectChosen();
    void OnSelectionChanged();

    ContentsTreeModel m_model;
    FocusStrip m_focusStrip;
    Gtk::ScrolledWindow m_scroller;
    TitleTree m_tree;

    ContentsList* m_list = nullptr;    // not owned
    int m_linked = 0;                  // entries linked into the model, by serial from 0
    unsigned m_clears = 0;             // times the tree was emptied
    std::atomic<bool> m_ended{false};  // the load has ended and that is not yet told
    std::mutex m_serveMutex;           // guards m_serveScheduled and m_serveSource
    bool m_serveScheduled = false;
    unsigned m_serveSource = 0;
    TitleNode* m_toSelect = nullptr;  // the opening Link chose in this batch
    sigc::signal<void()> m_entriesLinked;
    sigc::signal<void()> m_loadEnded;
    sigc::signal<void(const TitleNode& node)> m_choose;
    TextBodyView* m_textView = nullptr;  // the window's text pane; not owned
    bool m_clearing = false;             // the tree empties: selection changes are not the reader's
    bool m_choosingOpening = false;      // see KeepSelection
    bool m_selecting = false;            // the pane itself selects
};

}  // namespace orvex
