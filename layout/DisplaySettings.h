// How body text looks: the eight style fonts, the page geometry, the writing
// direction, the kinsoku strings and the sets built from them, and the
// browser command line. The text body view owns one; it is loaded from the
// profile when the view is made and saved when the view is destroyed. A
// style's font is measured the way the device the caller gives measures
// (its FontMeasure, kept; not the device), and only when its metrics are
// first asked for: making and loading settings realises no font.
#pragma once

#include "layout/FontTypes.h"

#include <bitset>
#include <string>

namespace orvex {

class PaintDevice;
class Profile;

struct StyleFont {
    FontSpec Font;
    // How Metrics measures Font; null measures nothing (all zero).
    FontMeasure Measure = nullptr;

    // The metrics of Font. The first call for a font realises it on the
    // measuring device's kind; later calls are a lookup there. On the
    // thread that measures text (the window's).
    FontMetrics Metrics() const { return Measure ? Measure(Font) : FontMetrics{}; }
};

// A set of characters, looked up once per character laid out.
struct CharSet {
    std::bitset<0x10000> bmp;  // the Basic Multilingual Plane, U+0000 never set
    std::u32string other;      // the characters beyond it

    bool Has(char32_t c) const { return c < 0x10000 ? bmp.test(c) : other.find(c) != std::u32string::npos; }
    bool operator==(const CharSet&) const = default;
};

constexpr int kMostUprightDigits = 4;

// The refined rules' heading sizes: a title half as large again as the
// body, a subhead a quarter; `body` a font's pixelSize (the sign kept).
int HeadingSize(int body, StyleKind kind);

class DisplaySettings {
public:
    // Every field at the default of that typesetting (as LoadSettings of an
    // empty profile): the refined rules, or the classic ones when `classic`.
    explicit DisplaySettings(const PaintDevice& device, bool classic = false);

    // A profile without the Classic key keeps this record's Classic.
    void LoadSettings(const Profile& profile, const PaintDevice& device);
    void SaveSettings(Profile& profile) const;
    // Stores the defaults a new profile starts with, sized for reading a
    // book: a 20 px body (bullet and mono too), ruby half of it, margins of
    // two body ems. Keys already stored keep their values.
    static void WriteBookDefaults(Profile& profile);
    // Copies `font` into the style's Font, to be measured as `device`
    // measures; neither the font nor the device is touched now.
    void SetStyleFont(StyleKind style, const FontSpec& font, const PaintDevice& device);
    // Rebuilds BulletSymbol and MonoSymbol from Bullet and Mono.
    void DeriveSymbolStyles(const PaintDevice& device);
    // Rebuilds the two character sets from Burasage and Oidashi.
    void RebuildKinsokuSets();

    // Membership tests of the kinsoku sets; 0 is in neither.
    bool IsBurasage(char32_t c) const { return BurasageSet.Has(c); }
    bool IsOidashi(char32_t c) const { return OidashiSet.Has(c); }

    // Line pitch of a text line of extent `e` (e * LineSpace / 100, truncated).
    int LinePitch(int e) const;

    CharSet BurasageSet;
    CharSet OidashiSet;
    StyleTable<StyleFont> Styles;
    int WidthNormal = 600;
    int WidthMax = 624;
    int Left = 8;
    int Right = 8;
    int Top = 8;
    int Bottom = 8;
    int LineSpace = 150;
    bool Vertical = false;
    // The classic line builder and painter, rule for rule; else the refined
    // Japanese rules (line breaking, justification, punctuation spacing,
    // ruby and emphasis placement).
    bool Classic = false;
    // The measure follows the pane, the widths above being its upper bound;
    // else the widths hold as they are.
    bool Fit = true;
    // The refined rules in vertical writing: half-width numbers of up to
    // this many digits stand upright across the line in one character's
    // room (0: none; at most kMostUprightDigits).
    int UprightDigits = 2;
    // Every style's size in percent of the stored one (kMinZoom ... kMaxZoom).
    int Zoom = 100;
    // The desktop's text scale factor in percent, which scales the body as
    // the zoom does; the desktop's, never stored.
    int TextScale = 100;
    // The desktop's high-contrast theme: 0 none, 1 dark on light, 2 light on
    // dark; it replaces the page's colours. The desktop's, never stored.
    int Contrast = 0;
    int Theme = 0;            // a PageTheme: the page's colours
    std::string Burasage;     // UTF-8
    std::string Oidashi;      // UTF-8
    std::string CommandLine;  // Shift-JIS bytes; its first "%" stands for the URL
};

}  // namespace orvex
