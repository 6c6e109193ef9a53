// Lays out a long entry in slices from the main loop, after the part the
// pane shows first, and frees the lines of the entry shown before a batch at
// a time: neither holds up the window. Owns the device the layout measures
// with while an entry is being laid out, and the idle sources of both jobs.
// The layout is the pane's; the slice the pane runs is given once.
#pragma once

#include "layout/BodyLayout.h"
#include "render/PangoDevice.h"

#include <glib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace orvex {

class LayoutScheduler {
public:
    // `slice` runs from the main loop while slices run (RunSlices); it lays
    // out more through LayOutFor and returns false to end them.
    LayoutScheduler(BodyLayout& layout, std::function<bool()> slice);
    ~LayoutScheduler();
    LayoutScheduler(const LayoutScheduler&) = delete;
    LayoutScheduler& operator=(const LayoutScheduler&) = delete;

    // One slice on the main loop: short enough that input and paints in
    // between keep the window responsive.
    static constexpr gint64 kSliceMicroseconds = 6000;
    // Discarded lines are freed for up to this long per turn of the main
    // loop and before each slice: freeing outpaces laying out, so the old
    // lines and the new never add up.
    static constexpr gint64 kFreeMicroseconds = 2000;

    // Measures with `device` from now on, until Stop.
    void Begin(std::unique_ptr<PangoDevice> device) { m_measure = std::move(device); }
    // A device to measure with is held: the entry is being laid out.
    bool IsLayingOut() const { return m_measure != nullptr; }
    // Lays out further steps: with `wanted` > 0 small ones until the page
    // reaches `wanted` pixels across its lines, otherwise until
    // `microseconds` have passed (all of the entry when negative); either
    // way no further than its end. False when a step fails or no device
    // is held.
    bool LayOutFor(gint64 microseconds, int wanted);
    // Runs the slice from the main loop, one idle source at a time, until
    // it returns false or Stop.
    void RunSlices();
    bool SlicesRun() const { return m_slices != 0; }
    // No more slices; the device goes.
    void Stop();

    // Takes the layout's lines out, to be freed a batch at a time from the
    // main loop (and before each slice): freeing the lines of a long entry
    // at once would hold up the window.
    void Discard();
    // Frees discarded lines for about `microseconds`; true while some are left.
    bool FreeDiscarded(gint64 microseconds = kFreeMicroseconds);
    std::size_t DiscardedLines() const;

private:
    static gboolean OnSlice(gpointer self);
    static gboolean OnFree(gpointer self);

    BodyLayout& m_layout;
    std::function<bool()> m_slice;
    std::unique_ptr<PangoDevice> m_measure;         // while laying out only
    guint m_slices = 0;                             // the idle source of the slices
    std::vector<BodyLayout::LineList> m_discarded;  // lines still to free
    guint m_freeing = 0;                            // the idle source that frees them
};

}  // namespace orvex
