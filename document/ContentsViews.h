// The two window-side views the document core talks to. The window code
// implements them with widgets; tests and the headless modes replace them
// with plain objects.
#pragma once

#include <cstdint>

namespace orvex {

struct ContentsEntry;

// Opaque handle of a tree item; 0 means none (and, as a parent, the top level).
using TreeItem = std::uintptr_t;

// The tree of titles, as the contents list and the document see it.
class ContentsTreeView {
public:
    virtual ~ContentsTreeView() = default;
    // Called on the loader thread. Inserts an item for `entry` as the last
    // child of `parent` (0: top level), with the entry as its data; returns
    // the new item, or 0 on failure. The items reach the window in the order
    // of the calls.
    virtual TreeItem InsertEntry(TreeItem parent, ContentsEntry* entry) = 0;
    // Called on the window thread. Deletes every item; returns true.
    virtual bool DeleteAllEntries() = 0;
    // True only while DeleteAllEntries runs; the body view shows nothing then.
    virtual bool IsClearing() const = 0;
    // Called on the loader thread when a load has ended, after its last
    // InsertEntry.
    virtual void LoadEnded() {}
};

// The text body view, as the document sees it.
class ContentsBodyView {
public:
    virtual ~ContentsBodyView() = default;
    // Forgets the shown entry and its lines, scrolls to the origin, repaints.
    virtual void ClearBody() = 0;
};

}  // namespace orvex
