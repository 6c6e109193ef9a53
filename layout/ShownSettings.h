// The settings a page is laid out with, derived from the stored ones: every
// style scaled by the zoom, and, with fitting on, the line length fitted to
// the pane it is shown in. The stored widths are then the upper bound of
// the measure (scaled by the zoom too); the hanging allowance (WidthMax -
// WidthNormal) is kept; a measure narrower than the pane stands in its
// middle. The layout of a page rounds a fitted measure down to whole body
// characters under the refined rules, the room left going to the margins
// on both sides. Without a pane, or with fitting off, the stored widths
// hold as they are.
#pragma once

namespace orvex {

class DisplaySettings;
class PaintDevice;

inline constexpr int kMinZoom = 50;   // percent
inline constexpr int kMaxZoom = 400;  // percent

// The zoom within kMinZoom ... kMaxZoom.
int ClampZoom(int percent);
// What the fonts of `stored` are scaled by, in percent: its zoom and the
// desktop's text scale.
int ShownZoom(const DisplaySettings& stored);

// The theme the page is painted in: the stored one, or the high-contrast
// colours while the desktop asks for them.
int ShownTheme(const DisplaySettings& stored);
// `shown` = `stored` with its fonts scaled by stored.Zoom and measured on
// `device`, and its measure fitted to a pane of paneWidth x paneHeight
// pixels (0 x 0: no pane), not yet rounded to whole characters: nothing is
// measured here.
void DeriveShownSettings(const DisplaySettings& stored, int paneWidth, int paneHeight, PaintDevice& device,
                         DisplaySettings& shown);
// The width a fitted measure of `shown` is a whole number of: the body
// font's two-byte advance under the refined rules (measuring it), 0 under
// the classic ones.
int WholeCharacterWidth(const DisplaySettings& shown);
// Fits only the measure and margins of `shown` (already derived from
// `stored`) to a new pane, the measure rounded down to a multiple of
// characterWidth (0: not rounded); true when they changed and the page must
// be laid out again.
bool FitShownSettings(const DisplaySettings& stored, int paneWidth, int paneHeight, int characterWidth,
                      DisplaySettings& shown);

}  // namespace orvex
