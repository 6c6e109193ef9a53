// The find bar over the text: a search entry, "Match full and half width",
// and what the search found. It searches the whole document entry by entry,
// also the entries a running load still adds, in slices on the main loop so
// the window never waits; a match selects its entry, scrolls to it and
// marks it. Enter and F3 find the next match, Shift+Enter and Shift+F3 the
// previous one, across entries and round the end. Once a match is shown the
// bar counts the matches of the whole document, also in slices, and says
// which one it is: "3 of 12".
#pragma once

#include "document/TextSearch.h"

#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/searchbar.h>
#include <gtkmm/searchentry.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    bool IsCounting() const { return m_counting.connected(); }
    // The place of the last match shown in its entry, as TextOffsets.h
    // counts: negative in the title line.
    long long MatchPlace() const { return m_matchOffset; }
    // The longest slice of searching so far, in microseconds.
    gint64 LongestSlice() const { return m_longestSlice; }

private:
    void Start(bool forward);
    bool Slice();
    // The entry after (before) `entry` in the document, or null.
    ContentsEntry* Neighbour(ContentsEntry* entry, bool forward) const;
    ContentsEntry* End(bool forward) const;
    // Scans the places [from, to) of `entry` (its title line, then its body;
    // see SearchBegin) for about kStepBytes, calling `found` with each
    // match's place and length until it returns false. Returns where the
    // scan stopped: `to` when it is done.
    long long ScanEntry(const ContentsEntry& entry, long long from, long long to,
                        const std::function<bool(long long place, std::size_t length)>& found) const;
    void Found(ContentsEntry* entry, long long offset, std::size_t length);
    void NotFound();
    void WaitForEntries();
    // Counts the matches around the one shown, from the document's first
    // entry, and shows "N of M" when done.
    void StartCount();
    bool CountSlice();
    // Runs `slice` of `job` again on the idle loop after a short wait.
    void ResumeLater(sigc::connection& job, bool (FindBar::*slice)());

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
    ContentsEntry* m_at = nullptr;  // the entry being scanned
    // Places in m_at as TextOffsets.h counts them: the title's bytes are
    // negative, the body's from 0.
    long long m_offset = 0;       // forward: the next byte to look at; backward: look before it
    long long m_scanned = 0;      // backward: how far the scan up to m_offset got
    bool m_hasCandidate = false;  // backward: the last match so far in m_at
    long long m_candidateOffset = 0;
    std::size_t m_candidateLength = 0;
    ContentsEntry* m_startEntry = nullptr;
    long long m_startOffset = 0;
    bool m_wrapped = false;
    sigc::connection m_textCleared;  // the pane tells when its body goes
    sigc::connection m_slices;
    gint64 m_longestSlice = 0;

    // The last match shown: the next search goes on from it.
    ContentsEntry* m_matchEntry = nullptr;
    long long m_matchOffset = 0;  // a place as m_offset
    std::size_t m_matchLength = 0;

    // The count of matches: per entry serial, for m_countedPattern (-1 where
    // not counted yet), kept while the pattern stays.
    sigc::connection m_counting;
    std::string m_countedPattern;
    bool m_countedWidth = false;
    std::vector<int> m_entryCounts;
    int m_countSerial = 0;         // the entry being counted
    long long m_countOffset = 0;   // where its scan goes on
    int m_countInEntry = 0;        // matches of it so far
    int m_countBeforeInEntry = 0;  // of those, the ones before the shown match
    long long m_countTotal = 0;
    long long m_countBefore = 0;
};

}  // namespace orvex
