// The program's own Pango font map: a fontconfig configuration made of the
// system's plus the program's font aliases (orvex/fonts.conf of the data
// folder), and the two Pango contexts every measurement and drawing goes
// through, one for horizontal and one for vertical writing. Both contexts
// use 96 dpi, the language ja and fixed font options, so a text measures the
// same on an image surface and in a window. Window thread only; made at first use and
// kept for the life of the process.
#pragma once

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace orvex {

// Loads the system's font configuration as the program-wide one, with the
// program's face aliases, before anything else reads it: the window's
// widgets then share it instead of loading one of their own. Call it before
// the first text is measured or shown; later calls do nothing.
void SetUpFontConfiguration();
// Begins SetUpFontConfiguration on a worker thread, so that reading the
// configuration files and font caches overlaps what the caller does next
// (the window's toolkit starting); SetUpFontConfiguration then waits for it.
// Call it once, before anything else reads the font configuration.
void StartFontConfiguration();

// The context of horizontal text (identity matrix).
PangoContext* HorizontalTextContext();
// The context of vertical text: rotated by 90 degrees clockwise with
// automatic gravity, so CJK stands upright and takes its vertical forms
// while Latin turns sideways. Text runs along the context's x axis, which the
// rotation turns downward.
PangoContext* VerticalTextContext();

// A layout of the given context, reused for every measurement and drawing in
// that orientation (its text and attributes are set anew by each user).
PangoLayout* SharedLayout(bool vertical);

}  // namespace orvex
