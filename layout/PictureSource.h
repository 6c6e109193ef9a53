// Where picture lines get their pictures. The window and the headless modes
// give the layout a source that decodes each picture of a document once and
// shares it among all the lines that name it.
#pragma once

#include "layout/LineImage.h"

#include <memory>
#include <string>

namespace orvex {

// Why a picture line shows no picture.
enum class PictureFault {
    None,
    NotFound,  // no such file, or it cannot be opened
    NotBmp,    // the file is there but is not a BMP picture that can be shown
    TooLarge,  // beyond the size limits, or the document's pictures already fill their budget
    Damaged,   // a BMP picture whose data is cut short or wrong
};

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture named `fileName` (Shift-JIS, as the document names it; a
    // relative name lies in `folder`, the folder of the naming file, ending
    // in "/"), or null with `fault` telling why.
    virtual std::shared_ptr<const LineImage> Find(const std::string& fileName, const std::string& folder,
                                                  PictureFault& fault) = 0;
    // A relative name in the current directory.
    std::shared_ptr<const LineImage> Find(const std::string& fileName, PictureFault& fault)
    {
        return Find(fileName, std::string(), fault);
    }
};

}  // namespace orvex
