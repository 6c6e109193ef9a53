/*
 * Presents the reading area to screen readers as a read-only document with text, links and
 * pictures. The TextArea constructor names the accessible type GTK is to make for it; when that
 * object is initialized it registers itself with the area, which then sends change signals through
 * it. ATK calls travel the other way, from the accessible to its widget, to the TextArea and on to
 * its ReadableBody, which holds the answers. With the widget or body gone, they fall back to empty
 * results. Link and picture objects are kept as data on the accessible until TextReplaced drops
 * them.
 */
#include "ui/BodyAccessible.h"

#include "layout/ReaderText.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace orvex {
namespace {

// --- the link objects -------------------------------------------------------

struct BodyLink {
    // The parent instance must stay the first member, since GObject uses one pointer for both
    // types.
    AtkHyperlink parent;
    AtkObject* text;  // the text's accessible; a weak pointer
    // Held by pointer because GObject allocates the instance as raw zeroed memory and runs no C++
    // constructors; body_link_init makes it and body_link_finalize deletes it.
    ReadableLink* link;
};

struct BodyLinkClass {
    AtkHyperlinkClass parent_class;
};

GType body_link_get_type();
void body_link_action_init(AtkActionIface* iface);

// Defines body_link_get_type and body_link_parent_class, and finds body_link_init and
// body_link_class_init by the prefix, so these names must change together.
G_DEFINE_TYPE_WITH_CODE(BodyLink, body_link, ATK_TYPE_HYPERLINK,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, body_link_action_init))

ReadableBody* BodyOf(AtkObject* accessible);

void body_link_init(BodyLink* self)
{
    self->text = nullptr;
    self->link = new ReadableLink;
}

void body_link_finalize(GObject* object)
{
    auto* self = reinterpret_cast<BodyLink*>(object);
    // The registered address lies inside this object. Left registered, GObject would write null
    // into freed memory when the text's accessible goes later.
    if (self->text)
        g_object_remove_weak_pointer(G_OBJECT(self->text), reinterpret_cast<gpointer*>(&self->text));
    delete self->link;
    G_OBJECT_CLASS(body_link_parent_class)->finalize(object);
}

// The caller frees the string, hence the copy. A link has one anchor, so an index other than 0
// gets null.
gchar* body_link_get_uri(AtkHyperlink* link, gint i)
{
    auto* self = reinterpret_cast<BodyLink*>(link);
    return i == 0 ? g_strdup(self->link->uri.c_str()) : nullptr;
}

AtkObject* body_link_get_object(AtkHyperlink* link, gint i)
{
    auto* self = reinterpret_cast<BodyLink*>(link);
    return i == 0 ? self->text : nullptr;
}

// Start and end are character offsets into the reader's text, the end being the first character
// after the link, as body_get_link_index also takes it.
gint body_link_get_start_index(AtkHyperlink* link)
{
    return reinterpret_cast<BodyLink*>(link)->link->from;
}
gint body_link_get_end_index(AtkHyperlink* link)
{
    return reinterpret_cast<BodyLink*>(link)->link->to;
}
gint body_link_get_n_anchors(AtkHyperlink*)
{
    return 1;
}
// The weak pointer turns null when the text's accessible is finalized, and from then on the link
// reports itself invalid.
gboolean body_link_is_valid(AtkHyperlink* link)
{
    return reinterpret_cast<BodyLink*>(link)->text != nullptr;
}

void body_link_class_init(BodyLinkClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = body_link_finalize;
    AtkHyperlinkClass* link = ATK_HYPERLINK_CLASS(klass);
    link->get_uri = body_link_get_uri;
    link->get_object = body_link_get_object;
    link->get_start_index = body_link_get_start_index;
    link->get_end_index = body_link_get_end_index;
    link->get_n_anchors = body_link_get_n_anchors;
    link->is_valid = body_link_is_valid;
}

gint body_link_get_n_actions(AtkAction*)
{
    return 1;
}

// Following needs the live body, looked up afresh at each call: a link may be kept by a reader
// after the area has gone, and then the action reports failure.
gboolean body_link_do_action(AtkAction* action, gint i)
{
    auto* self = reinterpret_cast<BodyLink*>(action);
    ReadableBody* body = self->text ? BodyOf(self->text) : nullptr;
    return i == 0 && body && body->FollowLink(*self->link);
}

const gchar* body_link_get_action_name(AtkAction*, gint i)
{
    return i == 0 ? "activate" : nullptr;
}

void body_link_action_init(AtkActionIface* iface)
{
    iface->get_n_actions = body_link_get_n_actions;
    iface->do_action = body_link_do_action;
    iface->get_name = body_link_get_action_name;
}

// Returns a new object whose one reference belongs to the caller. The link data is copied in, so
// it does not change with the body's own list.
AtkHyperlink* NewLink(AtkObject* text, const ReadableLink& link)
{
    auto* self = static_cast<BodyLink*>(g_object_new(body_link_get_type(), nullptr));
    self->text = text;
    g_object_add_weak_pointer(G_OBJECT(text), reinterpret_cast<gpointer*>(&self->text));
    *self->link = link;
    return ATK_HYPERLINK(self);
}

// --- the picture objects ----------------------------------------------------

// A picture of the text as the text's accessible child: an image described
// by its file name, with its box where it is drawn.
struct BodyPicture {
    AtkObject parent;
    AtkObject* text;  // the text's accessible; a weak pointer
    int index;        // among the text's pictures
};

struct BodyPictureClass {
    AtkObjectClass parent_class;
};

GType body_picture_get_type();
void body_picture_image_init(AtkImageIface* iface);
void body_picture_component_init(AtkComponentIface* iface);

G_DEFINE_TYPE_WITH_CODE(BodyPicture, body_picture, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_IMAGE, body_picture_image_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, body_picture_component_init))

void body_picture_init(BodyPicture* self)
{
    self->text = nullptr;
    self->index = 0;
}

void body_picture_finalize(GObject* object)
{
    auto* self = reinterpret_cast<BodyPicture*>(object);
    if (self->text)
        g_object_remove_weak_pointer(G_OBJECT(self->text), reinterpret_cast<gpointer*>(&self->text));
    G_OBJECT_CLASS(body_picture_parent_class)->finalize(object);
}

// The same index body_accessible_ref_child was asked for, so parent and child agree on the
// picture's place.
gint body_picture_get_index_in_parent(AtkObject* object)
{
    return reinterpret_cast<BodyPicture*>(object)->index;
}

// The parent class returns a set the caller owns, and the states are added to that same set.
// Visible and showing depend only on the text pointer, not on whether the picture is scrolled into
// view.
AtkStateSet* body_picture_ref_state_set(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(body_picture_parent_class)->ref_state_set(object);
    if (reinterpret_cast<BodyPicture*>(object)->text) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    } else {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    }
    return states;
}

void body_picture_class_init(BodyPictureClass* klass)
{
    G_OBJECT_CLASS(klass)->finalize = body_picture_finalize;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = body_picture_get_index_in_parent;
    ATK_OBJECT_CLASS(klass)->ref_state_set = body_picture_ref_state_set;
}

// Name and description are taken from the picture once, here, while its box is looked up again at
// each question. The new reference goes to the caller.
AtkObject* NewPicture(AtkObject* text, int index, const ReadablePicture& picture)
{
    auto* self = static_cast<BodyPicture*>(g_object_new(body_picture_get_type(), nullptr));
    self->text = text;
    self->index = index;
    g_object_add_weak_pointer(G_OBJECT(text), reinterpret_cast<gpointer*>(&self->text));
    AtkObject* object = ATK_OBJECT(self);
    atk_object_set_role(object, ATK_ROLE_IMAGE);
    atk_object_set_name(object, picture.description.c_str());
    atk_object_set_description(object, picture.description.c_str());
    atk_object_set_parent(object, text);
    return object;
}

// --- the text's accessible --------------------------------------------------

struct BodyAccessible {
    GtkWidgetAccessible parent;
};

struct BodyAccessibleClass {
    GtkWidgetAccessibleClass parent_class;
};

GType body_accessible_get_type();
void body_accessible_text_init(AtkTextIface* iface);
void body_accessible_hypertext_init(AtkHypertextIface* iface);

G_DEFINE_TYPE_WITH_CODE(BodyAccessible, body_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, body_accessible_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_HYPERTEXT, body_accessible_hypertext_init))

TextArea* AreaOf(gpointer accessible)
{
    // An accessible can outlive its widget because a reader may hold a reference; GTK then gives
    // null here, and the callers must cope with it.
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    if (!widget)
        return nullptr;
    // Finds the C++ object already attached to the widget; the cast gives null if that is not a
    // TextArea.
    return dynamic_cast<TextArea*>(Glib::wrap(widget, false));
}

ReadableBody* BodyOf(AtkObject* accessible)
{
    TextArea* area = AreaOf(accessible);
    return area ? area->Body() : nullptr;
}

// Takes interface pointers such as AtkText and AtkHypertext, which are the same instance as the
// AtkObject, so the callbacks need no cast of their own.
ReadableBody* BodyOf(gpointer accessible)
{
    return BodyOf(static_cast<AtkObject*>(accessible));
}

// Static, so TextOf can return a reference that stays valid when there is no body.
const ReaderText& NoText()
{
    static const ReaderText empty;
    return empty;
}

const ReaderText& TextOf(gpointer accessible)
{
    ReadableBody* body = BodyOf(accessible);
    return body ? body->Text() : NoText();
}

void body_accessible_init(BodyAccessible*)
{
}

// GTK passes the widget as data. Registering with the area here is what lets it send signals;
// before a reader first asks for the accessible, the area has none and its notices go nowhere.
void body_accessible_initialize(AtkObject* object, gpointer data)
{
    ATK_OBJECT_CLASS(body_accessible_parent_class)->initialize(object, data);
    object->role = ATK_ROLE_DOCUMENT_TEXT;
    if (auto* area = dynamic_cast<TextArea*>(Glib::wrap(static_cast<GtkWidget*>(data), false)))
        area->SetAccessible(object);
}

AtkStateSet* body_accessible_ref_state_set(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(body_accessible_parent_class)->ref_state_set(object);
    atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
    atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
    atk_state_set_add_state(states, ATK_STATE_SELECTABLE_TEXT);
    return states;
}

std::vector<ReadablePicture> PicturesOf(AtkObject* accessible)
{
    ReadableBody* body = BodyOf(accessible);
    return body ? body->Pictures() : std::vector<ReadablePicture>();
}

gint body_accessible_get_n_children(AtkObject* object)
{
    return static_cast<gint>(PicturesOf(object).size());
}

// The picture objects made so far, kept with the accessible until the text
// changes, so a reader asking twice meets the same object.
GPtrArray* PictureObjects(AtkObject* object)
{
    auto* objects = static_cast<GPtrArray*>(g_object_get_data(G_OBJECT(object), "orvex-pictures"));
    if (!objects) {
        // Growing the array fills the gap with nulls, so the free function has to accept them.
        objects = g_ptr_array_new_with_free_func([](gpointer child) {
            if (child)
                g_object_unref(child);
        });
        // The array belongs to the accessible under this key: setting the key again or finalizing
        // the accessible releases it, and with it one reference to each object in it.
        g_object_set_data_full(G_OBJECT(object), "orvex-pictures", objects,
                               reinterpret_cast<GDestroyNotify>(g_ptr_array_unref));
    }
    return objects;
}

AtkObject* body_accessible_ref_child(AtkObject* object, gint i)
{
    const std::vector<ReadablePicture> pictures = PicturesOf(object);
    if (i < 0 || static_cast<std::size_t>(i) >= pictures.size())
        return nullptr;
    GPtrArray* objects = PictureObjects(object);
    // Objects are made on demand and in no fixed order. Asking for picture 2 first makes the
    // length 3, with slots 0 and 1 null until someone asks for them.
    if (objects->len <= static_cast<guint>(i))
        g_ptr_array_set_size(objects, i + 1);
    if (!g_ptr_array_index(objects, i))
        g_ptr_array_index(objects, i) = NewPicture(object, i, pictures[static_cast<std::size_t>(i)]);
    // The array keeps its own reference and the caller gets another, as ATK expects of a ref_
    // function.
    return ATK_OBJECT(g_object_ref(g_ptr_array_index(objects, i)));
}

void body_accessible_class_init(BodyAccessibleClass* klass)
{
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->initialize = body_accessible_initialize;
    object->ref_state_set = body_accessible_ref_state_set;
    object->get_n_children = body_accessible_get_n_children;
    object->ref_child = body_accessible_ref_child;
}

// The box of picture `self` in `coords`; false when it is gone.
bool PictureBox(AtkObject* self, AtkCoordType coords, GdkRectangle& box);

// The character range [from, to) of `text` as a new string.
gchar* Copy(const ReaderText& text, int from, int to)
{
    const std::string_view slice = text.Slice(from, to);
    // The slice is a view into the text with no closing zero, so the copy goes by its length in
    // bytes, although from and to count characters.
    return g_strndup(slice.data(), slice.size());
}

gchar* body_get_text(AtkText* self, gint from, gint to)
{
    const ReaderText& text = TextOf(self);
    // ATK passes -1 for the end of the text.
    if (to < 0)
        to = text.CharacterCount();
    return Copy(text, from, to);
}

gint body_get_character_count(AtkText* self)
{
    return TextOf(self).CharacterCount();
}

gunichar body_get_character_at_offset(AtkText* self, gint offset)
{
    return static_cast<gunichar>(TextOf(self).CharacterAt(offset));
}

gint body_get_caret_offset(AtkText* self)
{
    ReadableBody* body = BodyOf(self);
    return body ? body->CaretOffset() : 0;
}

gboolean body_set_caret_offset(AtkText* self, gint offset)
{
    ReadableBody* body = BodyOf(self);
    return body && body->PutCaret(offset);
}

// Kana and kanji count as letters here, so a run of Japanese without spaces or punctuation is
// taken as a single word.
bool IsWordCharacter(gunichar c)
{
    return g_unichar_isalnum(c) || g_unichar_type(c) == G_UNICODE_OTHER_LETTER;
}

// The stretch of one granularity around `offset`.
void Around(ReadableBody& body, const ReaderText& text, int offset, AtkTextGranularity granularity, int& from, int& to)
{
    const int count = text.CharacterCount();
    // Start from the single character at the offset. At the end of the text the range is empty, as
    // from and to are then both the count.
    offset = std::clamp(offset, 0, count);
    from = offset;
    to = std::min(offset + 1, count);
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
        break;
    case ATK_TEXT_GRANULARITY_WORD: {
        // A word of letters (of any script) and the blanks after it; any
        // other character is a word of its own.
        if (offset >= count || !IsWordCharacter(text.CharacterAt(offset)))
            break;
        // In "ab cd" offset 1 widens to the letters [0, 2) and then takes the blank, giving [0,
        // 3). Both letter loops stop at the text's ends before reading a character.
        while (from > 0 && IsWordCharacter(text.CharacterAt(from - 1)))
            --from;
        while (to < count && IsWordCharacter(text.CharacterAt(to)))
            ++to;
        while (to < count && text.CharacterAt(to) == ' ')
            ++to;
        break;
    }
    case ATK_TEXT_GRANULARITY_LINE:
        // The displayed line comes from the layout, which alone knows where lines were broken.
        if (body.LineAt(offset, from, to))
            break;
        [[fallthrough]];  // not laid out: the source line
    case ATK_TEXT_GRANULARITY_SENTENCE:
    case ATK_TEXT_GRANULARITY_PARAGRAPH:
        // Both ends start again from the offset, whatever LineAt did to them. In "ab\ncd\n" offset
        // 4 gives [3, 6). Offset 2, the line break itself, belongs to the line it ends and gives
        // [0, 3).
        from = offset;
        while (from > 0 && text.CharacterAt(from - 1) != '\n')
            --from;
        to = offset;
        while (to < count && text.CharacterAt(to) != '\n')
            ++to;
        if (to < count)
            ++to;  // with its line break
        break;
    }
}

// Returns a new string and reports its range in start and end. Without a body the range is [0, 0)
// and the string is empty. The older boundary calls below are built on this one.
gchar* body_get_string_at_offset(AtkText* self, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    ReadableBody* body = BodyOf(self);
    const ReaderText& text = TextOf(self);
    int from = 0;
    int to = 0;
    if (body)
        Around(*body, text, offset, granularity, from, to);
    *start = from;
    *end = to;
    return Copy(text, from, to);
}

// The older boundary kinds tell starts from ends; here both give the same stretch. Whatever is not
// listed, the line kinds among it, is read as a line.
AtkTextGranularity GranularityOf(AtkTextBoundary boundary)
{
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
        return ATK_TEXT_GRANULARITY_SENTENCE;
    default:
        return ATK_TEXT_GRANULARITY_LINE;
    }
}

gchar* body_get_text_at_offset(AtkText* self, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    return body_get_string_at_offset(self, offset, GranularityOf(boundary), start, end);
}

gchar* body_get_text_after_offset(AtkText* self, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    gint from = 0;
    gint to = 0;
    // The first call serves only to find where the current stretch ends, so its string is freed.
    // By words in "ab cd", offset 0 gives [0, 3), and the second call at 3 returns "cd".
    g_free(body_get_string_at_offset(self, offset, GranularityOf(boundary), &from, &to));
    return body_get_string_at_offset(self, to, GranularityOf(boundary), start, end);
}

gchar* body_get_text_before_offset(AtkText* self, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    gint from = 0;
    gint to = 0;
    g_free(body_get_string_at_offset(self, offset, GranularityOf(boundary), &from, &to));
    // Nothing lies before the first stretch, and from - 1 would be negative, so the answer is an
    // empty string the caller can still free.
    if (from == 0) {
        *start = *end = 0;
        return g_strdup("");
    }
    // The character just in front of the current stretch belongs to the one before it: by
    // paragraphs in "ab\ncd", offset 4 starts at 3, and offset 2 then gives [0, 3).
    return body_get_string_at_offset(self, from - 1, GranularityOf(boundary), start, end);
}

// Where the area's origin lies in `coords`.
void AreaOrigin(AtkText* self, AtkCoordType coords, int& x, int& y)
{
    x = y = 0;
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(self));
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    // A widget not yet realized has no window, and the origin stays at 0, 0.
    if (!window)
        return;
    gdk_window_get_origin(window, &x, &y);
    // A widget without a window of its own draws in its parent's, whose origin was just read, so
    // its place inside that window has to be added.
    if (!gtk_widget_get_has_window(widget)) {
        GtkAllocation allocation;
        gtk_widget_get_allocation(widget, &allocation);
        x += allocation.x;
        y += allocation.y;
    }
    // Up to here the origin is on the screen. With the area at 500, 300 and the top-level window
    // at 400, 200, window coordinates give 100, 100.
    if (coords == ATK_XY_WINDOW) {
        int windowX = 0;
        int windowY = 0;
        gdk_window_get_origin(gdk_window_get_toplevel(window), &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
}

void body_get_character_extents(AtkText* self, gint offset, gint* x, gint* y, gint* width, gint* height,
                                AtkCoordType coords)
{
    *x = *y = *width = *height = 0;
    ReadableBody* body = BodyOf(self);
    GdkRectangle box{};
    // The results are zeroed beforehand, so a character without a box reports an empty one.
    if (!body || !body->CharacterBox(offset, box))
        return;
    int originX = 0;
    int originY = 0;
    AreaOrigin(self, coords, originX, originY);
    *x = box.x + originX;
    *y = box.y + originY;
    *width = box.width;
    *height = box.height;
}

gint body_get_offset_at_point(AtkText* self, gint x, gint y, AtkCoordType coords)
{
    ReadableBody* body = BodyOf(self);
    if (!body)
        return -1;
    int originX = 0;
    int originY = 0;
    AreaOrigin(self, coords, originX, originY);
    // The body measures from the area's own corner, so the origin is taken off: with the area at
    // 100, 50, the point 130, 70 is asked for as 30, 20.
    return body->OffsetAtPoint(x - originX, y - originY);
}

AtkAttributeSet* AddAttribute(AtkAttributeSet* set, AtkTextAttribute attribute, const char* value)
{
    // Pair and strings come from GLib's allocator because the receiver frees the set with
    // atk_attribute_set_free.
    auto* pair = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    pair->name = g_strdup(atk_text_attribute_get_name(attribute));
    pair->value = g_strdup(value);
    // Prepending makes a new head, so callers must keep the returned set and not the one they
    // passed in.
    return g_slist_prepend(set, pair);
}

AtkAttributeSet* AddAttribute(AtkAttributeSet* set, const char* name, const char* value)
{
    auto* pair = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    pair->name = g_strdup(name);
    pair->value = g_strdup(value);
    return g_slist_prepend(set, pair);
}

AtkAttributeSet* body_get_run_attributes(AtkText* self, gint offset, gint* start, gint* end)
{
    ReadableBody* body = BodyOf(self);
    // Without a body the run stays empty at the offset and has no attributes; otherwise StyleAt
    // sets its bounds.
    int from = offset;
    int to = offset;
    RunStyle style = kPlainStyle;
    if (body)
        style = body->StyleAt(offset, from, to);
    *start = from;
    *end = to;
    AtkAttributeSet* set = nullptr;
    if (style & kBold)
        set = AddAttribute(set, ATK_TEXT_ATTR_WEIGHT, "700");
    if (style & kItalic)
        set = AddAttribute(set, ATK_TEXT_ATTR_STYLE, "italic");
    // A link is reported as underlined even if its style lacks that bit. A bold link thus gets
    // weight 700, a single underline and the link mark.
    if (style & (kUnderline | kLink))
        set = AddAttribute(set, ATK_TEXT_ATTR_UNDERLINE, "single");
    if (style & kEmphasis)
        set = AddAttribute(set, "text-emphasis", "dot");
    if (style & kLink)
        set = AddAttribute(set, "link", "true");
    return set;
}

// The values that hold where a run names no attribute of its own, so body_get_run_attributes
// reports only what departs from them. The direction is left out once the widget is gone.
AtkAttributeSet* body_get_default_attributes(AtkText* self)
{
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(self));
    AtkAttributeSet* set = nullptr;
    set = AddAttribute(set, ATK_TEXT_ATTR_EDITABLE, "false");
    set = AddAttribute(set, ATK_TEXT_ATTR_WEIGHT, "400");
    set = AddAttribute(set, ATK_TEXT_ATTR_STYLE, "normal");
    if (widget)
        set = AddAttribute(set, ATK_TEXT_ATTR_DIRECTION,
                           gtk_widget_get_direction(widget) == GTK_TEXT_DIR_RTL ? "rtl" : "ltr");
    return set;
}

gint body_get_n_selections(AtkText* self)
{
    ReadableBody* body = BodyOf(self);
    if (!body)
        return 0;
    const auto [from, to] = body->SelectedOffsets();
    // The end is exclusive, so equal offsets mean that nothing is selected.
    return from < to ? 1 : 0;
}

gchar* body_get_selection(AtkText* self, gint i, gint* start, gint* end)
{
    *start = *end = 0;
    ReadableBody* body = BodyOf(self);
    if (!body || i != 0)
        return nullptr;
    const auto [from, to] = body->SelectedOffsets();
    if (from >= to)
        return nullptr;
    *start = from;
    *end = to;
    return Copy(body->Text(), from, to);
}

gboolean body_set_selection(AtkText* self, gint i, gint start, gint end)
{
    ReadableBody* body = BodyOf(self);
    // The two ends may come in either order: 9 and 4 select [4, 9). Only selection 0 exists.
    return i == 0 && body && body->SelectOffsets(std::min(start, end), std::max(start, end));
}

gboolean body_add_selection(AtkText* self, gint start, gint end)
{
    ReadableBody* body = BodyOf(self);
    if (!body || body->SelectedOffsets().first < body->SelectedOffsets().second)
        return FALSE;  // one selection only
    return body->SelectOffsets(std::min(start, end), std::max(start, end));
}

// Fails if nothing is selected. Otherwise it selects the empty range [0, 0), which
// body_get_n_selections counts as none.
gboolean body_remove_selection(AtkText* self, gint i)
{
    ReadableBody* body = BodyOf(self);
    if (!body || i != 0 || body->SelectedOffsets().first >= body->SelectedOffsets().second)
        return FALSE;
    return body->SelectOffsets(0, 0);
}

// Fills the function table ATK calls through. A slot left unset is answered by ATK's own default,
// so a new function takes effect only once it is entered here.
void body_accessible_text_init(AtkTextIface* iface)
{
    iface->get_text = body_get_text;
    iface->get_character_count = body_get_character_count;
    iface->get_character_at_offset = body_get_character_at_offset;
    iface->get_caret_offset = body_get_caret_offset;
    iface->set_caret_offset = body_set_caret_offset;
    iface->get_string_at_offset = body_get_string_at_offset;
    iface->get_text_at_offset = body_get_text_at_offset;
    iface->get_text_after_offset = body_get_text_after_offset;
    iface->get_text_before_offset = body_get_text_before_offset;
    iface->get_character_extents = body_get_character_extents;
    iface->get_offset_at_point = body_get_offset_at_point;
    iface->get_run_attributes = body_get_run_attributes;
    iface->get_default_attributes = body_get_default_attributes;
    iface->get_n_selections = body_get_n_selections;
    iface->get_selection = body_get_selection;
    iface->set_selection = body_set_selection;
    iface->add_selection = body_add_selection;
    iface->remove_selection = body_remove_selection;
}

gint body_get_n_links(AtkHypertext* self)
{
    ReadableBody* body = BodyOf(self);
    return body ? static_cast<gint>(body->Links().size()) : 0;
}

AtkHyperlink* body_get_link(AtkHypertext* self, gint i)
{
    ReadableBody* body = BodyOf(self);
    if (!body)
        return nullptr;
    const std::vector<ReadableLink> links = body->Links();
    if (i < 0 || i >= static_cast<gint>(links.size()))
        return nullptr;
    // The caller does not own the link: the text keeps the last one made
    // for each index until the text changes.
    auto* made = static_cast<GPtrArray*>(g_object_get_data(G_OBJECT(self), "orvex-links"));
    if (!made) {
        made = g_ptr_array_new_with_free_func(g_object_unref);
        g_object_set_data_full(G_OBJECT(self), "orvex-links", made,
                               reinterpret_cast<GDestroyNotify>(g_ptr_array_unref));
    }
    AtkHyperlink* link = NewLink(ATK_OBJECT(self), links[static_cast<std::size_t>(i)]);
    // The array takes over the reference NewLink returned, which is why the caller must not
    // release the link. TextReplaced drops the array with its links.
    g_ptr_array_add(made, link);
    return link;
}

// Gives the first link whose range holds the offset. For a link [4, 7), offsets 4 to 6 match and 7
// does not; -1 means no link there.
gint body_get_link_index(AtkHypertext* self, gint offset)
{
    ReadableBody* body = BodyOf(self);
    if (!body)
        return -1;
    const std::vector<ReadableLink> links = body->Links();
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].from <= offset && offset < links[i].to)
            return static_cast<gint>(i);
    return -1;
}

void body_accessible_hypertext_init(AtkHypertextIface* iface)
{
    iface->get_n_links = body_get_n_links;
    iface->get_link = body_get_link;
    iface->get_link_index = body_get_link_index;
}

bool PictureBox(AtkObject* self, AtkCoordType coords, GdkRectangle& box)
{
    AtkObject* text = reinterpret_cast<BodyPicture*>(self)->text;
    if (!text)
        return false;
    // The list is read again at each call, so the box follows the current layout and not the one
    // in which the object was made.
    const std::vector<ReadablePicture> pictures = PicturesOf(text);
    const int index = reinterpret_cast<BodyPicture*>(self)->index;
    // A reader may still hold a picture of an earlier text with more pictures. On false the box is
    // left as it came, so the callers' starting values become their answer.
    if (index >= static_cast<int>(pictures.size()))
        return false;
    box = pictures[static_cast<std::size_t>(index)].box;
    int originX = 0;
    int originY = 0;
    AreaOrigin(ATK_TEXT(text), coords, originX, originY);
    box.x += originX;
    box.y += originY;
    return true;
}

const gchar* body_picture_get_image_description(AtkImage* image)
{
    return atk_object_get_description(ATK_OBJECT(image));
}

void body_picture_get_image_position(AtkImage* image, gint* x, gint* y, AtkCoordType coords)
{
    // ATK's answer for an unknown position is -1 for both, which stays if PictureBox fails.
    GdkRectangle box{-1, -1, 0, 0};
    PictureBox(ATK_OBJECT(image), coords, box);
    *x = box.x;
    *y = box.y;
}

void body_picture_get_image_size(AtkImage* image, gint* width, gint* height)
{
    // Only the size is used, so the choice of coordinates makes no difference; -1 for both stands
    // for unknown.
    GdkRectangle box{0, 0, -1, -1};
    PictureBox(ATK_OBJECT(image), ATK_XY_WINDOW, box);
    *width = box.width;
    *height = box.height;
}

void body_picture_image_init(AtkImageIface* iface)
{
    iface->get_image_description = body_picture_get_image_description;
    iface->get_image_position = body_picture_get_image_position;
    iface->get_image_size = body_picture_get_image_size;
}

void body_picture_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    // Here a picture without a box reports an empty rectangle at 0, 0 instead of -1.
    GdkRectangle box{0, 0, 0, 0};
    PictureBox(ATK_OBJECT(component), coords, box);
    *x = box.x;
    *y = box.y;
    *width = box.width;
    *height = box.height;
}

void body_picture_component_init(AtkComponentIface* iface)
{
    iface->get_extents = body_picture_get_extents;
}

}  // namespace

// The name makes gtkmm register a separate GObject class for this type. Without it, the accessible
// type set below would go to the class shared with other widgets.
TextArea::TextArea() : Glib::ObjectBase("OrvexTextArea")  // untranslated: a type name
{
    // The class is this area's own: the accessible GTK makes for it is ours.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), body_accessible_get_type());
}

TextArea::~TextArea()
{
    // The accessible may live longer than the area, and the registered address is a member of the
    // area, so the registration must end here.
    SetAccessible(nullptr);
}

void TextArea::SetAccessible(AtkObject* accessible)
{
    // The old registration is undone before the member changes, because GObject finds it by object
    // and address together. The pointer is weak: the area does not keep the accessible alive.
    if (m_accessible)
        g_object_remove_weak_pointer(G_OBJECT(m_accessible), reinterpret_cast<gpointer*>(&m_accessible));
    m_accessible = accessible;
    if (m_accessible)
        g_object_add_weak_pointer(G_OBJECT(m_accessible), reinterpret_cast<gpointer*>(&m_accessible));
}

// Reports a change as the whole old text deleted from 0 and the whole new one inserted there: 120
// characters replaced by 80 send delete 0, 120 and then insert 0, 80. A count of 0 sends nothing.
void TextArea::TextReplaced(int removed, int inserted)
{
    if (!m_accessible)
        return;
    // Links made for the old text stand for nothing now.
    g_object_set_data(G_OBJECT(m_accessible), "orvex-links", nullptr);
    // Both caches go before the signals are sent, so a reader that asks from inside a signal gets
    // objects made for the new text.
    g_object_set_data(G_OBJECT(m_accessible), "orvex-pictures", nullptr);
    if (removed > 0)
        g_signal_emit_by_name(m_accessible, "text-changed::delete", 0, removed);
    if (inserted > 0)
        g_signal_emit_by_name(m_accessible, "text-changed::insert", 0, inserted);
}

// The name goes straight to the accessible and is not stored, so it takes effect only once
// SetAccessible has been given one.
void TextArea::SetName(const std::string& name)
{
    if (m_accessible)
        atk_object_set_name(m_accessible, name.c_str());
}

// The offset counts characters of the reader's text, the same measure body_get_caret_offset
// answers in.
void TextArea::CaretMoved(int offset)
{
    if (m_accessible)
        g_signal_emit_by_name(m_accessible, "text-caret-moved", offset);
}

// The signal carries no range; a reader asks for it through body_get_selection, so the body should
// hold the new selection by then.
void TextArea::SelectionChanged()
{
    if (m_accessible)
        g_signal_emit_by_name(m_accessible, "text-selection-changed");
}

}  // namespace orvex
