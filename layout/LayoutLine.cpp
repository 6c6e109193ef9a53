/*
 * Keeps a line's rarely used data in a block allocated on the first write that needs it, so plain
 * lines carry only a null pointer. Readers fall back to shared empty values, while writers go
 * through EditExtras.
 */
#include "layout/LayoutLine.h"

#include "layout/DisplaySettings.h"
#include "layout/BodyRun.h"

namespace orvex {

namespace {

// Returned by reference when a line has no extras; a reference taken then does not follow a later
// write.
const std::shared_ptr<const LineImage> kNoImage;
const std::string kNoName;
const std::vector<LinkSpan> kNoLinks;

}  // namespace

LayoutLine::Extras& LayoutLine::EditExtras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const std::shared_ptr<const LineImage>& LayoutLine::Image() const
{
    return m_extras ? m_extras->image : kNoImage;
}

const std::string& LayoutLine::ImageName() const
{
    return m_extras ? m_extras->imageName : kNoName;
}

void LayoutLine::SetImageName(std::string name)
{
    // An empty name allocates nothing, yet still clears one already set.
    if (m_extras || !name.empty())
        EditExtras().imageName = std::move(name);
}

const std::vector<LinkSpan>& LayoutLine::Links() const
{
    return m_extras ? m_extras->links : kNoLinks;
}

// Allocates the extras even if no link is added, so test Links() first when only reading.
std::vector<LinkSpan>& LayoutLine::EditLinks()
{
    return EditExtras().links;
}

void LayoutLine::SetSpace(int before, int after)
{
    if (m_extras || before != 0 || after != 0) {
        Extras& extras = EditExtras();
        extras.spaceBefore = before;
        extras.spaceAfter = after;
    }
}

void LayoutLine::SetImage(std::shared_ptr<const LineImage> image)
{
    if (m_extras || image)
        EditExtras().image = std::move(image);
}

PictureFault LayoutLine::AttachImage(const std::string& fileName, PictureSource* pictures, const std::string& folder)
{
    // Stands when there is no source; a picture found overrides whatever fault Find left.
    PictureFault fault = PictureFault::NotFound;
    SetImage(pictures ? pictures->Find(fileName, folder, fault) : nullptr);
    if (Image())
        fault = PictureFault::None;
    return fault;
}

void LayoutLine::SetImageExtent(const DisplaySettings& settings)
{
    // Without a picture, Extent keeps its earlier value.
    if (!Image())
        return;
    int width = 0;
    int height = 0;
    Image()->Size(width, height);
    Extent = settings.Vertical ? width : height;
}

bool LayoutLine::AddRubyRun(const Byte* base, int baseLength, int baseAdvance, const Byte* ruby, int rubyLength,
                            int rubyAdvance, RunStyle style)
{
    auto run = std::make_unique<RubyRun>(base, baseLength, baseAdvance, ruby, rubyLength, rubyAdvance, style);
    // Advances of 40 for the base and 52 for the ruby take 52 along.
    Runs.AddRun(std::move(run), baseAdvance > rubyAdvance ? baseAdvance : rubyAdvance);
    return true;
}

}  // namespace orvex
