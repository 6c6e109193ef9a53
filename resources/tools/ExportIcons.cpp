// Writes the application icon into a hicolor icon tree for installation:
// the scalable SVG and the usual PNG sizes, all drawn by the same artwork
// code the program uses, so the pictures cannot drift apart.
//
// usage: orvex-export-icons FOLDER   (creates FOLDER/hicolor/...)
#include "resources/Artwork.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The artwork is drawn on a 48-unit grid; the SVG keeps that grid as its view box.
constexpr int kSvgSize = 48;

bool MakeFolder(const std::string& path)
{
    if (g_mkdir_with_parents(path.c_str(), 0755) == 0)
        return true;
    std::fprintf(stderr, "orvex-export-icons: cannot create %s\n", path.c_str());
    return false;
}

bool Written(cairo_status_t status, const std::string& path)
{
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    std::fprintf(stderr, "orvex-export-icons: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
}

bool WritePng(const std::string& root, int size)
{
    const std::string folder = root + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!MakeFolder(folder))
        return false;
    cairo_surface_t* surface = orvex::MakeAppIconSurface(size);
    const std::string path = folder + "/orvex.png";
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return Written(status, path);
}

bool WriteSvg(const std::string& root)
{
    const std::string folder = root + "/hicolor/scalable/apps";
    if (!MakeFolder(folder))
        return false;
    const std::string path = folder + "/orvex.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kSvgSize, kSvgSize);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    orvex::DrawAppIcon(cr, kSvgSize);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return Written(status, path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: orvex-export-icons FOLDER\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    bool ok = WriteSvg(root);
    for (int size : kPngSizes)
        ok = WritePng(root, size) && ok;
    return ok ? 0 : 1;
}
