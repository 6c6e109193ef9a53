#include "ui/ShortcutsWindow.h"

#include <glibmm/markup.h>
#include <gtk/gtk.h>

namespace orvex {

std::unique_ptr<Gtk::Window> MakeShortcutsWindow(Gtk::Window& parent, const std::vector<CommandShortcut>& shortcuts)
{
    // untranslated: the window's description for GtkBuilder
    std::string ui =
        "<interface><object class='GtkShortcutsWindow' id='shortcuts'><property name='modal'>1</property>"
        "<child><object class='GtkShortcutsSection'><property name='visible'>1</property>"
        "<property name='section-name'>reading</property><property name='max-height'>12</property>";
    // One group a run of shortcuts with the same group title: the section
    // lays the groups out in columns and pages.
    std::string group;
    bool open = false;
    for (const CommandShortcut& shortcut : shortcuts) {
        if (!open || shortcut.group != group) {
            if (open)
                ui += "</object></child>";
            group = shortcut.group;
            open = true;
            // untranslated: the window's description for GtkBuilder
            ui +=
                "<child><object class='GtkShortcutsGroup'><property name='visible'>1</property>"
                "<property name='title'>" +
                Glib::Markup::escape_text(group).raw() + "</property>";
        }
        // untranslated: the window's description for GtkBuilder
        ui +=
            "<child><object class='GtkShortcutsShortcut'><property name='visible'>1</property>"
            "<property name='title'>" +
            Glib::Markup::escape_text(shortcut.title).raw() + "</property><property name='accelerator'>" +
            Glib::Markup::escape_text(shortcut.accelerators).raw() + "</property></object></child>";
    }
    if (open)
        ui += "</object></child>";
    ui += "</object></child></object></interface>";

    GtkBuilder* builder = gtk_builder_new_from_string(ui.c_str(), -1);
    GtkWidget* window = GTK_WIDGET(gtk_builder_get_object(builder, "shortcuts"));
    // The builder held the only reference of the toplevel: the wrapper takes
    // one of its own, and the window is destroyed with the wrapper.
    g_object_ref_sink(window);
    g_object_unref(builder);
    std::unique_ptr<Gtk::Window> result(Glib::wrap(GTK_WINDOW(window), false));
    g_object_unref(window);
    result->set_transient_for(parent);
    return result;
}

}  // namespace orvex
