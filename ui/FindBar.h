// The find bar over the text: a search entry, "Match full and half width",
// and what the search found. It searches the whole document entry by entry,
// also the entries a running load still adds, in slices on the main loop so
// the window never waits; a match selects its entry, scrolls to it and
// marks it. Enter and F3 find the next match, Shift+Enter and Shift+F3 the
// previous one, across entries and round the end.
#pragma once

#include "document/TextSearch.h"

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/searchbar.h>
#include <gtkmm/searchentry.h>

#include <memory>

namespace orvex {

class Document;
class TitlePane;
class TextBodyView;
struct ContentsEntry;

class FindBar : public Gtk::SearchBar {
public:
    // The document and the panes outlive the bar (not owned).
    FindBar(Document& document, TitlePane& tree, TextBodyView& text);
    ~FindBar() override;

    // Ctrl+F: shows the bar and puts the keyboard in its entry.
    void Open();
    // F3 and Shift+F3; the bar opens when it was closed.
    void FindNext() { Start(true); }
    void FindPrevious() { Start(false); }
    // A new document: the search forgets where it was.
    void Reset();

    Gtk::SearchEntry& Entry() { return m_entry; }
    Gtk::CheckButton& WidthCheck() { return m_width; }
    std::string StatusText() const { return m_status.get_text(); }
    bool IsSearching() const { return m_slices.connected(); }
    // The longest slice of searching so far, in microseconds.
    gint64 LongestSlice() const { return m_longestSlice; }

private:
    void Start(bool forward);
    bool Slice();
    // The entry after (before) `entry` in the document, or null.
    ContentsEntry* Neighbour(ContentsEntry* entry, bool forward) const;
    ContentsEntry* End(bool forward) const;
    void Found(ContentsEntry* entry, std::size_t offset, std::size_t length);
    void NotFound();
    void WaitForEntries();

    Document& m_document;
    TitlePane& m_tree;
    TextBodyView& m_text;
    Gtk::Box m_box{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::SearchEntry m_entry;
    Gtk::CheckButton m_width;
    Gtk::Label m_status;

    // The search under way.
    std::unique_ptr<TextMatcher> m_matcher;
    bool m_forward = true;
    ContentsEntry* m_at = nullptr;      // the entry being scanned
    std::size_t m_offset = 0;           // forward: the next byte to look at; backward: look before it
    std::size_t m_scanned = 0;          // backward: how far the scan of [0, m_offset) got
    bool m_hasCandidate = false;        // backward: the last match so far in m_at
    TextMatcher::Match m_candidate;
    ContentsEntry* m_startEntry = nullptr;
    std::size_t m_startOffset = 0;
    bool m_wrapped = false;
    sigc::connection m_slices;
    gint64 m_longestSlice = 0;

    // The last match shown: the next search goes on from it.
    ContentsEntry* m_matchEntry = nullptr;
    std::size_t m_matchOffset = 0;
    std::size_t m_matchLength = 0;
};

}  // namespace orvex
