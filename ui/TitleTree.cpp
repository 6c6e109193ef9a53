/*
 * Shows the contents model as a single-column tree and keeps each node's `expanded` flag in step
 * with the rows GTK opens and closes. Nodes become paths through the model to reach the view, and
 * the view's iterators become nodes again on the way back; each path obtained here is freed here.
 * Opening a row comes back through the row-expanded handler, which carries on into its children.
 * The steps to a neighbouring row follow what the view has open.
 */
#include "ui/TitleTree.h"

#include "ui/FocusStrip.h"

#include <gtkmm/cellrenderertext.h>

namespace orvex {

TitleTree::TitleTree(ContentsTreeModel& model, FocusStrip* strip)
    : Glib::ObjectBase(nullptr), m_model(model), m_strip(strip)
{
    GtkTreeView* tree = gobj();
    gtk_tree_view_set_model(tree, model.Model());
    auto* renderer = Gtk::manage(new Gtk::CellRendererText);
    auto* column = Gtk::manage(new Gtk::TreeViewColumn);
    column->pack_start(*renderer, true);
    column->add_attribute(*renderer, "text", static_cast<int>(ContentsTreeModel::Column::Title));
    // Fixed row heights: with tens of thousands of rows the view must not
    // measure each one.
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    append_column(*column);
    // GTK accepts this mode only when every column has fixed sizing, so the column is set up and
    // appended first.
    set_fixed_height_mode(true);
    set_headers_visible(false);
    set_enable_tree_lines(true);
    set_show_expanders(true);
    set_enable_search(false);
    // SelectedNode relies on this: gtk_tree_selection_get_selected does not work with multiple
    // selection.
    get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    g_signal_connect(gobj(), "row-expanded", G_CALLBACK(&TitleTree::OnRowExpanded), this);
    g_signal_connect(gobj(), "row-collapsed", G_CALLBACK(&TitleTree::OnRowCollapsed), this);
    signal_focus_in_event().connect([this](GdkEventFocus*) {
        if (m_strip)
            m_strip->SetActive(true);
        return false;
    });
    signal_focus_out_event().connect([this](GdkEventFocus*) {
        if (m_strip)
            m_strip->SetActive(false);
        return false;
    });
}

TitleNode* TitleTree::SelectedNode()
{
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(gobj()), nullptr, &iter))
        return nullptr;
    return m_model.NodeOf(&iter);
}

void TitleTree::SelectNode(TitleNode* node)
{
    if (!node)
        return;
    GtkTreePath* path = m_model.PathOf(node);
    // The cursor needs a row whose ancestors are open: for path 0:3:2 this opens 0 and 0:3, but
    // not the row itself.
    if (gtk_tree_path_get_depth(path) > 1) {
        GtkTreePath* parent = gtk_tree_path_copy(path);
        gtk_tree_path_up(parent);
        gtk_tree_view_expand_to_path(gobj(), parent);
        gtk_tree_path_free(parent);
    }
    gtk_tree_view_set_cursor(gobj(), path, nullptr, FALSE);
    if (get_realized())
        gtk_tree_view_scroll_to_cell(gobj(), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
}

bool TitleTree::IsExpanded(TitleNode* node)
{
    GtkTreePath* path = m_model.PathOf(node);
    const bool expanded = gtk_tree_view_row_expanded(gobj(), path);
    gtk_tree_path_free(path);
    return expanded;
}

void TitleTree::Expand(TitleNode* node)
{
    // Set even without children, since GTK cannot open a childless row; TitlePane::Link calls this
    // again for the first child.
    node->expanded = true;
    if (node->children.empty())
        return;  // opens when its first child arrives
    GtkTreePath* path = m_model.PathOf(node);
    gtk_tree_view_expand_row(gobj(), path, FALSE);
    gtk_tree_path_free(path);
}

// A node that opens shows again those of its children that were open.
void TitleTree::OnRowExpanded(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self)
{
    auto* control = static_cast<TitleTree*>(self);
    TitleNode* node = control->m_model.NodeOf(iter);
    if (!node)
        return;
    node->expanded = true;
    // Expand opens one level and so raises this signal for the child, which restores the levels
    // below in turn.
    for (const auto& child : node->children)
        if (child->expanded && !child->children.empty())
            control->Expand(child.get());
}

// Only the closed row's flag is cleared; its descendants keep theirs, for OnRowExpanded to reopen.
void TitleTree::OnRowCollapsed(GtkTreeView*, GtkTreeIter* iter, GtkTreePath*, gpointer self)
{
    auto* control = static_cast<TitleTree*>(self);
    if (TitleNode* node = control->m_model.NodeOf(iter))
        node->expanded = false;
}

TitleNode* TitleTree::NextVisible(TitleNode* node)
{
    if (!node)
        return nullptr;
    if (!node->children.empty() && IsExpanded(node))
        return node->children.front().get();
    // Climbs until an ancestor has a later sibling: after the last child of top-level item 0 comes
    // item 1. The root has no parent and ends the climb.
    for (; node && node->parent; node = node->parent) {
        TitleNode* parent = node->parent;
        if (node->index + 1 < static_cast<int>(parent->children.size()))
            return parent->children[node->index + 1].get();
    }
    return nullptr;
}

TitleNode* TitleTree::PreviousVisible(TitleNode* node)
{
    if (!node || !node->parent)
        return nullptr;
    // Above a first child is its parent, except at top level, where the parent is the root, which
    // has no row.
    if (node->index == 0)
        return node->parent->parent ? node->parent : nullptr;
    TitleNode* previous = node->parent->children[node->index - 1].get();
    while (!previous->children.empty() && IsExpanded(previous))
        previous = previous->children.back().get();
    return previous;
}

}  // namespace orvex
