// The message a picture line's fault gives, for the window and the headless modes.
#pragma once

#include "layout/PictureSource.h"

#include <string>

namespace orvex {

// Shift-JIS, naming the picture as the document does.
std::string PictureFaultText(const std::string& fileName, PictureFault fault);

}  // namespace orvex
