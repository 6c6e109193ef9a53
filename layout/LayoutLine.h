// One laid-out line of the body page: its runs of text, its picture, its
// link hot zones, and where it stands. The line builder appends lines to the
// layout's list and fills them; the layout pass gives them their positions;
// painting and hit-testing read them.
#pragma once

#include "layout/LineImage.h"
#include "layout/PictureSource.h"
#include "layout/LinkSpan.h"
#include "layout/RunStyle.h"
#include "layout/RunList.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvex {

class DisplaySettings;

// How a line was opened: by a line-kind token (a source line begins), by a
// break because the line was full, or as a picture line.
enum class LineBegan : std::uint8_t { Line, Wrap, Image };

class LayoutLine {
public:
    LayoutLine() = default;
    LayoutLine(LayoutLine&&) noexcept = default;
    LayoutLine& operator=(LayoutLine&&) noexcept = default;

    // Size across: height of a horizontal line, width of a vertical column.
    int Extent = 0;
    // Start of the content along, from the margin (the indent of
    // continuation lines).
    int Offset = 0;
    // Set by the layout: horizontal, the page y of the top edge; vertical,
    // the page x of the column's right edge less the layout's PositionShift.
    int Position = 0;
    LineBegan Began = LineBegan::Line;
    RunList Runs;  // owns its runs

    // The picture of a picture line, shared with the document's other lines;
    // null on a text line.
    const std::shared_ptr<const LineImage>& Image() const;
    // A picture line's file name as the text shows it (UTF-8); empty on a text line.
    const std::string& ImageName() const;
    void SetImageName(std::string name);
    // Room kept before and after the line beyond its pitch (a heading's).
    int SpaceBefore() const { return m_extras ? m_extras->spaceBefore : 0; }
    int SpaceAfter() const { return m_extras ? m_extras->spaceAfter : 0; }
    void SetSpace(int before, int after);
    // The link hot zones, in the order the links closed.
    const std::vector<LinkSpan>& Links() const;
    std::vector<LinkSpan>& EditLinks();

    // Length along, from the margin: Offset plus the advance of the runs.
    int Length() const { return Offset + Runs.Advance; }

    // Takes the picture named `fileName`, a relative name in `folder`, from
    // `pictures` as Image; without one (no source, or a fault) the line has
    // no Image. Returns the fault.
    PictureFault AttachImage(const std::string& fileName, PictureSource* pictures, const std::string& folder = {});
    // Sets the picture directly (a picture made by the caller).
    void SetImage(std::shared_ptr<const LineImage> image);
    // Extent = the picture's width in vertical writing, its height otherwise.
    void SetImageExtent(const DisplaySettings& settings);
    // Appends a ruby run over the base with the larger of the two advances.
    bool AddRubyRun(const Byte* base, int baseLength, int baseAdvance, const Byte* ruby, int rubyLength,
                    int rubyAdvance, RunStyle style);

private:
    // What only picture lines and lines with links have, kept aside so that
    // the many plain lines of a long page stay small.
    struct Extras {
        std::shared_ptr<const LineImage> image;
        std::string imageName;
        std::vector<LinkSpan> links;
        int spaceBefore = 0;
        int spaceAfter = 0;
    };
    Extras& EditExtras();

    std::unique_ptr<Extras> m_extras;  // null on most lines
};

}  // namespace orvex
