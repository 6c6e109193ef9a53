// The pictures a layout could not show, told in message boxes once the
// layout is over, from the main loop: a modal box run inside the layout would
// let other work (a tree selection, another layout) run in the middle of it.
// A later layout's messages take the place of those not yet shown, so laying
// the same page out again does not tell the same picture twice.
#pragma once

#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include <string>
#include <vector>

namespace orvex {

class PictureFaultNotice {
public:
    PictureFaultNotice() = default;
    ~PictureFaultNotice() { m_pending.disconnect(); }
    PictureFaultNotice(const PictureFaultNotice&) = delete;
    PictureFaultNotice& operator=(const PictureFaultNotice&) = delete;

    // A picture of the layout under way could not be shown; `message` says
    // which and why.
    void Add(std::string message) { m_collected.push_back(std::move(message)); }
    // A new layout begins: what the last one collected and did not tell goes.
    void Clear() { m_collected.clear(); }
    // Tells what was collected since the last call, over the window of
    // `widget`, from the main loop; the boxes still pending are dropped.
    void Tell(Gtk::Widget& widget);
    // Boxes are waiting for the main loop.
    bool IsPending() const { return m_pending.connected(); }

private:
    std::vector<std::string> m_collected;  // during one layout
    sigc::connection m_pending;            // the message boxes not yet shown
};

}  // namespace orvex
