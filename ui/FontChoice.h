// Conversion between a style's font and the Pango description a font
// chooser starts from and hands back. Sizes: the font's pixel size (its
// absolute value; a positive cell height is taken as the em) at the screen's
// 96 dots per inch, in points for the chooser; a chosen size comes back as a
// negative pixel size, the character height.
#pragma once

#include "layout/FontTypes.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace orvex {

// A new description (free it with pango_font_description_free): family
// from the Shift-JIS face name, size, weight and italic.
PangoFontDescription* NewFontDescription(const FontSpec& font);

// `base` with family, size, weight and italic taken from `chosen`; the
// writing direction stays as in base, and a description without a family or
// size keeps base's.
FontSpec FontSpecFromDescription(const PangoFontDescription* chosen, const FontSpec& base);

}  // namespace orvex
