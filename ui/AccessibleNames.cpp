#include "ui/AccessibleNames.h"

#include <gtk/gtk.h>

namespace orvex {

namespace {

void NameButtonsIn(GtkWidget* widget, const std::string& name)
{
    if (GTK_IS_BUTTON(widget)) {
        AtkObject* accessible = gtk_widget_get_accessible(widget);
        const char* current = accessible ? atk_object_get_name(accessible) : nullptr;
        if (accessible && (!current || !*current)) {
            atk_object_set_name(accessible, name.c_str());
            gtk_widget_set_tooltip_text(widget, name.c_str());
        }
    }
    // forall, not foreach: the close buttons are internal children.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) { NameButtonsIn(child, *static_cast<const std::string*>(data)); },
            const_cast<std::string*>(&name));
}

}  // namespace

void NameUnnamedButtons(Gtk::Widget& widget, const std::string& name)
{
    NameButtonsIn(widget.gobj(), name);
}

void SetAccessibleName(Gtk::Widget& widget, const std::string& name)
{
    if (AtkObject* accessible = gtk_widget_get_accessible(widget.gobj()))
        atk_object_set_name(accessible, name.c_str());
}

}  // namespace orvex
