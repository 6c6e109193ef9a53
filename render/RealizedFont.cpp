#include "render/RealizedFont.h"

#include "render/FaceCoverage.h"
#include "render/FontMap.h"

#include "layout/DrawnText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <hb.h>

namespace orvex {

namespace {

// Samples: "x", "W" and the wide "あ" (UTF-8).
constexpr Byte kOneByteSample[] = {'x'};
constexpr Byte kWideLatinSample[] = {'W'};
constexpr Byte kTwoByteSample[] = {0xE3, 0x81, 0x82};

int ClampPixels(long long pixels)
{
    return static_cast<int>(std::clamp<long long>(pixels, kMinPixelSize, kMaxPixelSize));
}

// Pango weights run from 100 to 1000; 0 (and anything below) is the normal weight.
PangoWeight WeightOf(std::int32_t weight)
{
    if (weight <= 0)
        return PANGO_WEIGHT_NORMAL;
    return static_cast<PangoWeight>(std::clamp<std::int32_t>(weight, 100, 1000));
}

// The family as UTF-8 for fontconfig.
std::string FamilyOf(const FontSpec& font)
{
    if (font.family.empty())
        return "sans-serif";
    return Cp932ToUtf8(font.family);
}

bool IsSymbolFace(const FontSpec& font)
{
    return strcasecmp(font.family.c_str(), kSymbolFamily) == 0;
}

// Metrics of the first font the description resolves to.
struct FaceFacts {
    int ascent = 0;
    int descent = 0;
    bool fixedPitch = false;
    bool scalable = true;
};

// Ascent and descent in Pango units as pango_font_get_metrics gives them
// for the contexts' font options, read from the face's own extents: the
// metrics call lays out a sample text in a context of its own, which costs
// a font set, two font-matching threads and another face load per font.
// With whole-pixel metrics Pango rounds both up to whole pixels; a face
// with a transform is scaled by its vertical factor first.
void ReadExtents(PangoFont* font, FcPattern* pattern, int& ascent, int& descent)
{
    hb_font_extents_t extents{};
    hb_font_get_extents_for_direction(pango_font_get_hb_font(font), HB_DIRECTION_LTR, &extents);
    double scale = 1.0;
    FcMatrix* matrix = nullptr;
    if (pattern && FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
        scale = matrix->yy;
    ascent = PANGO_UNITS_CEIL(static_cast<int>(extents.ascender * scale));
    descent = PANGO_UNITS_CEIL(static_cast<int>(-extents.descender * scale));
}

FaceFacts ReadFaceFacts(PangoFontDescription* description)
{
    FaceFacts facts;
    PangoContext* context = HorizontalTextContext();
    PangoFont* font = pango_context_load_font(context, description);
    if (!font)
        return facts;
    FcPattern* pattern = PANGO_IS_FC_FONT(font) ? pango_fc_font_get_pattern(PANGO_FC_FONT(font)) : nullptr;
    if (pattern) {
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) == FcResultMatch)
            facts.fixedPitch = spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
        FcBool scalable = FcTrue;
        if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch)
            facts.scalable = scalable;
    }
    int ascent = 0;
    int descent = 0;
    ReadExtents(font, pattern, ascent, descent);
    facts.ascent = PANGO_PIXELS(ascent);
    facts.descent = PANGO_PIXELS(descent);
    g_object_unref(font);
    return facts;
}

// The cell height in Pango units at kMaxPixelSize of the face fontconfig
// picks for the description as Pango asks for it (family, weight, slant,
// size, resolution, language ja and the contexts' font options), read
// from the face file; 0 when the face has no such extents (a bitmap font).
// Pango would make a font set for this size, with two matching threads and
// a sort of every installed face, only to read two numbers.
int MatchedLargeCell(const FontSpec& font)
{
    FcPattern* pattern = FcPatternCreate();
    const std::string family = FamilyOf(font);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(WeightOf(font.weight)));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddDouble(pattern, FC_DPI, 96.0);
    FcPatternAddDouble(pattern, FC_SIZE, kMaxPixelSize * 72.0 / 96.0);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kMaxPixelSize);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (const cairo_font_options_t* options = pango_cairo_context_get_font_options(HorizontalTextContext()))
        cairo_ft_font_options_substitute(options, pattern);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return 0;
    int cell = 0;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool scalable = FcFalse;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch &&
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        hb_blob_t* blob = hb_blob_create_from_file(reinterpret_cast<const char*>(file));
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index) & 0xFFFF);
        hb_font_t* large = hb_font_create(face);
        hb_font_set_scale(large, kMaxPixelSize * PANGO_SCALE, kMaxPixelSize * PANGO_SCALE);
        if (const unsigned instance = static_cast<unsigned>(index) >> 16)
            hb_font_set_var_named_instance(large, instance - 1);
        hb_font_extents_t extents{};
        if (hb_font_get_h_extents(large, &extents)) {
            double scale = 1.0;
            FcMatrix* matrix = nullptr;
            if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
                scale = matrix->yy;
            cell = PANGO_PIXELS(PANGO_UNITS_CEIL(static_cast<int>(extents.ascender * scale))) +
                PANGO_PIXELS(PANGO_UNITS_CEIL(static_cast<int>(-extents.descender * scale)));
        }
        hb_font_destroy(large);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    FcPatternDestroy(match);
    return cell;
}

// The cell height (ascent + descent) of a face at kMaxPixelSize, by family,
// weight and slant: every size of a face scales by the same ratio, so the
// large face is read once per face, not once per size.
using FaceKey = std::tuple<int, bool, std::string>;

int LargeCellHeight(const FontSpec& font, PangoFontDescription* description)
{
    static auto* cells = new std::map<FaceKey, int>;
    FaceKey key{font.weight, font.italic, font.family};
    if (auto found = cells->find(key); found != cells->end())
        return found->second;
    int cell = MatchedLargeCell(font);
    if (cell <= 0) {
        pango_font_description_set_absolute_size(description, kMaxPixelSize * PANGO_SCALE);
        const FaceFacts large = ReadFaceFacts(description);
        cell = large.ascent + large.descent;
    }
    if (cells->size() >= 256)  // bounded like the font cache
        cells->clear();
    cells->emplace(std::move(key), cell);
    return cell;
}

// What decides a realised font.
using FontKey = std::tuple<int, int, bool, bool, std::string>;

FontKey KeyOf(const FontSpec& font)
{
    return {font.pixelSize, font.weight, font.italic, font.vertical, font.family};
}

// Realised fonts by key. Bounded, so a long session of font changes cannot
// grow it without end; fonts still in use are kept alive by their users.
constexpr std::size_t kMaxCachedFonts = 256;

std::map<FontKey, std::shared_ptr<RealizedFont>>& FontCache()
{
    static auto* cache = new std::map<FontKey, std::shared_ptr<RealizedFont>>;
    return *cache;
}

}  // namespace

LayoutBox MeasureLayout(PangoLayout* layout)
{
    LayoutBox box;
    PangoRectangle logical;
    if (pango_layout_get_line_count(layout) == 1) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        if (line && line->resolved_dir != PANGO_DIRECTION_RTL) {
            pango_layout_line_get_extents(line, nullptr, &logical);
            box.x = logical.x;
            box.baseline = -logical.y;
            box.line = line;
            pango_extents_to_pixels(&logical, nullptr);
            box.pixelWidth = logical.width;
            return box;
        }
    }
    pango_layout_get_extents(layout, nullptr, &logical);
    box.x = logical.x;
    box.baseline = pango_layout_get_baseline(layout);
    pango_extents_to_pixels(&logical, nullptr);
    box.pixelWidth = logical.width;
    return box;
}

std::shared_ptr<RealizedFont> RealizedFont::Realise(const FontSpec& font)
{
    auto& cache = FontCache();
    FontKey key = KeyOf(font);
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    std::shared_ptr<RealizedFont> realised(new RealizedFont);
    realised->Resolve(font);
    if (cache.size() >= kMaxCachedFonts)
        cache.clear();
    cache.emplace(std::move(key), realised);
    return realised;
}

RealizedFont::~RealizedFont()
{
    if (m_description)
        pango_font_description_free(m_description);
}

void RealizedFont::Resolve(const FontSpec& font)
{
    m_singleAdvance.fill(-1);
    m_vertical = font.vertical;
    m_symbol = IsSymbolFace(font);

    m_description = pango_font_description_new();
    pango_font_description_set_family(m_description, FamilyOf(font).c_str());
    pango_font_description_set_weight(m_description, WeightOf(font.weight));
    pango_font_description_set_style(m_description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    // A negative height is the em size; a positive one the cell height,
    // reached by scaling the em size by the face's cell-to-em ratio. The
    // ratio is read at the largest size, where whole-pixel rounding of the
    // metrics does not distort it.
    long long height = font.pixelSize == 0 ? kDefaultCellHeight : font.pixelSize;
    int em = ClampPixels(height < 0 ? -height : height);
    if (height > 0) {
        if (int cell = LargeCellHeight(font, m_description); cell > 0)
            em = ClampPixels(
                std::llround(static_cast<double>(std::min<long long>(height, 1LL << 30)) * kMaxPixelSize / cell));
    }
    pango_font_description_set_absolute_size(m_description, em * PANGO_SCALE);
    FaceFacts facts = ReadFaceFacts(m_description);
    m_pixelSize = em;

    m_metrics.ascent = facts.ascent;
    m_metrics.descent = facts.descent;
    m_metrics.height = facts.ascent + facts.descent;
    if (m_metrics.height <= 0)
        m_metrics.height = em;
    m_metrics.fixedPitch = facts.fixedPitch;
    m_metrics.scalable = facts.scalable;

    // Advances in the font's own orientation: in vertical writing a one-byte
    // character lies sideways and a two-byte one stands upright.
    int oneByte = Measure(kOneByteSample, 1).width;
    int twoByte = Measure(kTwoByteSample, sizeof kTwoByteSample).width;
    m_metrics.averageCharWidth = oneByte;
    m_metrics.maxCharWidth = facts.fixedPitch ? twoByte : std::max(twoByte, Measure(kWideLatinSample, 1).width);

    PangoLayout* layout = PrepareLayout(kTwoByteSample, sizeof kTwoByteSample, false);
    m_baseline = m_vertical ? PANGO_PIXELS(MeasureLayout(layout).baseline) : facts.ascent;
}

TextExtent RealizedFont::Measure(const Byte* bytes, int count)
{
    TextExtent extent;
    extent.height = m_metrics.height;
    if (!bytes || count <= 0)
        return extent;
    if (count == 1) {
        int& advance = m_singleAdvance[bytes[0]];
        if (advance < 0)
            advance = MeasureWithLayout(bytes, 1);
        extent.width = advance;
    } else if (count <= 4 && Utf8CharLength(bytes, bytes + count) == count) {
        int length = 0;
        const char32_t code = Utf8CharAt(bytes, bytes + count, length);
        auto found = m_wideAdvance.find(code);
        if (found == m_wideAdvance.end())
            found = m_wideAdvance.emplace(code, MeasureWithLayout(bytes, count)).first;
        extent.width = found->second;
    } else {
        extent.width = MeasureWithLayout(bytes, count);
    }
    return extent;
}

ShapedLine::ShapedLine(ShapedLine&& other) noexcept
    : m_runs(std::move(other.m_runs)), m_width(other.m_width), m_valid(other.m_valid), m_sameFont(other.m_sameFont)
{
    other.m_runs.clear();
}

ShapedLine& ShapedLine::operator=(ShapedLine&& other) noexcept
{
    std::swap(m_runs, other.m_runs);
    m_width = other.m_width;
    m_valid = other.m_valid;
    m_sameFont = other.m_sameFont;
    return *this;
}

ShapedLine::~ShapedLine()
{
    for (Run& run : m_runs) {
        pango_glyph_string_free(run.glyphs);
        pango_item_free(run.item);
    }
}

int ShapedLine::Baseline() const
{
    // The union of the runs' logical boxes, as the layout line's extents:
    // the highest top is the line's top. Every glyph of a font has the
    // font's own logical top, so one query a run does; the empty glyph's
    // needs no glyph loaded, where the whole run's would load each glyph.
    int top = 0;
    for (const Run& run : m_runs) {
        if (run.glyphs->num_glyphs == 0)
            continue;
        PangoRectangle logical;
        pango_font_get_glyph_extents(run.item->analysis.font, PANGO_GLYPH_EMPTY, nullptr, &logical);
        top = std::min(top, logical.y);
    }
    return -top;
}

void ShapedLine::Draw(cairo_t* cr) const
{
    double x = 0;
    double y = 0;
    cairo_get_current_point(cr, &x, &y);
    long long advance = 0;
    for (const Run& run : m_runs) {
        cairo_move_to(cr, x + static_cast<double>(advance) / PANGO_SCALE, y);
        pango_cairo_show_glyph_string(cr, run.item->analysis.font, run.glyphs);
        advance += pango_glyph_string_get_width(run.glyphs);
    }
}

ShapedLine RealizedFont::Shape(const Byte* bytes, int count) const
{
    ShapedLine shaped;
    const std::string text = ToUtf8(bytes, count);
    // Line and tab breaks are the layout's to place.
    if (text.find_first_of("\t\n\r") != std::string::npos || text.find("\u2028") != std::string::npos ||
        text.find("\u2029") != std::string::npos || text.find("\u0085") != std::string::npos)
        return shaped;
    PangoContext* context = m_vertical ? VerticalTextContext() : HorizontalTextContext();
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(m_description));
    GList* items = pango_itemize(context, text.data(), 0, static_cast<int>(text.size()), attributes, nullptr);
    pango_attr_list_unref(attributes);
    // Positions rounded to whole pixels, as the layout shapes them.
    const PangoShapeFlags flags = pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS
                                                                                   : PANGO_SHAPE_NONE;
    shaped.m_valid = true;
    for (GList* item = items; item; item = item->next) {
        auto* piece = static_cast<PangoItem*>(item->data);
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(text.data() + piece->offset, piece->length, text.data(), static_cast<int>(text.size()),
                               &piece->analysis, glyphs, flags);
        shaped.m_width += pango_glyph_string_get_width(glyphs);
        // Right-to-left runs are reordered by the layout.
        if (piece->analysis.level % 2 != 0)
            shaped.m_valid = false;
        // A fallback face may differ in ascent, which the layout's line
        // extents weigh in ways of their own.
        if (!shaped.m_runs.empty() && piece->analysis.font != shaped.m_runs.front().item->analysis.font)
            shaped.m_sameFont = false;
        shaped.m_runs.push_back({piece, glyphs});
    }
    g_list_free(items);
    return shaped;
}

int RealizedFont::MeasureWithLayout(const Byte* bytes, int count) const
{
    // Shaping gives the width a one-line layout gives (see LayoutBox).
    const ShapedLine shaped = Shape(bytes, count);
    if (!shaped.Valid())
        return MeasureLayout(PrepareLayout(bytes, count, false)).pixelWidth;
    return PANGO_PIXELS_CEIL(static_cast<int>(std::clamp<long long>(shaped.Width(), 0, INT_MAX / 2)));
}

PangoLayout* RealizedFont::PrepareLayout(const Byte* bytes, int count, bool underline) const
{
    PangoLayout* layout = SharedLayout(m_vertical);
    pango_layout_set_font_description(layout, m_description);
    if (underline) {
        PangoAttrList* attributes = pango_attr_list_new();
        // In vertical writing the line goes on the right of the column, as
        // side lines do in a book: the glyph tops face right there, so that is
        // an overline of the rotated text.
        pango_attr_list_insert(attributes,
                               m_vertical ? pango_attr_overline_new(PANGO_OVERLINE_SINGLE)
                                          : pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    } else if (pango_layout_get_attributes(layout)) {
        pango_layout_set_attributes(layout, nullptr);
    }
    std::string text = ToUtf8(bytes, count);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

std::string RealizedFont::ToUtf8(const Byte* bytes, int count) const
{
    if (!bytes || count <= 0)
        return {};
    if (!m_symbol) {
        // A character no face has is drawn, and measured, as the geta mark
        // rather than as the missing-glyph box.
        std::string text = DrawnTextUtf8(bytes, static_cast<std::size_t>(count));
        ReplaceFaceless(text);
        return text;
    }
    // The symbol face's bytes are symbols, not UTF-8.
    return SymbolTextUtf8(bytes, count);
}

}  // namespace orvex
