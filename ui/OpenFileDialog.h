// The Open dialog: "Open", with filters for the texts the reader opens
// (setext, contents, all files), starting in the folder of the shown
// document or at home. Modal; it answers through its response signal.
#pragma once

#include <gtkmm/filechooserdialog.h>

#include <string>

namespace orvex {

class OpenFileDialog : public Gtk::FileChooserDialog {
public:
    // `parent` (may be null) is the window it stands over; `shownPath` the
    // shown document's path ("" when none).
    OpenFileDialog(Gtk::Window* parent, const std::string& shownPath);

    // The folder of `shownPath`, or the home folder for none or standard
    // input; never the empty recent page.
    static std::string StartFolder(const std::string& shownPath);
};

}  // namespace orvex
