#include "render/FontMap.h"

#include "platform/InstallPaths.h"

#include <string>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace orvex {

namespace {

// The system's fontconfig configuration, loaded once as the program-wide
// one, with the program's aliases added; null when fontconfig cannot be set
// up, and Pango then uses the default configuration without the aliases.
// The window's widgets use the same configuration, so it is loaded once.
FcConfig* ConfigWithAliases()
{
    static FcConfig* const config = [] {
        if (!FcInit())
            return static_cast<FcConfig*>(nullptr);
        FcConfig* current = FcConfigGetCurrent();
        // The aliases only add match rules, so the fonts already built stay
        // valid. Without the data folder the program reports it at start;
        // the faces are then the system's choice.
        if (current && !DataFolder().empty()) {
            const std::string aliases = DataFolder() + "/orvex/fonts.conf";
            FcConfigParseAndLoad(current, reinterpret_cast<const FcChar8*>(aliases.c_str()), FcTrue);
        }
        return current;
    }();
    return config;
}

PangoContext* MakeContext(PangoFontMap* map, bool vertical)
{
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel metrics: the layout works in whole pixels, and a string
    // then measures as the sum of its characters in the common case.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(context, pango_language_from_string("ja"));
    if (vertical) {
        // cairo_rotate(+pi/2): the x axis points down, the y axis left.
        PangoMatrix matrix = {0.0, -1.0, 1.0, 0.0, 0.0, 0.0};
        pango_context_set_matrix(context, &matrix);
        pango_context_set_base_gravity(context, PANGO_GRAVITY_AUTO);
        pango_context_set_gravity_hint(context, PANGO_GRAVITY_HINT_NATURAL);
    }
    return context;
}

struct TextContexts {
    PangoFontMap* map = nullptr;
    PangoContext* horizontal = nullptr;
    PangoContext* vertical = nullptr;
    PangoLayout* horizontalLayout = nullptr;
    PangoLayout* verticalLayout = nullptr;

    TextContexts()
    {
        // The configuration first: a new font map starts loading the
        // default one on a thread of its own unless one is loaded already,
        // and both would then read every configuration file and font cache.
        FcConfig* config = ConfigWithAliases();
        map = pango_cairo_font_map_new();
        if (config && PANGO_IS_FC_FONT_MAP(map))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        horizontal = MakeContext(map, false);
        vertical = MakeContext(map, true);
        horizontalLayout = pango_layout_new(horizontal);
        verticalLayout = pango_layout_new(vertical);
    }
};

// Made at first use, never destroyed: fonts and layouts live as long as the
// process, like the platform's font cache.
TextContexts& Contexts()
{
    static TextContexts* contexts = new TextContexts;
    return *contexts;
}

// The worker of StartFontConfiguration; joined at the latest when the
// process ends, so the worker never outlives what it uses.
struct ConfigurationWorker {
    std::thread thread;
    ~ConfigurationWorker()
    {
        if (thread.joinable())
            thread.join();
    }
};

ConfigurationWorker& Worker()
{
    static ConfigurationWorker worker;
    return worker;
}

}  // namespace

void StartFontConfiguration()
{
    ConfigurationWorker& worker = Worker();
    if (!worker.thread.joinable())
        worker.thread = std::thread([] { ConfigWithAliases(); });
}

void SetUpFontConfiguration()
{
    if (ConfigurationWorker& worker = Worker(); worker.thread.joinable())
        worker.thread.join();
    ConfigWithAliases();
}

PangoContext* HorizontalTextContext()
{
    return Contexts().horizontal;
}

PangoContext* VerticalTextContext()
{
    return Contexts().vertical;
}

PangoLayout* SharedLayout(bool vertical)
{
    return vertical ? Contexts().verticalLayout : Contexts().horizontalLayout;
}

}  // namespace orvex
