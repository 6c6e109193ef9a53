// Conversion between a style's logical font and the Pango description a font
// chooser starts from and hands back. Sizes: the logical font's height in
// pixels (its absolute value; a positive cell height is taken as the em) at
// the screen's 96 dots per inch, in points for the chooser; a chosen size
// comes back as a negative height, the character height in pixels.
#pragma once

#include "layout/FontTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace orvex {

// A new description (free it with pango_font_description_free): family
// from the Shift-JIS face name, size, weight and italic.
PangoFontDescription* NewFontDescription(const LogFont& font);

// `base` with face, height, weight and italic taken from `chosen`; every
// other field (width, escapement, character set, effects) stays as in base,
// and a description without a family or size keeps base's.
LogFont LogFontFromDescription(const PangoFontDescription* chosen, const LogFont& base);

}  // namespace orvex
