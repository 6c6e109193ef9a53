/*
 * Serves a tree of title nodes to GTK views through the GtkTreeModel interface. A small GObject
 * owns an invisible root node, and its callbacks turn paths and iterators into nodes and back; an
 * iterator carries a node's address and the store's stamp. The C++ class holds a reference to that
 * object: Append links a node in, files it by its entry's serial and signals the views, and Clear
 * empties the tree. The lookups and walks rely on the parent pointer and index that Append sets.
 */
#include "ui/ContentsTreeModel.h"

#include "document/ContentsEntry.h"
#include "ui/PlaceholderWords.h"

namespace orvex {

namespace {

// The GObject side: an instance that holds the invisible root node.
struct TitleStore {
    GObject parent;
    TitleNode* root;  // owned
    int stamp;
};

struct TitleStoreClass {
    GObjectClass parentClass;
};

GType TitleStoreType();
void TitleStoreModelInit(GtkTreeModelIface* iface);

G_DEFINE_TYPE_WITH_CODE(TitleStore, title_store, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, TitleStoreModelInit))

GType TitleStoreType()
{
    return title_store_get_type();
}

TitleStore* Store(GtkTreeModel* model)
{
    return reinterpret_cast<TitleStore*>(model);
}

void title_store_init(TitleStore* self)
{
    self->root = new TitleNode;
    self->stamp = g_random_int();
}

// Runs when the last reference goes, which may be a view's. Chaining up to the parent class must
// come last.
void TitleStoreFinalize(GObject* object)
{
    delete reinterpret_cast<TitleStore*>(object)->root;
    G_OBJECT_CLASS(title_store_parent_class)->finalize(object);
}

void title_store_class_init(TitleStoreClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = TitleStoreFinalize;
}

// A null iterator, or one from before the last Clear, gives null. The stamp is compared before the
// node address is used, so a freed node is not touched.
TitleNode* NodeFromIter(GtkTreeModel* model, const GtkTreeIter* iter)
{
    if (!iter || iter->stamp != Store(model)->stamp)
        return nullptr;
    return static_cast<TitleNode*>(iter->user_data);
}

// A null node means there is no such row: the iterator is zeroed and GTK gets FALSE, so callers
// can pass a lookup's result straight in.
gboolean SetIter(GtkTreeModel* model, GtkTreeIter* iter, TitleNode* node)
{
    if (!node) {
        *iter = GtkTreeIter{};
        return FALSE;
    }
    iter->stamp = Store(model)->stamp;
    iter->user_data = node;
    iter->user_data2 = nullptr;
    iter->user_data3 = nullptr;
    return TRUE;
}

TitleNode* ChildAt(TitleNode* parent, int n)
{
    if (!parent || n < 0 || n >= static_cast<int>(parent->children.size()))
        return nullptr;
    return parent->children[n].get();
}

GtkTreeModelFlags GetFlags(GtkTreeModel*)
{
    // Nodes are separate heap objects, so the address in an iterator stays good while rows are
    // appended; Clear ends that by changing the stamp.
    return GTK_TREE_MODEL_ITERS_PERSIST;
}

gint GetNColumns(GtkTreeModel*)
{
    return static_cast<gint>(ContentsTreeModel::Column::Count);
}

GType GetColumnType(GtkTreeModel*, gint column)
{
    return column == static_cast<gint>(ContentsTreeModel::Column::Title) ? G_TYPE_STRING : G_TYPE_POINTER;
}

// Walks down from the root, one index per level: path 2:0 is the first child of the third
// top-level row.
gboolean GetIter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path)
{
    int depth = 0;
    const int* indices = gtk_tree_path_get_indices_with_depth(path, &depth);
    TitleNode* node = Store(model)->root;
    for (int i = 0; i < depth && node; ++i)
        node = ChildAt(node, indices[i]);
    // An empty path leaves the walk at the root, which is not a row, so it is refused here.
    return SetIter(model, iter, depth > 0 ? node : nullptr);
}

GtkTreePath* GetPath(GtkTreeModel* model, GtkTreeIter* iter)
{
    TitleNode* node = NodeFromIter(model, iter);
    GtkTreePath* path = gtk_tree_path_new();
    // Stops at the root, the node without a parent, so the root adds no index; a stale iterator
    // yields an empty path.
    for (; node && node->parent; node = node->parent)
        gtk_tree_path_prepend_index(path, node->index);
    return path;
}

// The value is initialised even for a stale iterator, because the caller goes on to read and unset
// it.
void GetValue(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value)
{
    TitleNode* node = NodeFromIter(model, iter);
    if (column == static_cast<gint>(ContentsTreeModel::Column::Title)) {
        g_value_init(value, G_TYPE_STRING);
        g_value_set_string(value, node ? node->title.c_str() : "");
    } else {
        g_value_init(value, G_TYPE_POINTER);
        g_value_set_pointer(value, node ? node->entry : nullptr);
    }
}

gboolean IterNext(GtkTreeModel* model, GtkTreeIter* iter)
{
    TitleNode* node = NodeFromIter(model, iter);
    return SetIter(model, iter, node ? ChildAt(node->parent, node->index + 1) : nullptr);
}

gboolean IterPrevious(GtkTreeModel* model, GtkTreeIter* iter)
{
    TitleNode* node = NodeFromIter(model, iter);
    return SetIter(model, iter, node ? ChildAt(node->parent, node->index - 1) : nullptr);
}

// GTK passes a null parent to mean the top level, hence the root; a stale iterator gives null,
// which the callers treat as having no children.
TitleNode* ParentOrRoot(GtkTreeModel* model, GtkTreeIter* parent)
{
    return parent ? NodeFromIter(model, parent) : Store(model)->root;
}

gboolean IterChildren(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent)
{
    return SetIter(model, iter, ChildAt(ParentOrRoot(model, parent), 0));
}

gboolean IterHasChild(GtkTreeModel* model, GtkTreeIter* iter)
{
    TitleNode* node = NodeFromIter(model, iter);
    return node && !node->children.empty();
}

gint IterNChildren(GtkTreeModel* model, GtkTreeIter* iter)
{
    TitleNode* node = ParentOrRoot(model, iter);
    return node ? static_cast<gint>(node->children.size()) : 0;
}

gboolean IterNthChild(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n)
{
    return SetIter(model, iter, ChildAt(ParentOrRoot(model, parent), n));
}

gboolean IterParent(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* child)
{
    TitleNode* node = NodeFromIter(model, child);
    TitleNode* parent = node ? node->parent : nullptr;
    // Only the root has no parent, so a top-level row reports none instead of exposing the root.
    return SetIter(model, iter, parent && parent->parent ? parent : nullptr);
}

void TitleStoreModelInit(GtkTreeModelIface* iface)
{
    iface->get_flags = GetFlags;
    iface->get_n_columns = GetNColumns;
    iface->get_column_type = GetColumnType;
    iface->get_iter = GetIter;
    iface->get_path = GetPath;
    iface->get_value = GetValue;
    iface->iter_next = IterNext;
    iface->iter_previous = IterPrevious;
    iface->iter_children = IterChildren;
    iface->iter_has_child = IterHasChild;
    iface->iter_n_children = IterNChildren;
    iface->iter_nth_child = IterNthChild;
    iface->iter_parent = IterParent;
}

}  // namespace

ContentsTreeModel::ContentsTreeModel() : m_model(GTK_TREE_MODEL(g_object_new(TitleStoreType(), nullptr)))
{
}

ContentsTreeModel::~ContentsTreeModel()
{
    g_object_unref(m_model);
}

std::unique_ptr<TitleNode> ContentsTreeModel::MakeNode(ContentsEntry* entry)
{
    auto node = std::make_unique<TitleNode>();
    node->entry = entry;
    if (entry)
        node->title = ShownTitle(*entry);
    return node;
}

// Takes ownership of the node and places it after the parent's last child; a null parent means the
// top level. Linking and filing come before the signals, because handlers may read the model at
// once.
TitleNode* ContentsTreeModel::Append(TitleNode* parent, std::unique_ptr<TitleNode> node)
{
    if (!parent)
        parent = Store(m_model)->root;
    TitleNode* linked = node.get();
    linked->parent = parent;
    linked->index = static_cast<int>(parent->children.size());
    parent->children.push_back(std::move(node));
    ++m_count;
    if (linked->entry) {
        // The table is indexed by serial and may have gaps: serial 5 in an empty table makes six
        // slots, with 0 to 4 null. A later node with the same serial takes over the slot.
        const auto serial = static_cast<std::size_t>(linked->entry->m_serial);
        if (serial >= m_bySerial.size())
            m_bySerial.resize(serial + 1, nullptr);
        m_bySerial[serial] = linked;
    }

    GtkTreeIter iter{};
    IterOf(linked, &iter);
    GtkTreePath* path = PathOf(linked);
    gtk_tree_model_row_inserted(m_model, path, &iter);
    // A view must be told when a row gains its first child, or it may show no expander. The root
    // has no row, so top-level appends skip this.
    if (parent->parent && parent->children.size() == 1) {
        gtk_tree_path_up(path);
        GtkTreeIter parentIter{};
        IterOf(parent, &parentIter);
        gtk_tree_model_row_has_child_toggled(m_model, path, &parentIter);
    }
    gtk_tree_path_free(path);
    return linked;
}

void ContentsTreeModel::Clear()
{
    TitleNode* root = Store(m_model)->root;
    // From the last row, so the paths of the rows still to go stay valid.
    while (!root->children.empty()) {
        // GTK expects the row to be gone from the model before row_deleted is sent, yet its index
        // is still needed for the path, so the node is held until the end of the pass. Its
        // descendants go with it, without signals of their own.
        std::unique_ptr<TitleNode> node = std::move(root->children.back());
        root->children.pop_back();
        GtkTreePath* path = gtk_tree_path_new_from_indices(node->index, -1);
        gtk_tree_model_row_deleted(m_model, path);
        gtk_tree_path_free(path);
    }
    m_count = 0;
    m_bySerial.clear();
    // Iterators of the old nodes must not be taken for new ones.
    Store(m_model)->stamp++;
}

TitleNode* ContentsTreeModel::NodeOfSerial(int serial) const
{
    if (serial < 0 || static_cast<std::size_t>(serial) >= m_bySerial.size())
        return nullptr;
    return m_bySerial[static_cast<std::size_t>(serial)];
}

TitleNode* ContentsTreeModel::NodeOfEntry(const ContentsEntry& entry) const
{
    return NodeOfSerial(entry.m_serial);
}

TitleNode* ContentsTreeModel::FirstTopLevel() const
{
    return ChildAt(Store(m_model)->root, 0);
}

TitleNode* ContentsTreeModel::FindDepthFirst(TitleNode* first, const std::function<bool(const TitleNode&)>& match)
{
    // Iterative, so a long run of siblings does not deepen the stack: each
    // stacked node stands for itself, its subtree and its following siblings.
    std::vector<TitleNode*> pending;
    if (first)
        pending.push_back(first);
    while (!pending.empty()) {
        TitleNode* node = pending.back();
        pending.pop_back();
        if (match(*node))
            return node;
        TitleNode* parent = node->parent;
        if (parent && node->index + 1 < static_cast<int>(parent->children.size()))
            pending.push_back(parent->children[node->index + 1].get());
        // Pushed after the sibling, so it is popped first: for A with children A1 and A2, followed
        // by B, the order is A, A1, A2, B. Siblings of the start node's ancestors are not visited.
        if (!node->children.empty())
            pending.push_back(node->children.front().get());
    }
    return nullptr;
}

TitleNode* ContentsTreeModel::NextInTreeOrder(TitleNode* node)
{
    if (!node->children.empty())
        return node->children.front().get();
    // The next sibling of the node or of its nearest ancestor that has one.
    for (; node->parent; node = node->parent)
        if (node->index + 1 < static_cast<int>(node->parent->children.size()))
            return node->parent->children[static_cast<std::size_t>(node->index + 1)].get();
    return nullptr;
}

// Steps back along the order of NextInTreeOrder: a first child leads to its parent, and the first
// top-level row gives null.
TitleNode* ContentsTreeModel::PreviousInTreeOrder(TitleNode* node)
{
    TitleNode* parent = node->parent;
    if (!parent)
        return nullptr;
    if (node->index == 0)
        return parent->parent ? parent : nullptr;  // not the invisible root
    // The last descendant of the previous sibling.
    TitleNode* last = parent->children[static_cast<std::size_t>(node->index - 1)].get();
    while (!last->children.empty())
        last = last->children.back().get();
    return last;
}

void ContentsTreeModel::IterOf(TitleNode* node, GtkTreeIter* iter) const
{
    SetIter(m_model, iter, node);
}

TitleNode* ContentsTreeModel::NodeOf(const GtkTreeIter* iter) const
{
    return NodeFromIter(m_model, iter);
}

// The caller owns the path and frees it with gtk_tree_path_free, as Append does. A null node gives
// an empty path.
GtkTreePath* ContentsTreeModel::PathOf(TitleNode* node) const
{
    GtkTreeIter iter{};
    IterOf(node, &iter);
    return GetPath(m_model, &iter);
}

}  // namespace orvex
