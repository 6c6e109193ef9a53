/*
 * Turns the scroll position and the loaded contents into page, percentage, time and slider place.
 * Paint, page and link signals go through Schedule, which lets one idle call of Update serve a
 * whole burst; the end of the load calls Update directly. Update has m_progress take in the
 * contents first and then reads its figures. Jump goes the other way, from a document place to an
 * entry and an offset in it.
 */
#include "ui/ProgressReadout.h"

#include "document/Document.h"
#include "ui/TextBodyView.h"
#include "ui/TitlePane.h"

#include <glibmm/main.h>

#include <algorithm>
#include <cmath>

namespace orvex {

ProgressReadout::ProgressReadout(Document& document, TitlePane& tree, TextBodyView& text)
    : m_document(document), m_tree(tree), m_text(text)
{
    m_readout.set_margin_start(4);
    m_readout.set_margin_end(4);
    m_slider.signal_jump().connect([this](long long place) { Jump(place); });
    // Every scroll, layout step and new entry paints the pane.
    m_text.Area().signal_paint().connect([this](const Cairo::RefPtr<Cairo::Context>&) { Schedule(); });
    m_tree.signal_entries_linked().connect([this] { Schedule(); });
    m_text.signal_page_changed().connect([this](const TextBodyView::PageReadout&) { Schedule(); });
    m_tree.signal_load_ended().connect([this] {
        // Update comes first, since MarkTitles reads the entry lengths and starts that Follow
        // brings up to date.
        Update();
        m_slider.MarkTitles(m_progress, m_document.m_contents);
    });
}

ProgressReadout::~ProgressReadout()
{
    // The idle handler captures this, so it must not outlive the object.
    m_update.disconnect();
}

void ProgressReadout::Restart()
{
    m_progress.Clear();
    m_slider.clear_marks();
    Schedule();
}

void ProgressReadout::Schedule()
{
    if (!m_update.connected())
        m_update = Glib::signal_idle().connect([this] {
            Update();
            return false;
        });
}

void ProgressReadout::Update()
{
    m_progress.Follow(m_document.m_contents);
    const ContentsEntry* entry = m_text.ShownEntry();
    if (!entry) {
        m_readout.set_text("");
        m_slider.ShowPlace(0, m_progress.Total());
        return;
    }
    // The page in the entry: in scroll mode how many page turns the view is
    // along the reading direction (vertical pages go leftward from the right end).
    const ScrollPoint scroll = m_text.ScrollPosition();
    const ScrollSize view = m_text.ViewSize();
    const ScrollSize content = m_text.ContentSize();
    const bool vertical = m_text.ShownSettings().Vertical != 0;
    const long long extent = std::max(1, vertical ? view.width : view.height);
    const long long step = std::max(1, vertical ? m_text.PageStep().width : m_text.PageStep().height);
    const long long whole = vertical ? content.width : content.height;
    // Vertical text starts at the right end: with whole 1000 and extent 300, scroll.x 700 is the
    // start (0) and scroll.x 0 is the end (700).
    const long long along = std::max(0LL, vertical ? whole - extent - scroll.x : scroll.y);
    const bool atEnd = m_text.IsLaidOut() && along + extent >= whole;
    // Rounds the part past the first view up to whole steps: whole 1000, extent 300 and step 250
    // give 949 / 250 + 1 = 4 pages. Until the layout is done the count is 0.
    int pages = m_text.IsLaidOut() ? static_cast<int>(std::max(0LL, whole - extent + step - 1) / step + 1) : 0;
    int page = static_cast<int>(along / step) + 1;
    // The last turn can be shorter than a step: in that example the end lies at 700, which divides
    // to page 3, so the end is given the last number, 4.
    if (pages > 0)
        page = atEnd ? pages : std::min(page, pages);
    // In page mode the pane counts its own pages.
    const TextBodyView::PageReadout& paged = m_text.Readout();
    if (paged.page > 0) {
        page = paged.page;
        pages = paged.count;
    }

    // The place of the first character in view; the entry's end once its
    // end is in view.
    const long long length = m_progress.LengthOf(entry->m_serial);
    const long long offset = atEnd ? length : std::clamp(m_text.FirstVisibleOffset(), 0LL, length);
    const long long place = m_progress.StartOf(entry->m_serial) + offset;
    m_progress.ReadAt(place, g_get_monotonic_time());
    const long long total = m_progress.Total();
    // With no text at all the document counts as read through.
    const int percent = total > 0 ? static_cast<int>(place * 100 / total) : 100;
    const std::string text = ProgressText(page, pages, percent, m_progress.MinutesLeft(place), m_document.IsLoading());
    if (m_readout.get_text() != text)
        m_readout.set_text(text);
    m_slider.ShowPlace(place, total);
}

void ProgressReadout::Jump(long long place)
{
    long long offset = 0;
    const int serial = m_progress.Locate(place, offset);
    ContentsEntry* entry = serial >= 0 ? m_document.m_contents.FindBySerial(serial) : nullptr;
    if (!entry)
        return;
    // The entry has to be on show before the scroll, as the offset counts within it. An entry
    // without a tree node goes to the pane directly.
    if (!m_text.IsShown(entry)) {
        m_tree.FlushInsertions();
        if (TitleNode* node = m_tree.Model().NodeOfEntry(*entry))
            m_tree.Tree().SelectNode(node);
        else
            m_text.ShowEntry(entry);
    }
    m_text.ScrollToOffset(offset);
}

}  // namespace orvex
