#include "ui/FindBar.h"

#include "document/EntryText.h"

#include "document/Document.h"
#include "layout/TextOffsets.h"
#include "platform/CodePage.h"
#include "ui/AccessibleNames.h"
#include "ui/TextBodyView.h"
#include "ui/TitlePane.h"

#include <glib/gi18n.h>
#include <glibmm/main.h>
#include <glibmm/ustring.h>

#include <limits>

namespace orvex {

namespace {

// One slice of searching: short beside a frame, so input and paints go on.
constexpr gint64 kSliceMicroseconds = 4000;
// Bytes scanned between looks at the clock.
constexpr std::size_t kStepBytes = 64 * 1024;
// How long a search at the end of what is loaded waits for more.
constexpr unsigned kWaitMilliseconds = 20;
// The count's place in an entry it has not begun to scan.
constexpr long long kNotBegun = std::numeric_limits<long long>::min();

bool HasBody(const ContentsEntry* entry)
{
    return entry->m_text && entry->m_length > 0 && !entry->HasEmptyBody();
}

// The places of an entry that a search reads, as the page shows them: its
// title (or subhead) line, then its body; see TextOffsets.h. A placeholder's
// title is the program's words, not the document's, and is not searched.
long long SearchBegin(const ContentsEntry& entry)
{
    return entry.m_placeholder == Placeholder::None ? EntryBegin(entry) : 0;
}

// The UTF-8 body searched in (TextOf), none for a placeholder's.
std::string_view Body(const ContentsEntry& entry)
{
    return HasBody(&entry) ? TextOf(entry).body : std::string_view();
}

const Byte* BodyBytes(const ContentsEntry& entry)
{
    return reinterpret_cast<const Byte*>(Body(entry).data());
}

long long SearchEnd(const ContentsEntry& entry)
{
    return static_cast<long long>(Body(entry).size());
}

const Byte* TitleBytes(const ContentsEntry& entry)
{
    return reinterpret_cast<const Byte*>(TextOf(entry).title.data());
}

// The byte at `place` of the entry, in its title or its body.
const Byte* PlaceBytes(const ContentsEntry& entry, long long place)
{
    return place < 0 ? TitleBytes(entry) + (place + TitleLength(entry) + 1) : BodyBytes(entry) + place;
}

// The length of the character at `place`.
long long CharLengthAt(const ContentsEntry& entry, long long place)
{
    if (place < 0) {
        const long long title = TitleLength(entry);
        return static_cast<long long>(TextMatcher::CharLength(TitleBytes(entry), static_cast<std::size_t>(title),
                                                              static_cast<std::size_t>(place + title + 1)));
    }
    return static_cast<long long>(
        TextMatcher::CharLength(BodyBytes(entry), Body(entry).size(), static_cast<std::size_t>(place)));
}

}  // namespace

FindBar::FindBar(Document& document, TitlePane& tree, TextBodyView& text)
    : m_document(document), m_tree(tree), m_text(text)
{
    m_width.set_label(_("Match full and half width"));
    m_textCleared = m_text.signal_cleared().connect([this] { Reset(); });
    m_entry.set_width_chars(28);
    m_box.pack_start(m_entry, Gtk::PACK_SHRINK);
    m_box.pack_start(m_width, Gtk::PACK_SHRINK);
    m_box.pack_start(m_status, Gtk::PACK_SHRINK);
    add(m_box);
    set_show_close_button(true);
    NameUnnamedButtons(*this, _("Close"));
    SetAccessibleName(m_entry, _("Find"));
    m_entry.set_tooltip_text(_("Find text in the document"));
    m_width.set_tooltip_text(_("Match full and half width"));
    // A screen reader says what the search found: the status is the
    // entry's description, told as it changes.
    AnnounceThrough(m_status, m_entry);
    connect_entry(m_entry);
    // Enter and Shift+Enter in the entry; F3 reaches the window's action.
    m_entry.signal_key_press_event().connect(
        [this](GdkEventKey* event) {
            if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter)
                return false;
            Start(!(event->state & GDK_SHIFT_MASK));
            return true;
        },
        false);
    m_entry.signal_search_changed().connect([this] {
        // A new pattern starts again from where the reader is.
        m_matchEntry = nullptr;
        m_text.ShowMatch(nullptr, nullptr);
        if (m_entry.get_text().empty()) {
            m_slices.disconnect();
            m_counting.disconnect();
            m_status.set_text("");
        } else {
            Start(true);
        }
    });
    m_width.signal_toggled().connect([this] {
        m_matchEntry = nullptr;
        if (!m_entry.get_text().empty())
            Start(true);
    });
    signal_hide().connect([this] {
        m_slices.disconnect();
        m_counting.disconnect();
    });
    property_search_mode_enabled().signal_changed().connect([this] {
        if (!get_search_mode()) {
            m_slices.disconnect();
            m_counting.disconnect();
            m_text.ShowMatch(nullptr, nullptr);
            // The hidden entry must not keep the keyboard: the keys would go
            // to a widget no longer on screen, and the window's own be lost.
            if (m_entry.is_focus())
                m_text.Area().grab_focus();
        }
    });
}

FindBar::~FindBar()
{
    // The text view may clear its body after the bar has gone.
    m_textCleared.disconnect();
    m_slices.disconnect();
    m_counting.disconnect();
}

void FindBar::Open()
{
    // Opened once the key that asked has been released: the bar gives its
    // entry the keyboard, and the release must not reach the entry before
    // it is realized.
    if (get_search_mode()) {
        m_entry.grab_focus();
        return;
    }
    Glib::signal_idle().connect_once([this] {
        set_search_mode(true);
        m_entry.grab_focus();
    });
}

void FindBar::Reset()
{
    m_slices.disconnect();
    m_counting.disconnect();
    m_entryCounts.clear();
    m_matchEntry = nullptr;
    m_at = m_startEntry = nullptr;
    m_status.set_text("");
}

ContentsEntry* FindBar::Neighbour(ContentsEntry* entry, bool forward) const
{
    // The loader adds entries meanwhile; the list finds them without a lock.
    const ContentsList& list = m_document.m_contents;
    return forward ? list.Next(*entry) : list.Previous(*entry);
}

ContentsEntry* FindBar::End(bool forward) const
{
    const ContentsList& list = m_document.m_contents;
    return list.FindBySerial(forward ? 0 : list.Count() - 1);
}

long long FindBar::ScanEntry(const ContentsEntry& entry, long long from, long long to,
                             const std::function<bool(long long place, std::size_t length)>& found) const
{
    bool go = true;
    if (from < 0) {
        // The title; its line end at -1 never matches.
        const long long title = TitleLength(entry);
        const long long stop = std::min(to, -1LL);
        if (from < stop) {
            const std::size_t at = m_matcher->Scan(
                TitleBytes(entry), static_cast<std::size_t>(title), static_cast<std::size_t>(from + title + 1),
                static_cast<std::size_t>(stop + title + 1), kStepBytes, [&](const TextMatcher::Match& m) {
                    return go = found(static_cast<long long>(m.offset) - title - 1, m.length);
                });
            from = static_cast<long long>(at) - title - 1;
            if (!go || from < stop)
                return from;
        }
        if (to <= 0)
            return to;
        from = 0;
    }
    const long long stop = std::min(to, SearchEnd(entry));
    if (from >= stop)
        return to;
    const std::size_t at = m_matcher->Scan(
        BodyBytes(entry), Body(entry).size(), static_cast<std::size_t>(from), static_cast<std::size_t>(stop),
        kStepBytes,
        [&](const TextMatcher::Match& m) { return go = found(static_cast<long long>(m.offset), m.length); });
    return go && static_cast<long long>(at) >= stop ? to : static_cast<long long>(at);
}

void FindBar::Start(bool forward)
{
    if (!get_search_mode())
        Open();
    const std::string pattern = m_entry.get_text().raw();
    m_slices.disconnect();
    m_counting.disconnect();
    if (pattern.empty())
        return;
    m_matcher = std::make_unique<TextMatcher>(pattern, m_width.get_active());
    if (pattern != m_countedPattern || m_width.get_active() != m_countedWidth) {
        m_entryCounts.clear();
        m_countedPattern = pattern;
        m_countedWidth = m_width.get_active();
    }
    m_forward = forward;
    m_wrapped = false;
    m_hasCandidate = false;
    // From the last match, else from the start of the shown entry (its end
    // going back), else from the document's first entry.
    if (m_matchEntry && m_matchEntry == m_text.ShownEntry()) {
        m_at = m_matchEntry;
        m_offset = forward ? m_matchOffset + CharLengthAt(*m_at, m_matchOffset) : m_matchOffset;
    } else if (m_text.ShownEntry()) {
        m_at = m_text.ShownEntry();
        m_offset = forward ? SearchBegin(*m_at) : SearchEnd(*m_at);
    } else {
        m_at = End(true);
        m_offset = m_at ? SearchBegin(*m_at) : 0;
    }
    m_scanned = m_at ? SearchBegin(*m_at) : 0;
    m_startEntry = m_at;
    m_startOffset = m_offset;
    m_status.set_text(_("Searching\u2026"));
    m_slices = Glib::signal_idle().connect([this] { return Slice(); }, Glib::PRIORITY_DEFAULT_IDLE);
}

bool FindBar::Slice()
{
    const gint64 started = g_get_monotonic_time();
    gint64 searched = 0;  // when a match was found; showing it is the text view's work
    bool more = true;
    while (more && g_get_monotonic_time() - started < kSliceMicroseconds) {
        if (!m_at) {
            m_at = End(m_forward);
            if (!m_at && !m_document.IsLoading()) {
                NotFound();
                more = false;
            }
            if (!m_at) {
                WaitForEntries();
                return false;
            }
            m_offset = m_forward ? SearchBegin(*m_at) : SearchEnd(*m_at);
            m_scanned = SearchBegin(*m_at);
        }
        ContentsEntry* entry = m_at;
        const long long end = SearchEnd(*entry);
        const bool last = m_wrapped && entry == m_startEntry;
        if (m_forward) {
            // Round the end, the start entry is searched up to where it began.
            const long long to = last ? std::min(m_startOffset, end) : end;
            bool found = false;
            long long place = 0;
            std::size_t length = 0;
            if (m_offset < to)
                m_offset = ScanEntry(*entry, m_offset, to, [&](long long at, std::size_t matched) {
                    place = at;
                    length = matched;
                    found = true;
                    return false;
                });
            if (found) {
                searched = g_get_monotonic_time();
                Found(entry, place, length);
                more = false;
                break;
            }
            if (m_offset < to)
                continue;
        } else {
            // Backward: the last match starting before m_offset (round the
            // start, at or after the start offset).
            const long long limit = std::min(m_offset, end);
            if (m_scanned < limit) {
                m_scanned = ScanEntry(*entry, m_scanned, limit, [&](long long at, std::size_t matched) {
                    if (!last || at >= m_startOffset) {
                        m_candidateOffset = at;
                        m_candidateLength = matched;
                        m_hasCandidate = true;
                    }
                    return true;
                });
                if (m_scanned < limit)
                    continue;
            }
            if (m_hasCandidate) {
                searched = g_get_monotonic_time();
                Found(entry, m_candidateOffset, m_candidateLength);
                more = false;
                break;
            }
        }
        if (last) {
            NotFound();
            more = false;
            break;
        }
        // On to the next entry; at the end of the chain, wait for the loader
        // or go round.
        ContentsEntry* next = Neighbour(entry, m_forward);
        if (!next) {
            if (m_forward && m_document.IsLoading()) {
                // More entries are coming: look again in a moment, not at
                // every turn of the loop.
                m_longestSlice = std::max(m_longestSlice, g_get_monotonic_time() - started);
                WaitForEntries();
                return false;
            }
            next = End(m_forward);
            m_wrapped = true;
        }
        if (next == m_startEntry)
            m_wrapped = true;
        m_at = next;
        m_offset = m_forward ? SearchBegin(*next) : SearchEnd(*next);
        m_scanned = SearchBegin(*next);
        m_hasCandidate = false;
    }
    m_longestSlice = std::max(m_longestSlice, (searched ? searched : g_get_monotonic_time()) - started);
    return more;
}

void FindBar::WaitForEntries()
{
    ResumeLater(m_slices, &FindBar::Slice);
}

void FindBar::ResumeLater(sigc::connection& job, bool (FindBar::*slice)())
{
    job = Glib::signal_timeout().connect(
        [this, &job, slice] {
            job = Glib::signal_idle().connect([this, slice] { return (this->*slice)(); }, Glib::PRIORITY_DEFAULT_IDLE);
            return false;
        },
        kWaitMilliseconds);
}

void FindBar::Found(ContentsEntry* entry, long long offset, std::size_t length)
{
    m_matchEntry = entry;
    m_matchOffset = offset;
    m_matchLength = length;
    m_status.set_text("");
    if (m_text.ShownEntry() != entry) {
        m_tree.FlushInsertions();
        if (TitleNode* node = m_tree.Model().NodeOfEntry(*entry))
            m_tree.Tree().SelectNode(node);
        else
            m_text.ShowEntry(entry);
    }
    const Byte* start = PlaceBytes(*entry, offset);
    m_text.ShowMatch(start, start + length);
    StartCount();
}

void FindBar::StartCount()
{
    m_counting.disconnect();
    m_countSerial = 0;
    m_countTotal = m_countBefore = 0;
    m_countInEntry = m_countBeforeInEntry = 0;
    m_countOffset = kNotBegun;
    m_counting = Glib::signal_idle().connect([this] { return CountSlice(); }, Glib::PRIORITY_DEFAULT_IDLE);
}

bool FindBar::CountSlice()
{
    const gint64 started = g_get_monotonic_time();
    const int shownSerial = m_matchEntry ? m_matchEntry->m_serial : -1;
    while (g_get_monotonic_time() - started < kSliceMicroseconds) {
        ContentsEntry* entry = m_document.m_contents.FindBySerial(m_countSerial);
        if (!entry) {
            if (m_document.IsLoading()) {
                // The figure so far; it grows with the entries the load adds.
                m_status.set_text(Glib::ustring::compose(_("%1 of %2 so far"), m_countBefore + 1, m_countTotal));
                ResumeLater(m_counting, &FindBar::CountSlice);
                return false;
            }
            m_status.set_text(Glib::ustring::compose(_("%1 of %2"), m_countBefore + 1, m_countTotal));
            return false;
        }
        if (m_countOffset == kNotBegun)
            m_countOffset = SearchBegin(*entry);
        if (static_cast<std::size_t>(m_countSerial) >= m_entryCounts.size())
            m_entryCounts.resize(static_cast<std::size_t>(m_countSerial) + 1, -1);
        int& counted = m_entryCounts[static_cast<std::size_t>(m_countSerial)];
        // Entries counted before are taken whole; the shown match's entry is
        // scanned again for the matches before it.
        if (counted < 0 || m_countSerial == shownSerial) {
            const long long end = SearchEnd(*entry);
            if (m_countOffset < end) {
                m_countOffset = ScanEntry(*entry, m_countOffset, end, [&](long long place, std::size_t) {
                    ++m_countInEntry;
                    if (m_countSerial == shownSerial && place < m_matchOffset)
                        ++m_countBeforeInEntry;
                    return true;
                });
                if (m_countOffset < end)
                    continue;
            }
            counted = m_countInEntry;
        }
        m_countTotal += counted;
        if (m_countSerial < shownSerial)
            m_countBefore += counted;
        else if (m_countSerial == shownSerial)
            m_countBefore += m_countBeforeInEntry;
        ++m_countSerial;
        m_countInEntry = m_countBeforeInEntry = 0;
        m_countOffset = kNotBegun;
    }
    return true;
}

void FindBar::NotFound()
{
    m_counting.disconnect();
    m_status.set_text(_("Not found"));
    m_text.ShowMatch(nullptr, nullptr);
}

}  // namespace orvex
