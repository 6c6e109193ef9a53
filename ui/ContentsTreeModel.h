// The tree model behind the tree of titles: a GtkTreeModel whose nodes keep
// their children in arrays, so appending an item and computing its path cost
// only the depth of the tree, not the number of its siblings (a document can
// have tens of thousands of titles under one parent). Nodes are linked in
// the order of their entries' serials, and a serial finds its node at once.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

struct ContentsEntry;

// One item: the entry it shows and its title in UTF-8. A node is made
// (MakeNode) and owned by the caller until Append links it into the model,
// which owns it from then on.
struct TitleNode {
    TitleNode* parent = nullptr;  // null only for the invisible root
    int index = 0;                // position among the parent's children
    std::vector<std::unique_ptr<TitleNode>> children;
    ContentsEntry* entry = nullptr;  // not owned
    std::string title;               // UTF-8
    bool expanded = false;           // shown open whenever it can be
};

class ContentsTreeModel {
public:
    enum class Column : gint { Title = 0, Entry = 1, Count = 2 };

    ContentsTreeModel();
    ~ContentsTreeModel();
    ContentsTreeModel(const ContentsTreeModel&) = delete;
    ContentsTreeModel& operator=(const ContentsTreeModel&) = delete;

    // The GObject the tree view shows; owned by this object.
    GtkTreeModel* Model() const { return m_model; }

    // Makes an unlinked node for `entry`, with its title as the window
    // words it.
    static std::unique_ptr<TitleNode> MakeNode(ContentsEntry* entry);

    // Window thread. Links `node` as the last child of `parent` (null: top
    // level) and tells the views. Nodes with entries come in serial order,
    // from 0. Returns the linked node.
    TitleNode* Append(TitleNode* parent, std::unique_ptr<TitleNode> node);
    // Window thread. Removes every node, telling the views row by row.
    void Clear();

    // Number of nodes in the whole tree.
    int Count() const { return m_count; }
    // The node of the entry with `serial`, or of an entry with its serial
    // (a worded copy); null when it is not linked (yet).
    TitleNode* NodeOfSerial(int serial) const;
    TitleNode* NodeOfEntry(const ContentsEntry& entry) const;
    TitleNode* FirstTopLevel() const;
    // Depth-first from `first`: the node, its children (recursively), then
    // its following siblings; the first node `match` accepts, or null.
    static TitleNode* FindDepthFirst(TitleNode* first, const std::function<bool(const TitleNode&)>& match);

    // The item after or before `node` in depth-first order (a node, its
    // children, then its following siblings); null past either end. Each
    // costs at most the depth of the tree.
    static TitleNode* NextInTreeOrder(TitleNode* node);
    static TitleNode* PreviousInTreeOrder(TitleNode* node);

    // Conversions between nodes and GTK iterators and paths. A path is
    // returned new (free it with gtk_tree_path_free).
    void IterOf(TitleNode* node, GtkTreeIter* iter) const;
    TitleNode* NodeOf(const GtkTreeIter* iter) const;
    GtkTreePath* PathOf(TitleNode* node) const;

private:
    GtkTreeModel* m_model = nullptr;
    int m_count = 0;
    std::vector<TitleNode*> m_bySerial;  // the linked nodes with entries, by serial
};

}  // namespace orvex
