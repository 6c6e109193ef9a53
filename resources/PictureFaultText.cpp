#include "resources/PictureFaultText.h"

#include "resources/StringTable.h"

namespace orvex {

std::string PictureFaultText(const std::string& fileName, PictureFault fault)
{
    switch (fault) {
    case PictureFault::None:
        return {};
    case PictureFault::NotBmp:
        return FormatText(TextId::PictureNotBmp, {fileName});
    case PictureFault::TooLarge:
        return FormatText(TextId::PictureTooLarge, {fileName});
    case PictureFault::Damaged:
        return FormatText(TextId::PictureDamaged, {fileName});
    case PictureFault::NotFound:
        break;
    }
    return FormatText(TextId::PictureNotFound, {fileName});
}

}  // namespace orvex
