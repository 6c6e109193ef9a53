#include "ui/TitlePane.h"

#include "ui/TextBodyView.h"
#include "document/ContentsEntry.h"
#include "document/ContentsList.h"

#include <glib.h>

namespace orvex {

namespace {

// A batch of insertions may take this long before the main loop gets a
// turn for input and painting.
constexpr long long kBatchMicroseconds = 8000;

}  // namespace

TitlePane::TitlePane() : m_tree(m_model, &m_focusStrip)
{
    m_scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    m_scroller.add(m_tree);
    // The tree starts one pixel down; the focus mark lies on that row.
    m_scroller.set_margin_top(1);
    add(m_scroller);
    add_overlay(m_focusStrip);
    set_overlay_pass_through(m_focusStrip, true);
    m_scroller.show_all();
    m_tree.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &TitlePane::OnSelectionChanged));
    // A pane that gets the focus hands it to its tree.
    signal_focus_in_event().connect([this](GdkEventFocus*) {
        m_tree.grab_focus();
        return false;
    });
    DeleteAllEntries();
}

TitlePane::~TitlePane()
{
    std::lock_guard<std::mutex> lock(m_serveMutex);
    if (m_serveSource)
        g_source_remove(m_serveSource);
}

void TitlePane::Observe(ContentsList& list)
{
    m_list = &list;
    list.AddObserver(*this);
}

void TitlePane::EntriesAdded(const ContentsList&, int, int)
{
    Wake();
}

void TitlePane::LoadEnded()
{
    m_ended.store(true, std::memory_order_release);
    Wake();
}

void TitlePane::Clearing()
{
    DeleteAllEntries();
}

// Below the priority of input and painting, so a long load never starves
// them; each turn links one time-bounded batch.
void TitlePane::Wake()
{
    std::lock_guard<std::mutex> lock(m_serveMutex);
    if (m_serveScheduled)
        return;
    m_serveScheduled = true;
    m_serveSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TitlePane::ServeInsertions, this, nullptr);
}

bool TitlePane::HasWork() const
{
    return m_ended.load(std::memory_order_acquire) || (m_list && m_linked < m_list->Count());
}

int TitlePane::ServeInsertions(void* self)
{
    auto* view = static_cast<TitlePane*>(self);
    view->LinkQueued(kBatchMicroseconds);
    // Looked at under the lock a notice takes, so none is missed.
    std::lock_guard<std::mutex> lock(view->m_serveMutex);
    if (view->HasWork())
        return G_SOURCE_CONTINUE;
    view->m_serveScheduled = false;
    view->m_serveSource = 0;
    return G_SOURCE_REMOVE;
}

bool TitlePane::LinkQueued(long long budgetMicroseconds, int lastSerial)
{
    if (!m_list)
        return false;
    // The end is read first: once it is set, the count is the load's last.
    const bool ended = m_ended.load(std::memory_order_acquire);
    const int count = m_list->Count();
    const gint64 started = g_get_monotonic_time();
    int linked = 0;
    while (m_linked < count && m_linked <= lastSerial) {
        Link(*m_list->FindBySerial(m_linked));
        ++m_linked;
        ++linked;
        if (budgetMicroseconds >= 0 && linked % 32 == 0 && g_get_monotonic_time() - started > budgetMicroseconds)
            break;
    }
    const bool tellEnd = ended && m_linked == count && m_ended.exchange(false);
    // The opening entry is shown once a batch: a first entry without text
    // is not laid out only to be left for the next one.
    SelectChosen();
    // Told after the batch, from the main loop: a handler may clear the
    // tree or open another document.
    const unsigned clears = m_clears;
    if (linked > 0 || tellEnd)
        m_entriesLinked.emit();
    if (tellEnd && clears == m_clears)
        m_loadEnded.emit();
    return m_linked < m_list->Count();
}

void TitlePane::Link(ContentsEntry& entry)
{
    TitleNode* node = m_model.Append(m_model.NodeOfSerial(entry.m_parent), ContentsTreeModel::MakeNode(&entry));
    // Kinds 0 and 1 are open, so their children show as they arrive.
    if (entry.m_kind == EntryKind::Top || entry.m_kind == EntryKind::Title)
        node->expanded = true;
    TitleNode* parent = node->parent;
    if (parent && parent->parent && parent->children.size() == 1 && parent->expanded)
        m_tree.Expand(parent);
    const bool hasText = HasBodyText(entry);
    if (m_model.Count() == 1 || (m_choosingOpening && hasText)) {
        m_toSelect = node;
        m_choosingOpening = !hasText;
    }
}

void TitlePane::SelectChosen()
{
    TitleNode* node = m_toSelect;
    m_toSelect = nullptr;
    if (!node)
        return;
    m_selecting = true;
    m_tree.SelectNode(node);
    m_selecting = false;
}

bool TitlePane::SelectEntryWithText(int direction)
{
    TitleNode* selected = m_tree.SelectedNode();
    if (!selected)
        return false;
    // From the selected item on, in the tree's order: the cost follows the
    // items passed over, not the size of the tree.
    TitleNode* found = selected;
    do
        found = direction > 0 ? ContentsTreeModel::NextInTreeOrder(found)
                              : ContentsTreeModel::PreviousInTreeOrder(found);
    while (found && !(found->entry && HasBodyText(*found->entry)));
    if (!found)
        return false;
    m_tree.SelectNode(found);
    return true;
}

void TitlePane::FlushInsertions()
{
    LinkQueued(-1);
}

void TitlePane::FlushInsertionsThrough(int serial)
{
    LinkQueued(-1, serial);
}

bool TitlePane::HasQueuedInsertions()
{
    return HasWork();
}

void TitlePane::DeleteAllEntries()
{
    // No load runs: nothing is added meanwhile.
    m_clearing = true;
    ++m_clears;
    m_linked = 0;
    m_ended.store(false);
    m_choosingOpening = false;
    m_toSelect = nullptr;
    m_model.Clear();
    m_clearing = false;
}

void TitlePane::OnSelectionChanged()
{
    if (m_clearing)
        return;
    TitleNode* node = m_tree.SelectedNode();
    if (!m_selecting)
        m_choosingOpening = false;  // the reader's choice
    if (node)
        m_choose.emit(*node);
    if (node && m_textView)
        m_textView->ShowEntry(node->entry);
}

}  // namespace orvex
