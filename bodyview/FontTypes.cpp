/*
 * Copies a face name into a font's fixed field, cut to fit and ended by a NUL.
 */
#include "bodyview/FontTypes.h"

#include <cstring>

namespace orvex {

void SetFaceName(LogFont& font, const char* face)
{
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
}

}  // namespace orvex
