// The table of contents of the open document as it grows during loading: a
// chain of ContentsEntry records, newest first, each handed to the tree view
// as soon as it is made. Embedded in the document and living as long as it.
#pragma once

#include "document/ContentsEntry.h"
#include "document/ContentsViews.h"

#include <atomic>
#include <mutex>
#include <string>

namespace orvex {

// An entry whose body is text of the document: not a group, not the
// placeholder of a missing title or of empty contents, and not only blank
// lines (spaces, tabs and full-width spaces count as blank).
bool HasBodyText(const ContentsEntry& entry);

class ContentsList {
public:
    ContentsList() = default;
    ~ContentsList();
    ContentsList(const ContentsList&) = delete;
    ContentsList& operator=(const ContentsList&) = delete;

    // Loader thread only. Makes the entry, and first the "(No Contents)" or
    // "(No Named Title)" placeholder that its kind needs, links each as the
    // newest and inserts it into the tree view (outside the mutex). False
    // when an entry cannot be made or inserted; an entry whose insertion
    // failed stays in the chain with its serial.
    bool Append(SetextParser* parser, const std::string& title, int kind, const Byte* text, int length);

    // The entry with `serial`, or null (not made yet). Any thread.
    ContentsEntry* FindBySerial(int serial);

    // Window thread only, while no loader runs: empties the tree view and
    // frees every entry; serials start again at 0. Returns the tree view's
    // result (true without a tree view). Leaves m_title alone.
    bool Clear();

    // Number of entries made since the last Clear; the serial of the next.
    // Any thread: the window reads it while the loader adds entries.
    int Count() const { return m_count.load(std::memory_order_acquire); }

    // Body of the placeholders, "(empty)" in the user's language (Shift-JIS),
    // made once and kept for the life of the process.
    static const std::string& EmptyText();

    TreeItem m_topItem = 0;              // item of the newest kindTop entry
    TreeItem m_titleItem = 0;            // item of the newest kindTitle or kindNotes entry
    ContentsEntry* m_newest = nullptr;   // head of the chain; guarded by m_mutex
    std::atomic<int> m_count{0};         // written by the loader thread only
    // Guards the chain links and FindBySerial. Never held while the tree
    // view is called.
    std::mutex m_mutex;
    ContentsTreeView* m_treeView = nullptr;  // not owned; set by the tree view
    std::string m_title;                   // collection title of a contents file

private:
    // Makes one entry and links it as the newest; null on allocation failure.
    ContentsEntry* MakeEntry(SetextParser* parser, const std::string& title, int kind, const Byte* text,
                             int length);
    // Makes an entry and inserts it under `parent`; the new item, or 0.
    TreeItem AddEntry(TreeItem parent, SetextParser* parser, const std::string& title, int kind,
                      const Byte* text, int length);
};

}  // namespace orvex
