#include "layout/LayoutLine.h"

#include "render/BmpImage.h"
#include "layout/DisplaySettings.h"
#include "layout/BodyRun.h"

#include <strings.h>

namespace orvex {

bool LayoutLine::AttachImage(const std::string& fileName)
{
    if (fileName.size() < 4 || strcasecmp(fileName.c_str() + fileName.size() - 4, ".bmp") != 0)
        return false;
    auto image = std::make_unique<BmpImage>();
    if (!image->Load(fileName)) {
        Image.reset();
        return false;
    }
    Image = std::move(image);
    return true;
}

void LayoutLine::SetImageExtent(const DisplaySettings& settings)
{
    if (!Image)
        return;
    int width = 0;
    int height = 0;
    Image->Size(width, height);
    Extent = settings.Vertical ? width : height;
}

bool LayoutLine::AddRubyRun(const Byte* base, int baseLength, int baseAdvance, const Byte* ruby, int rubyLength,
                            int rubyAdvance, RunStyle style)
{
    auto run = std::make_unique<RubyRun>(base, baseLength, baseAdvance, ruby, rubyLength, rubyAdvance, style);
    Runs.AddRun(std::move(run), baseAdvance > rubyAdvance ? baseAdvance : rubyAdvance);
    return true;
}

}  // namespace orvex
