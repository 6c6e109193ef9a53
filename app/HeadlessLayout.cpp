#include "app/HeadlessLayout.h"

#include "app/HeadlessOutput.h"

#include "app/CommandLine.h"
#include "app/SettingsFaultText.h"
#include "ui/TextFactsText.h"

#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "layout/LineText.h"
#include "layout/ShownSettings.h"
#include "render/PagePainter.h"
#include "render/FaceCoverage.h"
#include "render/PangoDevice.h"
#include "render/PictureCache.h"
#include "resources/LoadProblemText.h"
#include "resources/PictureFaultText.h"
#include "document/ContentsList.h"
#include "document/EntryText.h"
#include "document/Document.h"
#include "platform/Profile.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <glib/gi18n.h>

namespace orvex {

namespace {

// The largest picture the renderer makes: a side cairo can take, and at
// most 256 MiB of pixels.
constexpr int kMaxSide = 32767;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

struct Options {
    std::string output;  // --render only
    int serial = -1;     // -1: the first entry with document text
    int vertical = -1;   // -1: as the profile says
    int width = 0;       // --size, 0 when not given
    int height = 0;
    std::string file;
};

void Fail(const std::string& reason)
{
    std::fprintf(stderr, "orvex: %s\n", reason.c_str());
}

// A whole non-negative decimal number that fits an int.
bool ParseNumber(const char* text, int& value)
{
    if (!*text)
        return false;
    long long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        if (v > INT_MAX)
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool ParseSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    if (!x)
        return false;
    std::string w(text, x - text);
    return ParseNumber(w.c_str(), width) && ParseNumber(x + 1, height) && width > 0 && height > 0;
}

// Reads the options after the mode (and, for --render, its output name).
// Returns 0 when they are good, else the usage error's status.
int ParseOptions(int argc, char** argv, bool render, Options& options)
{
    int i = 2;
    if (render) {
        if (i >= argc)
            return UsageError(_("--render needs an output file"));
        options.output = argv[i++];
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--entry") {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], options.serial))
                return UsageError(_("--entry needs a serial number"));
            ++i;
        } else if (arg == "--vertical") {
            options.vertical = 1;
        } else if (arg == "--horizontal") {
            options.vertical = 0;
        } else if (arg == "--size") {
            if (i + 1 >= argc || !ParseSize(argv[i + 1], options.width, options.height))
                return UsageError(_("--size needs WIDTHxHEIGHT, both above 0"));
            ++i;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            return UsageError(FormatText(_("unknown option %s"), arg.c_str()));
        } else if (options.file.empty()) {
            options.file = arg;
        } else {
            return UsageError(_("only one file can be laid out"));
        }
    }
    if (options.file.empty())
        return UsageError(_("no file given"));
    return 0;
}

// The document, loaded by the real loader to the end.
class LoadedDocument {
public:
    explicit LoadedDocument(const TextOptions& options) { m_loader.m_options = options; }

    // False, with the reason on standard error, when the load failed.
    bool Load(const std::string& path)
    {
        ParseResult code = ParseResult::Failed;
        if (!m_document.Read(path, code)) {
            const std::string reason = LoadProblemText(m_document.Problem());
            Fail(reason.empty() ? FormatText(_("cannot open %s"), path.c_str()) : reason);
            return false;
        }
        const std::string note = UnshownNote(m_loader.Facts().unshown);
        if (!note.empty())
            Fail(note);
        // A reason without a failure tells of an incomplete load.
        const std::string reason = LoadProblemText(m_loader.Problem());
        if (code != ParseResult::Done || !reason.empty()) {
            Fail(reason.empty() ? FormatText(_("cannot load %s"), path.c_str()) : reason);
            return false;
        }
        return true;
    }

    // The entry with `serial`, or with -1 the first with document text.
    const ContentsEntry* Pick(int serial)
    {
        if (serial >= 0) {
            const ContentsEntry* entry = m_list.FindBySerial(serial);
            if (!entry)
                Fail(FormatText(_("no entry %d"), serial));
            return entry;
        }
        for (const ContentsEntry* e = m_list.FindBySerial(0); e; e = m_list.Next(*e))
            if (HasBodyText(*e))
                return e;
        Fail(_("no entry holds text of the document"));
        return nullptr;
    }

    bool Empty() const { return m_list.Count() == 0; }

private:
    Document m_document;  // its parsers hold the text the entries point into
    ContentsList& m_list = m_document.m_contents;
    LoaderThread& m_loader = m_document.m_loader;
};

// Settings from the profile, with the direction given on the command line.
void LoadSettings(DisplaySettings& settings, const Options& options, PaintDevice& device)
{
    Profile profile;  // ORVEX_PROFILE or the default place; only read
    settings.LoadSettings(profile, device);
    if (const SettingsStatus fault = profile.TakeFaultToReport(); !fault)
        Fail(SettingsFaultText(fault, profile.Path()));
    if (options.vertical >= 0)
        settings.Vertical = options.vertical;
}

// Lays the entry out on a memory device; pictures that fail are reported
// on standard error.
bool LayOut(BodyLayout& layout, const DisplaySettings& settings, const ContentsEntry& entry)
{
    std::unique_ptr<PangoDevice> device = CreateImageDevice(1, 1);
    if (!device) {
        Fail(_("not enough memory to measure text"));
        return false;
    }
    layout.AttachSettings(&settings);
    PictureCache pictures;  // the lines keep the pictures they show
    layout.SetPictureSource(&pictures);
    layout.SetPictureFailureHook([](const std::string& fileName, PictureFault fault) {
        std::fprintf(stderr, "%s\n", PictureFaultText(fileName, fault).c_str());
    });
    const bool laidOut = layout.LayOutEntry(entry, *device);
    layout.SetPictureSource(nullptr);
    if (!laidOut) {
        Fail(_("the entry could not be laid out"));
        return false;
    }
    return true;
}

const char* BeganName(LineBegan began)
{
    switch (began) {
    case LineBegan::Wrap:
        return "wrap";
    case LineBegan::Image:
        return "image";
    default:
        return "line";
    }
}

bool PrintLines(const BodyLayout& layout)
{
    HeadlessOutput output(stdout);
    std::string row;
    for (const LayoutLine& line : layout.Lines()) {
        row = std::to_string(line.Position) + '\t' + std::to_string(line.Extent) + '\t' + std::to_string(line.Offset) +
            '\t' + std::to_string(line.Runs.Advance) + '\t' + BeganName(line.Began) + '\t' + LineBaseTextUtf8(line);
        for (const LinkSpan& span : line.Links())
            row += "\tlink " + std::to_string(span.Begin) + ' ' + std::to_string(span.End) + ' ' +
                ShownTextUtf8(span.Target);
        row += LineMarkFieldsUtf8(line);
        row += '\n';
        output.Write(row);
    }
    return output.Finish(stderr);
}

// Draws the page, or its first width x height pixels, into a PNG file.
bool RenderPage(const BodyLayout& layout, const DisplaySettings& settings, const Options& options)
{
    const int total = layout.TotalExtent() < 0 ? 0 : layout.TotalExtent();
    const long long along = static_cast<long long>(settings.WidthMax) + settings.Left + settings.Right;
    const int pageAlong = along < 0 ? 0 : (along > INT_MAX ? INT_MAX : static_cast<int>(along));
    int width = options.width;
    int height = options.height;
    if (width == 0) {
        width = settings.Vertical ? total : pageAlong;
        height = settings.Vertical ? pageAlong : total;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A page too large for one picture is drawn from its start as far as
    // the picture goes: each side within what cairo takes, and the side
    // across the lines shortened to keep the picture within bounds.
    int drawnWidth = std::min(width, kMaxSide);
    int drawnHeight = std::min(height, kMaxSide);
    if (static_cast<long long>(drawnWidth) * drawnHeight > kMaxPixels) {
        if (settings.Vertical)
            drawnWidth = static_cast<int>(kMaxPixels / drawnHeight);
        else
            drawnHeight = static_cast<int>(kMaxPixels / drawnWidth);
    }
    if (drawnWidth != width || drawnHeight != height)
        std::fprintf(stderr, _("orvex: the page is %dx%d pixels; drawing its first %dx%d\n"), width, height, drawnWidth,
                     drawnHeight);
    width = drawnWidth;
    height = drawnHeight;

    std::unique_ptr<PangoDevice> device = CreateImageDevice(width, height);
    if (!device) {
        Fail(FormatText(_("not enough memory for a %dx%d picture"), width, height));
        return false;
    }
    // Scrolled to the start, as the window shows a new page: the top, or in
    // vertical writing the right end.
    PageView view;
    view.ViewWidth = width;
    view.ViewHeight = height;
    if (settings.Vertical && width < total)
        view.ScrollX = total - width;
    FillPageColour(*device, settings);
    cairo_translate(device->Cairo(), -view.ScrollX, -view.ScrollY);
    PaintPage(*device, layout, settings, view);
    if (!device->WritePng(options.output)) {
        Fail(FormatText(_("cannot write %s"), options.output.c_str()));
        return false;
    }
    return true;
}

int RunMode(int argc, char** argv, bool render, const TextOptions& textOptions)
{
    Options options;
    if (int status = ParseOptions(argc, argv, render, options))
        return status;
    std::unique_ptr<PangoDevice> measuringDevice = CreateMeasuringDevice();
    DisplaySettings stored(*measuringDevice);
    LoadSettings(stored, options, *measuringDevice);
    // With --size the page is fitted to a pane of that size, as the window
    // does; without it the stored widths hold.
    DisplaySettings settings(*measuringDevice);
    DeriveShownSettings(stored, options.width, options.height, *measuringDevice, settings);
    FitShownSettings(stored, options.width, options.height, WholeCharacterWidth(settings), settings);
    LoadedDocument document(textOptions);
    // A load that failed part way still shows what it found, and fails.
    const bool loaded = document.Load(options.file);
    if (!loaded && document.Empty())
        return 1;
    const ContentsEntry* entry = document.Pick(options.serial);
    if (!entry)
        return 1;
    // A Shift-JIS or UTF-8 text read in place is decoded as its entry is
    // laid out: what did not read is told then, with the characters no
    // installed face has (drawn as the geta mark).
    const EntryText text = TextOf(*entry);
    const std::string note = UnshownNote(text.unshown + CountFaceless(text.body));
    if (!note.empty())
        Fail(note);
    BodyLayout layout;
    if (!LayOut(layout, settings, *entry))
        return 1;
    if (render) {
        if (!RenderPage(layout, settings, options))
            return 1;
    } else if (!PrintLines(layout)) {
        return 1;
    }
    return loaded ? 0 : 1;
}

}  // namespace

int RunLinesMode(int argc, char** argv, const TextOptions& options)
{
    return RunMode(argc, argv, false, options);
}

int RunRenderMode(int argc, char** argv, const TextOptions& options)
{
    return RunMode(argc, argv, true, options);
}

}  // namespace orvex
