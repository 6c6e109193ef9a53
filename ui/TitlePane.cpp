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
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_serveSource)
        g_source_remove(m_serveSource);
}

TreeItem TitlePane::InsertEntry(TreeItem parent, ContentsEntry* entry)
{
    std::unique_ptr<TitleNode> node = ContentsTreeModel::MakeNode(entry);
    const TreeItem item = reinterpret_cast<TreeItem>(node.get());
    Queue({m_generation.load(), reinterpret_cast<TitleNode*>(parent), std::move(node)});
    return item;
}

void TitlePane::LoadEnded()
{
    Queue({m_generation.load(), nullptr, nullptr});
}

void TitlePane::Queue(QueuedInsertion insertion)
{
    bool schedule = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queued.push_back(std::move(insertion));
        if (!m_serveScheduled) {
            m_serveScheduled = true;
            schedule = true;
        }
    }
    if (schedule)
        ScheduleInsertions();
}

// Below the priority of input and painting, so a long load never starves
// them; each turn links one time-bounded batch.
void TitlePane::ScheduleInsertions()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_serveSource = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TitlePane::ServeInsertions, this, nullptr);
}

int TitlePane::ServeInsertions(void* self)
{
    auto* view = static_cast<TitlePane*>(self);
    const bool more = view->LinkQueued(kBatchMicroseconds);
    std::lock_guard<std::mutex> lock(view->m_queueMutex);
    if (more || !view->m_queued.empty())
        return G_SOURCE_CONTINUE;
    view->m_serveScheduled = false;
    view->m_serveSource = 0;
    return G_SOURCE_REMOVE;
}

bool TitlePane::LinkQueued(long long budgetMicroseconds)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (QueuedInsertion& insertion : m_queued)
            m_taken.push_back(std::move(insertion));
        m_queued.clear();
    }
    const gint64 started = g_get_monotonic_time();
    int linked = 0;
    bool ended = false;
    while (!m_taken.empty()) {
        QueuedInsertion insertion = std::move(m_taken.front());
        m_taken.pop_front();
        if (insertion.generation != m_generation.load())
            continue;  // queued before the tree was cleared
        if (!insertion.node) {
            ended = true;
            break;
        }
        Link(insertion);
        ++linked;
        if (budgetMicroseconds >= 0 && linked % 32 == 0 && g_get_monotonic_time() - started > budgetMicroseconds)
            break;
    }
    // The opening entry is shown once a batch: a first entry without text
    // is not laid out only to be left for the next one.
    SelectChosen();
    // Told after the batch, from the main loop: a handler may clear the
    // tree or open another document.
    const unsigned generation = m_generation.load();
    if (linked > 0 || ended)
        m_entriesLinked.emit();
    if (ended && generation == m_generation.load())
        m_loadEnded.emit();
    return !m_taken.empty();
}

void TitlePane::Link(QueuedInsertion& insertion)
{
    TitleNode* node = m_model.Append(insertion.parent, std::move(insertion.node));
    // Kinds 0 and 1 are open, so their children show as they arrive.
    if (node->entry && (node->entry->m_kind == kindTop || node->entry->m_kind == kindTitle))
        node->expanded = true;
    TitleNode* parent = node->parent;
    if (parent && parent->parent && parent->children.size() == 1 && parent->expanded)
        m_tree.Expand(parent);
    const bool hasText = node->entry && HasBodyText(*node->entry);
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
    TitleNode* found = nullptr;
    bool passed = false;
    ContentsTreeModel::FindDepthFirst(m_model.FirstTopLevel(), [&](const TitleNode& node) {
        if (&node == selected) {
            passed = true;
            return direction < 0;
        }
        const bool hasText = node.entry && HasBodyText(*node.entry);
        if (hasText && direction < 0)
            found = const_cast<TitleNode*>(&node);
        if (hasText && direction > 0 && passed) {
            found = const_cast<TitleNode*>(&node);
            return true;
        }
        return false;
    });
    if (!found)
        return false;
    m_tree.SelectNode(found);
    return true;
}

void TitlePane::FlushInsertions()
{
    LinkQueued(-1);
}

bool TitlePane::HasQueuedInsertions()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return !m_queued.empty() || !m_taken.empty();
}

bool TitlePane::DeleteAllEntries()
{
    m_clearing = 1;
    ++m_generation;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queued.clear();
    }
    m_taken.clear();
    m_choosingOpening = false;
    m_toSelect = nullptr;
    m_model.Clear();
    m_clearing = 0;
    return true;
}

void TitlePane::OnSelectionChanged()
{
    if (m_clearing)
        return;
    TitleNode* node = m_tree.SelectedNode();
    if (!m_selecting)
        m_choosingOpening = false;  // the reader's choice
    if (node && m_textView)
        m_textView->ShowEntry(node->entry);
}

}  // namespace orvex
