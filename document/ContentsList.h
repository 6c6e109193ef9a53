// The table of contents of the open document, the tree of its entries, as
// it grows during loading. Entries are compact records kept in segments that
// never move, so a serial finds its entry, its parent and its neighbours in
// constant time on any thread, without a lock, while the loader appends.
// Titles are kept in blocks of their own. Observers hear of each addition.
// Embedded in the document and living as long as it.
#pragma once

#include "document/ContentsEntry.h"
#include "document/ContentsObserver.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

class ContentsList {
public:
    ContentsList() = default;
    ~ContentsList();
    ContentsList(const ContentsList&) = delete;
    ContentsList& operator=(const ContentsList&) = delete;

    // Window thread, before any load: `observer` (not owned, outliving the
    // list's loads) hears of every addition, end of load and clearing, in
    // the order observers were added.
    void AddObserver(ContentsObserver& observer);
    void RemoveObserver(ContentsObserver& observer);

    // Before any load: keep each addition's entries and titles only while
    // the observers are told of it, reusing their memory for the next, for
    // a listing that prints entries as they come and never looks back.
    // FindBySerial then finds only the entries of the addition being told;
    // serials, parents and notices are as when every entry is kept.
    void SetKeepOnlyNewest(bool newest) { m_keepOnlyNewest = newest; }

    // Loader thread only. Adds the entry `found` of `parser` (null for the
    // groups of a contents file, which belong to no parser), and first the
    // "(No Contents)" or "(No Named Title)" placeholder that its kind
    // needs, then tells the observers. The title is kept in UTF-8, decoded
    // from Shift-JIS unless `titleIsUtf8`. False when memory runs out.
    bool Append(SetextParser* parser, const FoundEntry& found, bool titleIsUtf8 = false);
    // Loader thread only: tells the observers the load has ended.
    void EndLoad();

    // The entry with `serial`, or null (not made yet). Any thread.
    ContentsEntry* FindBySerial(int serial) const;
    // The parent of `entry`; null at the top level. Any thread.
    ContentsEntry* Parent(const ContentsEntry& entry) const { return FindBySerial(entry.m_parent); }
    // The entry made just after or before `entry`, in the order of the
    // text; null at either end. Any thread.
    ContentsEntry* Next(const ContentsEntry& entry) const { return FindBySerial(entry.m_serial + 1); }
    ContentsEntry* Previous(const ContentsEntry& entry) const { return FindBySerial(entry.m_serial - 1); }

    // Window thread only, while no loader runs: tells the observers, then
    // frees every entry; serials start again at 0. Leaves m_title alone.
    void Clear();
    // True only while Clear tells the observers.
    bool IsClearing() const { return m_clearing; }

    // Number of entries made since the last Clear; the serial of the next.
    // Any thread: the window reads it while the loader adds entries.
    int Count() const { return m_count.load(std::memory_order_acquire); }

    std::string m_title;  // collection title of a contents file

private:
    // Segment k holds 1 << (kFirstSegmentBits + k) entries: the entries never move.
    static constexpr int kFirstSegmentBits = 8;
    static constexpr int kSegments = 32 - kFirstSegmentBits;

    // Where the entry with `serial` lies.
    static void Locate(int serial, int& segment, int& index);
    // Makes the next entry, counted only when Append ends; null without memory.
    ContentsEntry* MakeEntry(SetextParser* parser, const FoundEntry& found, int parent, bool titleIsUtf8 = true);
    // Room for a title of at most `most` bytes and its NUL, at the free end
    // of the last title block (a new block when it has none); null when
    // memory runs out. KeepTitle then keeps `length` of them, NUL added.
    char* TitleRoom(std::size_t most);
    const char* KeepTitle(std::size_t length);
    // With m_keepOnlyNewest, at the start of an addition: the entries and
    // titles of the last one are let go, their memory used again.
    void ForgetTold();
    void FreeAll();

    // Raw storage, large blocks mapped with large pages: an entry is
    // constructed when it is made, so a segment's pages are touched only as
    // it fills. Entries need no destruction.
    std::array<ContentsEntry*, kSegments> m_segments{};
    // Written by the loader thread only; released after each entry is filled.
    std::atomic<int> m_count{0};
    int m_made = 0;  // entries filled, counted or not; loader thread
    bool m_keepOnlyNewest = false;
    int m_oldestKept = 0;  // with m_keepOnlyNewest: serial of the first entry of the addition being made or told

    // Title bytes, in blocks that never move, each larger than the last up
    // to a limit; loader thread.
    struct TitleBlock {
        char* data;
        std::size_t size;
    };
    std::vector<TitleBlock> m_titleBlocks;
    char* m_titleFree = nullptr;
    std::size_t m_titleRoom = 0;

    int m_topEntry = -1;    // serial of the newest EntryKind::Top entry
    int m_titleEntry = -1;  // serial of the newest EntryKind::Title or EntryKind::Notes entry
    bool m_clearing = false;
    std::vector<ContentsObserver*> m_observers;
};

}  // namespace orvex
