// The text view's layout object: the laid-out page of the shown entry.
// LayOutEntry runs the markup scanner and the line builder over one contents
// entry and then places the lines; the view paints and hit-tests the result
// by walking Lines() forward (painting) and backward (hit-testing).
//
// Ownership: the layout owns its lines (and through them their runs,
// pictures and link spans). Runs point into the entry's text and title, so
// the lines must be cleared before the document's text goes away. The
// settings are the view's and are only borrowed.
#pragma once

#include "layout/LayoutLine.h"
#include "layout/LineBuilder.h"
#include "layout/MarkupScanner.h"

#include <list>

namespace orvex {

struct ContentsEntry;
class DisplaySettings;
class PaintDevice;

class BodyLayout {
public:
    using LineList = std::list<LayoutLine>;

    BodyLayout() = default;
    BodyLayout(const BodyLayout&) = delete;
    BodyLayout& operator=(const BodyLayout&) = delete;

    // The settings used by the next layouts; not owned, may be null.
    void AttachSettings(const DisplaySettings* settings) { m_settings = settings; }
    const DisplaySettings* Settings() const { return m_settings; }
    // The character set the two-byte markers need (128, Shift-JIS).
    void SetCharSet(Byte charSet) { m_scanner.m_charSet = charSet; }
    // Told the file name when a file reference's picture cannot be attached,
    // each time the entry is laid out: the window shows a message box, the
    // headless modes print the message. May be empty.
    void SetPictureFailureHook(PictureFailureHook hook) { m_pictureFailed = std::move(hook); }
    // Where the pictures come from; not owned, may be null (no pictures).
    void SetPictureSource(PictureSource* pictures) { m_pictures = pictures; }

    // Lays out the body of `entry` measured on `device`: scans it, builds
    // its lines (replacing the old ones) and places them. False without
    // settings; a failed pass leaves the lines built so far, unplaced.
    bool LayOutEntry(const ContentsEntry& entry, PaintDevice& device);
    // Gives every line its Position, first line at the page's start
    // (the top in horizontal writing, the right end in vertical writing).
    void AssignPositions();
    // The page's extent across the lines: both margins plus every line's
    // pitch. 0 without settings.
    int TotalExtent() const;
    // Destroys every line; also clears the scanner's end-of-text flag.
    void ClearLines();

    const LineList& Lines() const { return m_lines; }
    LineList& Lines() { return m_lines; }

private:
    MarkupScanner m_scanner;
    const DisplaySettings* m_settings = nullptr;  // not owned
    PictureFailureHook m_pictureFailed;
    PictureSource* m_pictures = nullptr;  // not owned
    LineList m_lines;
};

}  // namespace orvex
