/*
 * Gives a line its picture or a ruby run; SetImageExtent works from the Image that AttachImage
 * stored, so it must come after.
 */
#include "layout/LayoutLine.h"

#include "layout/DisplaySettings.h"
#include "layout/BodyRun.h"

namespace orvex {

PictureFault LayoutLine::AttachImage(const std::string& fileName, PictureSource* pictures, const std::string& folder)
{
    // Stands as the answer when there is no source, since Find is then not called.
    PictureFault fault = PictureFault::NotFound;
    Image = pictures ? pictures->Find(fileName, folder, fault) : nullptr;
    if (Image)
        fault = PictureFault::None;
    return fault;
}

void LayoutLine::SetImageExtent(const DisplaySettings& settings)
{
    // Without a picture Extent keeps its value, 0 on a new line.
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
    // A base of 32 under a ruby of 40 advances the line by 40.
    auto run = std::make_unique<RubyRun>(base, baseLength, baseAdvance, ruby, rubyLength, rubyAdvance, style);
    Runs.AddRun(std::move(run), baseAdvance > rubyAdvance ? baseAdvance : rubyAdvance);
    return true;
}

}  // namespace orvex
