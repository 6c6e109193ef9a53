/*
 * Turns a picture's fault into a translated message, converting the Shift-JIS name to UTF-8 first
 * because TextOf joins it to UTF-8 text; no fault gives an empty string.
 */
#include "resources/PictureFaultText.h"

#include "platform/CodePage.h"
#include "resources/StringTable.h"

namespace orvex {

std::string PictureFaultText(const std::string& documentName, PictureFault fault)
{
    const std::string fileName = Cp932ToUtf8(documentName);
    switch (fault) {
    case PictureFault::None:
        return {};
    case PictureFault::NotBmp:
        return TextOf(TextId::PictureNotBmp, {fileName});
    case PictureFault::TooLarge:
        return TextOf(TextId::PictureTooLarge, {fileName});
    case PictureFault::Damaged:
        return TextOf(TextId::PictureDamaged, {fileName});
    case PictureFault::NotFound:
        // Leaves the switch for the shared return below, which also answers values outside the
        // enumerators.
        break;
    }
    return TextOf(TextId::PictureNotFound, {fileName});
}

}  // namespace orvex
