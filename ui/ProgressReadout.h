// How far the reader is, shown as the reader reads: the status bar's
// readout (the page in the entry, the percentage of the document, the time
// left at the reader's pace) and the slider under the page, which jumps to
// the place it is moved to. Kept up after each paint of the pane and as the
// load adds entries; while the document still loads, the figures are of
// what is loaded so far, and the titles are marked once the load ends.
#pragma once

#include "ui/ProgressSlider.h"
#include "ui/ReadingProgress.h"

#include <gtkmm/label.h>

namespace orvex {

class Document;
class TextBodyView;
class TitlePane;

class ProgressReadout {
public:
    // The document and panes outlive this (not owned).
    ProgressReadout(Document& document, TitlePane& tree, TextBodyView& text);
    ~ProgressReadout();

    Gtk::Label& Readout() { return m_readout; }
    ProgressSlider& Slider() { return m_slider; }
    const ReadingProgress& Progress() const { return m_progress; }

    // A new document: the figures and the pace start again.
    void Restart();
    // Brings the figures up to date at the next turn of the main loop.
    void Schedule();
    // Brings them up to date now.
    void Update();

private:
    // The reader moved the slider to document place `place`.
    void Jump(long long place);

    Document& m_document;
    TitlePane& m_tree;
    TextBodyView& m_text;
    ReadingProgress m_progress;
    ProgressSlider m_slider;
    Gtk::Label m_readout;
    sigc::connection m_update;
};

}  // namespace orvex
