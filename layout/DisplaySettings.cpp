#include "layout/DisplaySettings.h"

#include "layout/PageTheme.h"
#include "layout/PaintDevice.h"
#include "layout/ShownSettings.h"
#include "document/UnicodeToCp932.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orvex {

namespace {

struct StyleDefault {
    StyleKind kind;
    const char* section;
    int size;
    const char* face;  // Shift-JIS
};

// "ＭＳ Ｐゴシック", "ＭＳ 明朝" and "ＭＳ Ｐ明朝" in code page 932.
constexpr char kPGothic[] = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr char kMincho[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
constexpr char kPMincho[] = "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";

// The stored styles in the order they are read and written.
// untranslated: settings sections, keys and stored face names
constexpr StyleDefault kStyleDefaults[kStoredStyleCount] = {
    {StyleKind::Title, "Title", 22, kPGothic},  {StyleKind::Sub, "Sub", 20, kPGothic},
    {StyleKind::Normal, "Normal", 16, kMincho}, {StyleKind::Bullet, "Bullet", 16, kPMincho},
    {StyleKind::Mono, "Mono", 16, kMincho},     {StyleKind::Ruby, "Ruby", 12, kMincho},
};

constexpr char kDefaultBurasage[] =
    "!%),.:;?]}\xA1\xA3\xA4\xA5\xDE\xDF"
    "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x45\x81\x46\x81\x47\x81\x48\x81\x49\x81\x4A\x81\x4B"
    "\x81\x52\x81\x53\x81\x54\x81\x55\x81\x58\x81\x66\x81\x68\x81\x6A\x81\x6C\x81\x6E\x81\x70"
    "\x81\x72\x81\x74\x81\x76\x81\x78\x81\x7A\x81\x8B\x81\x8C\x81\x8D\x81\x8E\x81\x91\x81\x93"
    "\x81\xF1";
constexpr char kDefaultOidashi[] =
    "$([\\{\xA2"
    "\x81\x65\x81\x67\x81\x69\x81\x6B\x81\x6D\x81\x6F\x81\x71\x81\x73\x81\x75\x81\x77\x81\x79"
    "\x81\x8F\x81\x90\x81\x92";

// There is no single browser on Linux: hand the URL to the desktop's opener.
constexpr char kDefaultCommandLine[] = "xdg-open %";

// With the refined rules (Classic 0) the margins default to one body em
// (kBodyEm) and the ruby size to half the body size.
constexpr int kBodyEm = -1;

// A stored number, or a flag stored as 0 or 1 (`flag` set instead of `field`).
struct GeometryKey {
    const char* key;
    int DisplaySettings::*field;
    bool DisplaySettings::*flag;
    int defaultValue;  // with the classic rules
    int refinedDefault;
};

// untranslated: settings keys
constexpr GeometryKey kGeometryKeys[] = {
    {"WidthNormal", &DisplaySettings::WidthNormal, nullptr, 600, 600},
    {"WidthMax", &DisplaySettings::WidthMax, nullptr, 624, 624},
    {"Left", &DisplaySettings::Left, nullptr, 8, kBodyEm},
    {"Right", &DisplaySettings::Right, nullptr, 8, kBodyEm},
    {"Top", &DisplaySettings::Top, nullptr, 8, kBodyEm},
    {"Bottom", &DisplaySettings::Bottom, nullptr, 8, kBodyEm},
    {"LineSpace", &DisplaySettings::LineSpace, nullptr, 150, 150},
    {"Vertical", nullptr, &DisplaySettings::Vertical, 0, 0},
    {"Fit", nullptr, &DisplaySettings::Fit, 1, 1},
    {"UprightDigits", &DisplaySettings::UprightDigits, nullptr, 2, 2},
    {"Zoom", &DisplaySettings::Zoom, nullptr, 100, 100},
    {"Theme", &DisplaySettings::Theme, nullptr, 0, 0},
    {"Classic", nullptr, &DisplaySettings::Classic, 0, 0},  // read first, by itself
};

// Profile reads that give the default when there is no profile (the
// defaults of a fresh record).
int ReadInt(const Profile* profile, const char* section, const char* key, int defaultValue)
{
    return profile ? profile->ReadInt(section, key, defaultValue) : defaultValue;
}

std::string ReadString(const Profile* profile, const char* section, const char* key, const std::string& defaultValue)
{
    return profile ? profile->ReadString(section, key, defaultValue) : defaultValue;
}

std::string ReadText(const Profile* profile, const char* section, const char* key, const std::string& defaultValue)
{
    return profile ? profile->ReadText(section, key, defaultValue) : defaultValue;
}

// The default kinsoku strings in UTF-8, made once from their Shift-JIS forms.
const std::string& DefaultBurasage()
{
    static const std::string text = Cp932ToUtf8(kDefaultBurasage);
    return text;
}

const std::string& DefaultOidashi()
{
    static const std::string text = Cp932ToUtf8(kDefaultOidashi);
    return text;
}

// A face name as it is kept: up to the first NUL, at most kMaxFamilyBytes.
std::string StoredFamily(const std::string& face)
{
    std::string family = face.substr(0, std::min(face.find('\0'), kMaxFamilyBytes));
    return family;
}

// The characters of a kinsoku string (UTF-8); a byte that starts no
// character is left out.
CharSet CharactersOf(const std::string& text)
{
    CharSet set;
    const auto* p = reinterpret_cast<const Byte*>(text.data());
    const Byte* end = p + text.size();
    while (p < end) {
        int length = 1;
        const char32_t c = Utf8CharAt(p, end, length);
        p += length;
        if (c == 0 || (length == 1 && c >= 0x80))
            continue;
        if (c < 0x10000)
            set.bmp.set(c);
        else if (set.other.find(c) == std::u32string::npos)
            set.other += c;
    }
    return set;
}

// Fills the whole record; a null profile gives every default, those of the
// refined rules unless `classic`.
void LoadFrom(DisplaySettings& settings, const Profile* profile, const PaintDevice& device, bool classic)
{
    // untranslated: a settings section and key
    settings.Classic = ReadInt(profile, "Stl", "Classic", classic ? 1 : 0) != 0;
    for (const StyleDefault& d : kStyleDefaults) {
        FontSpec font;
        int size = d.size;
        if (d.kind == StyleKind::Ruby && !settings.Classic)
            size = settings.Styles[StyleKind::Normal].Font.pixelSize / 2;
        font.pixelSize = ReadInt(profile, d.section, "Sz", size);
        font.weight = ReadInt(profile, d.section, "Wt", 400);
        // Stored as a byte: only its low eight bits count (256 is upright).
        font.italic = (ReadInt(profile, d.section, "It", 0) & 0xFF) != 0;
        font.family = StoredFamily(ReadString(profile, d.section, "Fc", d.face));
        settings.SetStyleFont(d.kind, font, device);
    }
    settings.DeriveSymbolStyles(device);
    // untranslated: settings sections and keys
    const int em = std::abs(settings.Styles[StyleKind::Normal].Font.pixelSize);
    for (const GeometryKey& g : kGeometryKeys) {
        if (g.flag == &DisplaySettings::Classic)
            continue;
        int fallback = settings.Classic ? g.defaultValue : g.refinedDefault;
        if (fallback == kBodyEm)
            fallback = em > 0 ? em : 16;
        const int value = ReadInt(profile, "Stl", g.key, fallback);
        if (g.flag)
            settings.*g.flag = value != 0;
        else
            settings.*g.field = value;
    }
    settings.UprightDigits = std::clamp(settings.UprightDigits, 0, kMostUprightDigits);
    settings.Zoom = ClampZoom(settings.Zoom);
    settings.Theme = static_cast<int>(ClampTheme(settings.Theme));
    settings.Burasage = ReadText(profile, "Kinsoku", "Burasage", DefaultBurasage());
    settings.Oidashi = ReadText(profile, "Kinsoku", "Oidashi", DefaultOidashi());
    settings.CommandLine = ReadString(profile, "URL", "CommandLine", kDefaultCommandLine);
    settings.RebuildKinsokuSets();
}

}  // namespace

int HeadingSize(int body, StyleKind kind)
{
    const long long percent = kind == StyleKind::Title ? 150 : 125;
    const long long size = (static_cast<long long>(body) * percent + (body < 0 ? -50 : 50)) / 100;
    return static_cast<int>(std::clamp<long long>(size, INT_MIN / 2, INT_MAX / 2));
}

DisplaySettings::DisplaySettings(const PaintDevice& device, bool classic)
{
    LoadFrom(*this, nullptr, device, classic);
}

void DisplaySettings::LoadSettings(const Profile& profile, const PaintDevice& device)
{
    // Without a stored Classic key the record keeps the typesetting it has.
    LoadFrom(*this, &profile, device, Classic);
}

void DisplaySettings::SaveSettings(Profile& profile) const
{
    const Profile::Batch batch(profile);
    for (const StyleDefault& d : kStyleDefaults) {
        const char* section = d.section;
        const FontSpec& font = Styles[d.kind].Font;
        profile.WriteInt(section, "Sz", font.pixelSize);
        profile.WriteInt(section, "Wt", font.weight);
        profile.WriteInt(section, "It", font.italic ? 1 : 0);
        profile.WriteString(section, "Fc", font.family);
    }
    // untranslated: settings sections and keys
    for (const GeometryKey& g : kGeometryKeys)
        profile.WriteInt("Stl", g.key, g.flag ? (this->*g.flag ? 1 : 0) : this->*g.field);
    profile.WriteText("Kinsoku", "Burasage", Burasage);
    profile.WriteText("Kinsoku", "Oidashi", Oidashi);
    profile.WriteString("URL", "CommandLine", CommandLine);
}

void DisplaySettings::WriteBookDefaults(Profile& profile)
{
    const Profile::Batch batch(profile);
    const auto keep = [&profile](const char* section, const char* key, int value) {
        if (profile.ReadInt(section, key, -1) == -1)
            profile.WriteInt(section, key, value);
        return profile.ReadInt(section, key, value);
    };
    // untranslated: settings sections and keys
    const int body = std::abs(keep("Normal", "Sz", 20));
    keep("Bullet", "Sz", body);
    keep("Mono", "Sz", body);
    keep("Ruby", "Sz", body / 2);
    for (const char* margin : {"Left", "Right", "Top", "Bottom"})
        keep("Stl", margin, 2 * body);
}

void DisplaySettings::SetStyleFont(StyleKind style, const FontSpec& font, const PaintDevice& device)
{
    if (!IsKnown(style))
        return;
    Styles[style].Font = font;
    Styles[style].Measure = device.Measure();
}

void DisplaySettings::DeriveSymbolStyles(const PaintDevice& device)
{
    const std::pair<StyleKind, StyleKind> derived[] = {{StyleKind::Bullet, StyleKind::BulletSymbol},
                                                       {StyleKind::Mono, StyleKind::MonoSymbol}};
    for (auto [source, target] : derived) {
        FontSpec font = Styles[source].Font;
        font.family = kSymbolFamily;
        SetStyleFont(target, font, device);
    }
}

void DisplaySettings::RebuildKinsokuSets()
{
    BurasageSet = CharactersOf(Burasage);
    OidashiSet = CharactersOf(Oidashi);
}

int DisplaySettings::LinePitch(int e) const
{
    // In 64 bits, so an odd LineSpace cannot overflow; the result is kept
    // within int.
    long long pitch = static_cast<long long>(e) * LineSpace / 100;
    return static_cast<int>(std::clamp<long long>(pitch, INT_MIN, INT_MAX));
}

}  // namespace orvex
