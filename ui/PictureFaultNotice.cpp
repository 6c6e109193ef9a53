/*
 * Moves the collected messages into an idle handler that shows them one after another as message
 * boxes.
 */
#include "ui/PictureFaultNotice.h"

#include "ui/MessageBox.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

namespace orvex {

void PictureFaultNotice::Tell(Gtk::Widget& widget)
{
    // With nothing new collected, boxes already waiting stay queued.
    if (m_collected.empty())
        return;
    std::vector<std::string> messages;
    messages.swap(m_collected);
    m_pending.disconnect();
    m_pending = Glib::signal_idle().connect([&widget, messages] {
        auto* owner = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
        for (const std::string& message : messages)
            ShowMessageBox(message, owner);
        return false;
    });
}

}  // namespace orvex
