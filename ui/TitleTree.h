// The tree control of the tree of titles: a tree view over the titles model,
// one column of titles, no header, with connecting lines, which marks its
// pane's FocusStrip while it has the keyboard focus.
//
// It listens to signals rather than overriding the widget's virtual
// functions: the C++ wrappers of those would wrap the model, which is a
// plain GObject model the C++ bindings do not know.
#pragma once

#include "ui/ContentsTreeModel.h"

#include <gtkmm/treeview.h>

namespace orvex {

class FocusStrip;

class TitleTree : public Gtk::TreeView {
public:
    // Shows `model` (not owned; it outlives the control). `strip` is the
    // pane's focus mark (not owned; may be null).
    TitleTree(ContentsTreeModel& model, FocusStrip* strip);

    ContentsTreeModel& Model() { return m_model; }

    // The caret (selected) item, or null.
    TitleNode* SelectedNode();
    // Makes `node` the caret item: its ancestors are expanded, it is
    // selected (which notifies the selection listeners) and scrolled into
    // view.
    void SelectNode(TitleNode* node);
    // The item shown below / above `node` (children of collapsed items are
    // skipped), or null at either end.
    TitleNode* NextVisible(TitleNode* node);
    TitleNode* PreviousVisible(TitleNode* node);
    bool IsExpanded(TitleNode* node);
    // Opens `node` now if its parents are open, else as soon as they are;
    // a node the user closes stays closed until the user opens it.
    void Expand(TitleNode* node);

private:
    static void OnRowExpanded(GtkTreeView* tree, GtkTreeIter* iter, GtkTreePath* path, gpointer self);
    static void OnRowCollapsed(GtkTreeView* tree, GtkTreeIter* iter, GtkTreePath* path, gpointer self);

    ContentsTreeModel& m_model;
    FocusStrip* m_strip;
};

}  // namespace orvex
