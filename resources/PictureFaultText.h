// The message a picture line's fault gives, for the window and the headless modes.
#pragma once

#include "layout/PictureSource.h"

#include <string>

namespace orvex {

// UTF-8; `fileName` is the picture's name as the document holds it (Shift-JIS).
std::string PictureFaultText(const std::string& fileName, PictureFault fault);

}  // namespace orvex
