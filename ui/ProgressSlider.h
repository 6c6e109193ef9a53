// The slim slider under the page: where the reader is in the whole
// document, with the titles marked along it. Moving it (pointer or keys)
// asks to jump to that place; the window moves it as the reader reads.
#pragma once

#include <gtkmm/scale.h>

namespace orvex {

class ContentsList;
class ReadingProgress;

class ProgressSlider : public Gtk::Scale {
public:
    // At most this many titles are marked; of more, every n-th.
    static constexpr int kMostMarks = 60;

    ProgressSlider();
    // Marks the titles with text that `progress` has taken from `list`.
    void MarkTitles(const ReadingProgress& progress, const ContentsList& list);
    // Shows `place` of `total` (document places); not while the reader
    // drags the slider.
    void ShowPlace(long long place, long long total);
    int MarkCount() const { return m_marks; }

    // The reader moved the slider to document place `place`.
    sigc::signal<void(long long place)>& signal_jump() { return m_jump; }

private:
    sigc::signal<void(long long)> m_jump;
    int m_marks = 0;
};

}  // namespace orvex
