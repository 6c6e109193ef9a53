// Lays out a generated 1 MiB Japanese entry with the real fonts and the
// default settings (one whole layout, as when the view shows the entry),
// then has Pango lay out the same text, converted to UTF-8, as one paragraph
// wrapped at the same width in the same font. Prints the times (also with a
// proportional face and with Classic typesetting, for the record) and, last,
// "ratio <ours/pango>" with the default, refined rules.
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "render/FontMap.h"
#include "render/PangoDevice.h"
#include "document/ContentsEntry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <pango/pango.h>
#include <string>

namespace {

using namespace orvex;
using Clock = std::chrono::steady_clock;

// About `bytes` of Shift-JIS prose in one paragraph: kanji, kana,
// punctuation that hangs or moves, and a little Latin.
std::string MakeText(std::size_t bytes)
{
    const char* pieces[] = {"日本語の", "文章を",     "組むとき、", "行頭に",   "「句読点」を", "置かない",
                            "規則が",   "あります。", "（例えば",   "括弧）も", "同じで",       "ruby ",
                            "と",       "emphasis ",  "が",         "混ざる",   "こともある。"};
    std::string utf8;
    std::string sjis;
    unsigned seed = 12345;
    while (sjis.size() < bytes) {
        utf8.clear();
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1103515245u + 12345u;
            utf8 += pieces[(seed >> 16) % (sizeof pieces / sizeof pieces[0])];
        }
        sjis += Utf8ToCp932(utf8);
    }
    // Cut at the last character boundary within `bytes`.
    std::size_t end = 0;
    while (end < bytes) {
        const std::size_t n = IsLeadByte(static_cast<Byte>(sjis[end])) ? 2 : 1;
        if (end + n > bytes)
            break;
        end += n;
    }
    sjis.resize(end);
    return sjis;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The best of a few runs, so that first-use costs (font loading, caches
// that both sides have) do not decide the figure.
template <class F>
double Best(int runs, F f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

}  // namespace

int main()
{
    const std::string body = MakeText(1 << 20);
    DisplaySettings settings{*CreateMeasuringDevice()};

    ContentsEntry entry;
    entry.m_title = "Bench";
    entry.m_kind = EntryKind::Title;
    entry.m_text = reinterpret_cast<const Byte*>(body.data());
    entry.m_length = static_cast<int>(body.size());

    std::size_t lines = 0;
    auto layOut = [&](const DisplaySettings& with) {
        auto device = CreateImageDevice(1, 1);
        BodyLayout layout;
        layout.AttachSettings(&with);
        layout.LayOutEntry(entry, *device);
        lines = layout.Lines().size();
    };
    // For the record: the same with a proportional face, where every
    // character is measured (once per font; the device keeps the widths).
    DisplaySettings proportional{*CreateMeasuringDevice()};
    FontSpec face = proportional.Styles[StyleKind::Normal].Font;
    face.family = "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";  // "ＭＳ Ｐ明朝"
    proportional.SetStyleFont(StyleKind::Normal, face, *CreateMeasuringDevice());
    const double measured = Best(3, [&] { layOut(proportional); });
    // And with today's typesetting (Classic 1) instead of the refined rules.
    const DisplaySettings classic{*CreateMeasuringDevice(), 1};
    const double today = Best(3, [&] { layOut(classic); });
    const double ours = Best(3, [&] { layOut(settings); });

    // The same text in the same face and size, wrapped at WidthNormal.
    const std::string utf8 = Cp932ToUtf8(body);
    const FontSpec& normal = settings.Styles[StyleKind::Normal].Font;
    const int pixels = normal.pixelSize < 0 ? -normal.pixelSize : settings.Styles[StyleKind::Normal].Metrics().height;
    std::string faceUtf8 = Cp932ToUtf8(normal.family);
    PangoFontDescription* description = pango_font_description_from_string(faceUtf8.c_str());
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    int pangoLines = 0;
    const double pango = Best(3, [&] {
        PangoLayout* layout = pango_layout_new(HorizontalTextContext());
        pango_layout_set_font_description(layout, description);
        pango_layout_set_width(layout, settings.WidthNormal * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        pangoLines = pango_layout_get_line_count(layout);
        g_object_unref(layout);
    });
    pango_font_description_free(description);

    std::printf("entry: %zu bytes, %zu lines laid out; pango: %d lines\n", body.size(), lines, pangoLines);
    std::printf("LayOutEntry (whole entry, memory device): %.3f s\n", ours);
    std::printf("LayOutEntry with a proportional face: %.3f s\n", measured);
    std::printf("LayOutEntry with Classic typesetting: %.3f s (ratio %.3f)\n", today, today / pango);
    std::printf("pango paragraph layout: %.3f s\n", pango);
    std::printf("ratio %.3f\n", ours / pango);
    return 0;
}
