/*
 * Sets accessible names, tool tips and descriptions through ATK, working on the C objects beneath
 * the gtkmm widgets. Buttons are found by walking a widget's tree, a control takes its name from
 * its caption, and a status label passes its text on to the control it describes.
 */
#include "ui/AccessibleNames.h"

#include <gtk/gtk.h>

namespace orvex {

namespace {

void NameButtonsIn(GtkWidget* widget, const std::string& name)
{
    if (GTK_IS_BUTTON(widget)) {
        AtkObject* accessible = gtk_widget_get_accessible(widget);
        const char* current = accessible ? atk_object_get_name(accessible) : nullptr;
        // A name already there wins, and such a button keeps its tool tip as well.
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

void NameAfterCaption(Gtk::Widget& control, const Gtk::Label& caption, const std::string& tip)
{
    std::string name = caption.get_text();  // without the mnemonic's underline
    // The ASCII colon and the full-width one, three bytes in UTF-8, are each tried once at the
    // end: "Size:" gives "Size". A caption shorter than the colon is left alone.
    for (const std::string colon : {":", "\uFF1A"})
        if (name.size() >= colon.size() && name.compare(name.size() - colon.size(), colon.size(), colon) == 0)
            name.erase(name.size() - colon.size());
    SetAccessibleName(control, name);
    control.set_tooltip_text(tip);
}

void AnnounceThrough(Gtk::Label& status, Gtk::Widget& control)
{
    AtkObject* line = gtk_widget_get_accessible(GTK_WIDGET(status.gobj()));
    AtkObject* described = gtk_widget_get_accessible(control.gobj());
    if (!line || !described)
        return;
    atk_object_set_role(line, ATK_ROLE_STATUSBAR);
    atk_object_add_relationship(described, ATK_RELATION_DESCRIBED_BY, line);
    atk_object_add_relationship(line, ATK_RELATION_DESCRIPTION_FOR, described);
    // The handler holds references to both widgets, so the control must live as long as the
    // label's text can change. The description is first set at the next change, not here.
    status.property_label().signal_changed().connect([&status, &control] {
        if (AtkObject* accessible = gtk_widget_get_accessible(control.gobj()))
            atk_object_set_description(accessible, status.get_text().c_str());
    });
}

}  // namespace orvex
