#include "resources/PictureFaultText.h"

#include "resources/StringTable.h"

namespace orvex {

std::string PictureFaultText(const std::string& fileName, PictureFault fault)
{
    switch (fault) {
    case PictureFault::None:
        return {};
    case PictureFault::NotBmp:
        return FormatString(IDS_PICTURE_NOT_BMP, {fileName});
    case PictureFault::TooLarge:
        return FormatString(IDS_PICTURE_TOO_LARGE, {fileName});
    case PictureFault::Damaged:
        return FormatString(IDS_PICTURE_DAMAGED, {fileName});
    case PictureFault::NotFound:
        break;
    }
    return FormatString(IDS_PICTURE_NOT_FOUND, {fileName});
}

}  // namespace orvex
