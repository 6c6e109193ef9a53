/*
 * Checks how DisplaySettings turns a stored profile into fonts, margins, character sets and line
 * pitches, and how it writes them back. Most tests take the same path: write a few keys to a
 * temporary profile, open it anew, load it into a record built on a measuring device, compare the
 * fields, then save, reload and read the keys again. The later tests need no profile and work on
 * the record itself: rebuilding the character sets, deriving the symbol styles, computing the line
 * pitch. A counting device near the end records each font it measures, which shows that loading
 * and zooming measure nothing until metrics are asked for.
 */
#include "layout/DisplaySettings.h"
#include "platform/Utf8.h"
#include "layout/ShownSettings.h"
#include "render/FixedMetricsDevice.h"
#include "render/PangoDevice.h"
#include "platform/Profile.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <glib.h>
#include <map>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvex {
namespace {

// The pointer is into the string itself, so the string has to outlive it; callers pass the length
// separately.
const Byte* Bytes(const std::string& s)
{
    return reinterpret_cast<const Byte*>(s.data());
}

// A set's characters in code order.
std::u32string Members(const CharSet& set)
{
    // The scan starts at 1, so a NUL in the set would not show up here. Characters past U+FFFF are
    // kept outside the bitset, in `other`, and so come after all the rest: a set built from "𩸽、"
    // reads as "、𩸽".
    std::u32string members;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (set.bmp.test(c))
            members += c;
    return members + set.other;
}

// Those of them that Shift-JIS writes in one byte.
std::u32string Narrow(const CharSet& set)
{
    // Works on the result of Members, so the narrow characters also come out in code order and can
    // be compared with a literal.
    std::u32string narrow;
    for (char32_t c : Members(set))
        if (IsNarrowChar(c))
            narrow += c;
    return narrow;
}

// The fonts of the six stored styles are equal, field for field.
bool SameStoredFonts(const DisplaySettings& a, const DisplaySettings& b)
{
    // Compares only the fonts, not metrics, margins or strings. The derived symbol styles are not
    // among the stored ones, so a difference there goes unnoticed.
    for (const StyleKind style : StoredStyleKinds())
        if (!(a.Styles[style].Font == b.Styles[style].Font))
            return false;
    return true;
}

// Face names are spelled as raw bytes because Font.family and ReadString are compared with them
// byte for byte; the source file's own UTF-8 would not match.
const std::string kMincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
const std::string kPMincho = "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";
const std::string kPGothic = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// A profile in a temporary file of its own, removed afterwards.
class TempProfile : public ::testing::Test {
protected:
    // Runs before each test, so no test sees keys that another one stored.
    void SetUp() override
    {
        // An array and not a pointer to a literal, since mkstemp writes the final name over the
        // X's.
        char path[] = "/tmp/orvex-settings-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        // Only the name is needed from here on: Profile opens the file by its path. The file stays
        // behind, empty.
        close(fd);
        m_path = path;
        setenv("ORVEX_PROFILE", m_path.c_str(), 1);
    }
    void TearDown() override { unlink(m_path.c_str()); }
    std::string m_path;
};

using DisplaySettingsTest = TempProfile;

TEST_F(DisplaySettingsTest, EmptyProfileGivesEveryDefault)
{
    Profile profile(m_path);
    auto device = CreateMeasuringDevice();
    // The second argument selects the classic defaults for a profile that does not say. With it an
    // empty profile gives margins of 8 and a ruby size of 12; without it, as the next test shows,
    // 16 and 8.
    DisplaySettings settings(*device, 1);
    settings.LoadSettings(profile, *device);

    // Both tables are looked up by style in the loop below, so their values must stand in the
    // table's own style order.
    const StoredStyleTable<int> sizes = {22, 20, 16, 16, 16, 12};
    const StoredStyleTable<std::string> faces = {kPGothic, kPGothic, kMincho, kPMincho, kMincho, kMincho};
    for (const StyleKind style : StoredStyleKinds()) {
        SCOPED_TRACE(static_cast<int>(style));
        const FontSpec& font = settings.Styles[style].Font;
        EXPECT_EQ(font.pixelSize, sizes[style]);
        EXPECT_EQ(font.weight, 400);
        EXPECT_FALSE(font.italic);
        EXPECT_FALSE(font.vertical);
        EXPECT_EQ(font.family, faces[style]);
        // Measured with the real fonts the aliases stand in.
        EXPECT_GT(settings.Styles[style].Metrics().height, 0);
    }
    EXPECT_EQ(device->Font(), FontSpec{});  // measuring leaves the device's font alone
    EXPECT_EQ(settings.WidthNormal, 600);
    EXPECT_EQ(settings.WidthMax, 624);
    EXPECT_EQ(settings.Left, 8);
    EXPECT_EQ(settings.Right, 8);
    EXPECT_EQ(settings.Top, 8);
    EXPECT_EQ(settings.Bottom, 8);
    EXPECT_EQ(settings.LineSpace, 150);
    EXPECT_EQ(settings.Vertical, 0);
    EXPECT_EQ(settings.CommandLine, "xdg-open %");
    // The defaults in UTF-8: 50 and 20 characters.
    EXPECT_EQ(CountUtf8Chars(Bytes(settings.Burasage), static_cast<int>(settings.Burasage.size())), 50);
    EXPECT_EQ(CountUtf8Chars(Bytes(settings.Oidashi), static_cast<int>(settings.Oidashi.size())), 20);
    // The stored Shift-JIS strings read as characters: 16 one-byte and 34
    // two-byte ones, and 6 and 14.
    EXPECT_EQ(Narrow(settings.BurasageSet), U"!%),.:;?]}\uFF61\uFF63\uFF64\uFF65\uFF9E\uFF9F");
    // The total fixes the two-byte characters as well: 50 less the 16 narrow ones leaves 34.
    EXPECT_EQ(settings.BurasageSet.bmp.count(), 50u);
    EXPECT_TRUE(settings.IsBurasage(U'、') && settings.IsBurasage(U'。'));
    EXPECT_EQ(Narrow(settings.OidashiSet), U"$([\\{\uFF62");
    EXPECT_EQ(settings.OidashiSet.bmp.count(), 20u);
    EXPECT_TRUE(settings.IsOidashi(U'＄') && settings.IsOidashi(U'￡'));

    // A fresh record is the same as one loaded from an empty profile.
    DisplaySettings fresh{*device, 1};
    // The constructor alone must already give the defaults that loading fills in, so a record can
    // be used before any profile is read.
    EXPECT_TRUE(SameStoredFonts(fresh, settings));
    for (const StyleKind style : AllStyleKinds())
        EXPECT_EQ(fresh.Styles[style].Metrics().height, settings.Styles[style].Metrics().height);
    EXPECT_EQ(fresh.BurasageSet, settings.BurasageSet);
    EXPECT_EQ(fresh.CommandLine, settings.CommandLine);
}

TEST_F(DisplaySettingsTest, RefinedTypesettingHasItsOwnDefaultsAndKeepsStoredValues)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;  // "Section/Key", value
        // The margin is one body em and the ruby half the body: a stored body of 24 gives 24 and
        // 12. A stored Classic of 1 brings back the fixed 8 and 12 instead.
        int classic, margin, ruby;
    } cases[] = {
        {"empty", {}, 0, 16, 8},                      // one body em; half the body size
        {"classic", {{"Stl/Classic", 1}}, 1, 8, 12},  // today's numbers
        {"larger_body", {{"Normal/Sz", 24}}, 0, 24, 12},
        {"stored_kept", {{"Ruby/Sz", 11}, {"Stl/Left", 3}}, 0, 16, 11},  // Left 3, the others 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Opening for writing empties the file, so the keys of the previous case do not leak
            // into this one.
            std::FILE* f = std::fopen(m_path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
            Profile profile(m_path);
            for (const auto& [key, value] : c.stored) {
                // Splits at the slash: "Stl/Left" becomes section "Stl" and key "Left".
                const std::size_t slash = key.find('/');
                profile.WriteInt(key.substr(0, slash).c_str(), key.substr(slash + 1).c_str(), value);
            }
        }
        // A second Profile object, opened once the writing one is gone, so the values loaded have
        // been through the file.
        Profile profile(m_path);
        auto device = CreateMeasuringDevice();
        DisplaySettings settings(*device);
        settings.LoadSettings(profile, *device);
        EXPECT_EQ(settings.Classic, c.classic);
        EXPECT_EQ(settings.Right, c.margin);
        EXPECT_EQ(settings.Top, c.margin);
        EXPECT_EQ(settings.Bottom, c.margin);
        // Only the last case stores a left margin; its 3 must survive while the other three
        // margins still follow the body size.
        EXPECT_EQ(settings.Left, std::string(c.name) == "stored_kept" ? 3 : c.margin);
        EXPECT_EQ(settings.Styles[StyleKind::Ruby].Font.pixelSize, c.ruby);
        // The kinsoku strings are the stored (here default) ones either way.
        EXPECT_EQ(CountUtf8Chars(Bytes(settings.Burasage), static_cast<int>(settings.Burasage.size())), 50);
        EXPECT_EQ(CountUtf8Chars(Bytes(settings.Oidashi), static_cast<int>(settings.Oidashi.size())), 20);
        settings.SaveSettings(profile);
        profile.Reload();
        // The fallback of -1 matches no case, so this also proves that the key is written when its
        // value is the default 0.
        EXPECT_EQ(profile.ReadInt("Stl", "Classic", -1), c.classic);
    }
}

// A new profile starts sized for a book: a 20 px body, ruby half of it,
// margins of two body ems; what a profile already holds stays.
TEST_F(DisplaySettingsTest, BookDefaultsOfANewProfileKeepWhatIsStored)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> stored;  // "Section/Key", value
        // In the second row the stored body of 24 drives what is not stored: ruby 24 / 2 = 12 and
        // margins 2 * 24 = 48. The stored mono size 15 and left margin 3 stay.
        int body, mono, ruby, left, top;
    } cases[] = {
        {"new", {}, 20, 20, 10, 40, 40},
        {"stored_kept", {{"Normal/Sz", 24}, {"Mono/Sz", 15}, {"Stl/Left", 3}}, 24, 15, 12, 3, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(m_path.c_str());
        {
            Profile profile(m_path);
            for (const auto& [key, value] : c.stored) {
                const std::size_t slash = key.find('/');
                profile.WriteInt(key.substr(0, slash).c_str(), key.substr(slash + 1).c_str(), value);
            }
            // Has to come after the stored keys are written: it derives the missing values from
            // them and must leave those present alone.
            DisplaySettings::WriteBookDefaults(profile);
        }
        Profile profile(m_path);
        auto device = CreateMeasuringDevice();
        DisplaySettings settings(*device);
        settings.LoadSettings(profile, *device);
        EXPECT_EQ(settings.Styles[StyleKind::Normal].Font.pixelSize, c.body);
        // No case stores a bullet size, so it must follow the body, also when the body size was
        // stored beforehand.
        EXPECT_EQ(settings.Styles[StyleKind::Bullet].Font.pixelSize, c.body);
        EXPECT_EQ(settings.Styles[StyleKind::Mono].Font.pixelSize, c.mono);
        EXPECT_EQ(settings.Styles[StyleKind::Ruby].Font.pixelSize, c.ruby);
        EXPECT_EQ(settings.Left, c.left);
        EXPECT_EQ(settings.Top, c.top);
        // Right and bottom are never stored here, so they share the expected value of the top
        // margin.
        EXPECT_EQ(settings.Right, c.top);
        EXPECT_EQ(settings.Bottom, c.top);
        EXPECT_FALSE(settings.Classic);
    }
}

// The direction, typesetting and fit are flags: any stored number but 0 sets
// one, and it is saved back as 1.
TEST_F(DisplaySettingsTest, StoredFlagsReadAsSetUnlessZeroAndSaveAsZeroOrOne)
{
    // Each key is paired with a pointer to its member, so that one loop can check all three flags
    // in the same way.
    const struct {
        const char* key;
        bool DisplaySettings::*flag;
    } flags[] = {{"Vertical", &DisplaySettings::Vertical},
                 {"Classic", &DisplaySettings::Classic},
                 {"Fit", &DisplaySettings::Fit}};
    for (const auto& f : flags)
        for (const auto& [stored, set] : {std::pair{0, false}, {1, true}, {2, true}, {-1, true}}) {
            SCOPED_TRACE(std::string(f.key) + "=" + std::to_string(stored));
            // Starts without a file, or the flag stored in the previous round would still be
            // there.
            std::remove(m_path.c_str());
            Profile profile(m_path);
            profile.WriteInt("Stl", f.key, stored);
            auto device = CreateMeasuringDevice();
            DisplaySettings settings(*device);
            settings.LoadSettings(profile, *device);
            EXPECT_EQ(settings.*f.flag, set);
            settings.SaveSettings(profile);
            profile.Reload();
            // A stored 2 or -1 comes back as 1, not as it was. The fallback -9 is no expected
            // value, so a key that was not saved fails the check.
            EXPECT_EQ(profile.ReadInt("Stl", f.key, -9), set ? 1 : 0);
        }
}

TEST_F(DisplaySettingsTest, StoredValuesAreTakenAsTheyAreAndSavedBack)
{
    {
        Profile profile(m_path);
        profile.WriteInt("Title", "Sz", -30);
        profile.WriteInt("Title", "Wt", 900);
        // 257 is 0x101, whose low byte is 1, so the font loads as italic.
        profile.WriteInt("Title", "It", 257);  // only the low byte counts
        // Longer than a face name may be: loading keeps the first 31 of the 40 characters.
        profile.WriteString("Normal", "Fc", std::string(40, 'F'));
        profile.WriteInt("Stl", "LineSpace", 0);
        profile.WriteInt("Stl", "WidthNormal", -5);
        profile.WriteInt("Stl", "Vertical", 1);
        // An empty string is a stored value and not a missing key: the set must end up empty,
        // while Oidashi, which is not stored, gets its default.
        profile.WriteString("Kinsoku", "Burasage", "");
        profile.WriteString("URL", "CommandLine", "firefox --new-tab %");
    }
    Profile profile(m_path);
    auto device = CreateMeasuringDevice();
    DisplaySettings settings(*device, 1);
    settings.LoadSettings(profile, *device);
    EXPECT_EQ(settings.Styles[StyleKind::Title].Font.pixelSize, -30);
    EXPECT_EQ(settings.Styles[StyleKind::Title].Font.weight, 900);
    EXPECT_TRUE(settings.Styles[StyleKind::Title].Font.italic);
    EXPECT_EQ(settings.Styles[StyleKind::Normal].Font.family, std::string(31, 'F'));
    EXPECT_EQ(settings.LineSpace, 0);
    EXPECT_EQ(settings.WidthNormal, -5);
    EXPECT_EQ(settings.Vertical, 1);
    EXPECT_EQ(settings.BurasageSet.bmp.count(), 0u);
    EXPECT_EQ(Narrow(settings.OidashiSet).size(), 6u);
    EXPECT_EQ(settings.CommandLine, "firefox --new-tab %");

    // From here on the record is changed and saved, to show that new values, untouched odd ones
    // and plain defaults all reach the file.
    settings.Styles[StyleKind::Bullet].Font.pixelSize = 18;
    settings.Left = 20;
    settings.Oidashi = "「𠮷";  // a character Shift-JIS lacks is kept too
    settings.SaveSettings(profile);
    profile.Reload();
    // The flag is saved as 1 and not as the 257 it was read from, whereas the size of -30 below
    // goes back unchanged.
    EXPECT_EQ(profile.ReadInt("Title", "It", -1), 1);
    EXPECT_EQ(profile.ReadInt("Title", "Sz", 0), -30);
    EXPECT_EQ(profile.ReadInt("Bullet", "Sz", 0), 18);
    EXPECT_EQ(profile.ReadInt("Bullet", "Wt", 0), 400);  // every key is written
    EXPECT_EQ(profile.ReadString("Mono", "Fc", ""), kMincho);
    EXPECT_EQ(profile.ReadInt("Stl", "Left", 0), 20);
    EXPECT_EQ(profile.ReadInt("Stl", "Bottom", 0), 8);
    // The fallback "x" tells a stored empty string from a key that is not there.
    EXPECT_EQ(profile.ReadString("Kinsoku", "Burasage", "x"), "");
    EXPECT_EQ(profile.ReadText("Kinsoku", "Oidashi", ""), "「𠮷");

    DisplaySettings reloaded(*device, 1);
    reloaded.LoadSettings(profile, *device);
    EXPECT_TRUE(SameStoredFonts(reloaded, settings));
    EXPECT_EQ(reloaded.Oidashi, "「𠮷");
    // This character lies past U+FFFF, so membership must look beyond the bitset too.
    EXPECT_TRUE(reloaded.IsOidashi(U'𠮷'));
}

TEST_F(DisplaySettingsTest, OddFontValuesLoadSafelyAndAreKeptAsStored)
{
    {
        Profile profile(m_path);
        // The largest and smallest int test the measuring: INT_MIN has no positive counterpart in
        // an int, so merely dropping its sign would overflow.
        profile.WriteInt("Title", "Sz", INT_MAX);
        profile.WriteInt("Sub", "Sz", INT_MIN);
        profile.WriteInt("Normal", "Sz", 0);
        profile.WriteInt("Normal", "Wt", -7);
        profile.WriteString("Bullet", "Fc", "");
        profile.WriteString("Mono", "Fc", "no such face");
        profile.WriteString("Ruby", "Sz", "twelve");
    }
    Profile profile(m_path);
    auto device = CreateMeasuringDevice();
    DisplaySettings settings(*device);
    settings.LoadSettings(profile, *device);
    for (const StyleKind style : AllStyleKinds()) {
        SCOPED_TRACE(static_cast<int>(style));
        // Metrics have to stay within usable bounds for every style, the derived symbol ones
        // included, even though the sizes themselves are not corrected and are saved as they were
        // read.
        EXPECT_GT(settings.Styles[style].Metrics().height, 0);
        EXPECT_LT(settings.Styles[style].Metrics().height, 2048);
    }
    settings.SaveSettings(profile);
    profile.Reload();
    EXPECT_EQ(profile.ReadInt("Title", "Sz", 0), INT_MAX);
    EXPECT_EQ(profile.ReadInt("Sub", "Sz", 0), INT_MIN);
    EXPECT_EQ(profile.ReadInt("Normal", "Wt", 0), -7);
    EXPECT_EQ(profile.ReadInt("Ruby", "Sz", -1), 0);  // read as 0, as the platform's reader does
    EXPECT_EQ(profile.ReadString("Mono", "Fc", ""), "no such face");
}

// Every group, key and value of a GKeyFile-readable file, in UTF-8.
std::map<std::string, std::string> KeysOf(const std::string& path)
{
    // A map sorts its keys, so two files compare equal whatever the order of their lines. A file
    // that cannot be loaded gives an empty map.
    std::map<std::string, std::string> keys;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar** groups = g_key_file_get_groups(file, nullptr);
        for (gchar** group = groups; *group; ++group) {
            // The key list may come back null on an error, hence the test of `names` in the loop;
            // g_strfreev accepts null.
            gchar** names = g_key_file_get_keys(file, *group, nullptr, nullptr);
            for (gchar** name = names; name && *name; ++name) {
                gchar* value = g_key_file_get_value(file, *group, *name, nullptr);
                // A std::string cannot be made from a null pointer, so a value that cannot be read
                // counts as empty.
                keys[std::string(*group) + "/" + *name] = value ? value : "";
                g_free(value);
            }
            g_strfreev(names);
        }
        g_strfreev(groups);
    }
    g_key_file_free(file);
    return keys;
}

// The display groups of a settings file written by the build before the
// fonts became font specs: read, then saved, they come back key for key,
// beside the typesetting key that build did not know.
TEST_F(DisplaySettingsTest, SettingsOfThePreviousBuildReadAndSaveUnchanged)
{
    const std::string fixture = std::string(ORVEX_FIXTURES) + "/settings/display-settings.ini";
    // SetUp has already created the target file, so without the overwrite option the copy would
    // fail.
    std::filesystem::copy_file(fixture, m_path, std::filesystem::copy_options::overwrite_existing);
    const auto before = KeysOf(fixture);
    // Stops the test if the fixture is missing or unreadable; otherwise two empty maps could be
    // compared further down.
    ASSERT_EQ(before.size(), 35u);  // six fonts of four keys, eight of Stl, three more

    Profile profile(m_path);
    auto device = CreateMeasuringDevice();
    DisplaySettings settings(*device);
    settings.LoadSettings(profile, *device);
    const FontSpec& title = settings.Styles[StyleKind::Title].Font;
    // The font's own vertical flag stays false although the profile stores vertical text, which is
    // held in settings.Vertical.
    EXPECT_EQ(title, (FontSpec{"IPAGothic", -30, 700, true, false}));
    EXPECT_EQ(settings.Styles[StyleKind::Sub].Font.family, kPGothic);
    EXPECT_EQ(settings.Vertical, 1);
    EXPECT_EQ(settings.LineSpace, 175);
    EXPECT_EQ(settings.CommandLine, "firefox --new-tab %");
    EXPECT_EQ(CountUtf8Chars(Bytes(settings.Oidashi), static_cast<int>(settings.Oidashi.size())), 20);

    settings.SaveSettings(profile);
    // Read with GLib straight from the file and not through Profile, so the check does not depend
    // on the code that wrote it.
    auto after = KeysOf(m_path);
    // The keys that are new: the typesetting rules, fitting, zoom, theme and upright digits.
    const std::pair<const char*, const char*> added[] = {
        {"Stl/Classic", "0"}, {"Stl/Fit", "1"}, {"Stl/Zoom", "100"}, {"Stl/Theme", "0"}, {"Stl/UprightDigits", "2"}};
    for (const auto& [key, value] : added) {
        // A key that was not written is inserted here as an empty string, which differs from each
        // expected value. Erasing the added keys leaves only those the fixture should have.
        EXPECT_EQ(after[key], value) << key;
        after.erase(key);
    }
    EXPECT_EQ(after, before);
}

TEST_F(DisplaySettingsTest, UprightDigitsOutsideTheirRangeAreBroughtIntoIt)
{
    // The range is 0 to 4: -3 rises to 0, 99 drops to 4, and values inside it stay as they are.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {3, 3}, {4, 4}, {99, 4}};
    for (const auto& [stored, loaded] : cases) {
        {
            Profile profile(m_path);
            profile.WriteInt("Stl", "UprightDigits", stored);
        }
        auto device = CreateMeasuringDevice();
        DisplaySettings settings(*device);
        settings.LoadSettings(Profile(m_path), *device);
        EXPECT_EQ(settings.UprightDigits, loaded) << stored;
    }
}

TEST(DisplaySettings, KinsokuSetsAreRebuiltFromEmpty)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    settings.Oidashi = "(「";
    // Changing the string does not touch the set; membership follows only after this call. The
    // second rebuild must also drop the "(" that the first one put in.
    settings.RebuildKinsokuSets();
    EXPECT_EQ(Members(settings.OidashiSet), U"(「");
    settings.Oidashi = "「";
    settings.RebuildKinsokuSets();
    EXPECT_EQ(Members(settings.OidashiSet), U"「");

    // The repeated "!" counts once, and the last two bytes begin a three-byte sequence that never
    // ends.
    settings.Burasage = "!、!\xE3\x80";  // a sequence cut off at the end adds nothing
    settings.RebuildKinsokuSets();
    EXPECT_EQ(Members(settings.BurasageSet), U"!、");
    settings.Burasage = "𩸽、";  // beyond the Basic Multilingual Plane too
    settings.RebuildKinsokuSets();
    EXPECT_EQ(Members(settings.BurasageSet), U"、𩸽");
}

TEST(DisplaySettings, MembershipComparesWholeCharacters)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    // In Shift-JIS "ａ、" is 82 81 81 41, and "＝" is 81 81, which appears there across the border of
    // two characters. A search by bytes would find it; comparing whole characters does not.
    settings.Burasage = "!ａ、";
    settings.RebuildKinsokuSets();
    struct Case {
        char32_t c;
        bool burasage;
    } cases[] = {
        {U'!', true},   {U'a', false},  {U'、', true}, {U'ａ', true},  // 82 81 is "ａ"
        {U'＝', false}, {U'。', false}, {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(settings.IsBurasage(c.c), c.burasage);
    }
    DisplaySettings defaults{*CreateMeasuringDevice()};
    // The two default sets take opposite brackets: the opening one belongs to Oidashi, the closing
    // one to Burasage.
    EXPECT_TRUE(defaults.IsOidashi(U'「'));
    EXPECT_FALSE(defaults.IsOidashi(U'」'));
    EXPECT_TRUE(defaults.IsBurasage(U'」'));
}

TEST(DisplaySettings, SymbolStylesFollowTheirSourceStyles)
{
    auto device = CreateMeasuringDevice();
    DisplaySettings settings(*device);
    FontSpec bullet = settings.Styles[StyleKind::Bullet].Font;
    bullet.pixelSize = -21;
    bullet.weight = 700;
    bullet.italic = true;
    settings.SetStyleFont(StyleKind::Bullet, bullet, *device);
    // Setting the bullet font is followed by this explicit step. The symbol style takes size,
    // weight and slant from its source, but keeps a family of its own.
    settings.DeriveSymbolStyles(*device);
    const FontSpec& symbol = settings.Styles[StyleKind::BulletSymbol].Font;
    EXPECT_EQ(symbol.pixelSize, -21);
    EXPECT_EQ(symbol.family, "Wingdings");
    EXPECT_EQ(symbol.weight, 700);
    EXPECT_TRUE(symbol.italic);
    EXPECT_GT(settings.Styles[StyleKind::BulletSymbol].Metrics().height, 0);
    EXPECT_EQ(settings.Styles[StyleKind::MonoSymbol].Font.family, "Wingdings");
    EXPECT_EQ(settings.Styles[StyleKind::MonoSymbol].Font.pixelSize, settings.Styles[StyleKind::Mono].Font.pixelSize);

    DisplaySettings before = settings;
    // No such style, as a corrupt style word's low bits may name: nothing changes.
    settings.SetStyleFont(static_cast<StyleKind>(kStyleCount), bullet, *device);
    // Both values lie outside the style table, kStyleCount being one past its last entry, so using
    // them as an index would write beyond it.
    settings.SetStyleFont(static_cast<StyleKind>(0xFF), bullet, *device);
    EXPECT_TRUE(SameStoredFonts(before, settings));
}

// The fonts measured through CountingDevice's way of measuring, in order.
std::vector<FontSpec> g_measured;

FontMetrics CountedMetrics(const FontSpec& font)
{
    // A free function has no object to keep notes in, so they go to a global that the test clears
    // before each count. The metrics are those of the fixed device, whose height is the size
    // without its sign.
    g_measured.push_back(font);
    return FixedMetricsDevice::MetricsOf(font);
}

// The fixed device, measuring through CountedMetrics.
class CountingDevice : public FixedMetricsDevice {
public:
    // Styles get their way of measuring from the device they are set up with, so overriding this
    // is enough to have each measurement noted.
    FontMeasure Measure() const override { return &CountedMetrics; }
};

TEST_F(DisplaySettingsTest, StyleFontsAreMeasuredOnlyWhenTheirMetricsAreAskedFor)
{
    {
        Profile profile(m_path);
        profile.WriteInt("Title", "Sz", -30);
        profile.WriteInt("Stl", "Zoom", 150);
    }
    g_measured.clear();
    CountingDevice device;
    DisplaySettings stored(device);
    stored.LoadSettings(Profile(m_path), device);
    DisplaySettings shown(device);
    DeriveShownSettings(stored, 800, 600, device, shown);  // zoomed: every style set anew
    // Loading, deriving and zooming have set fonts only; a single measurement made ahead of need
    // would show here.
    EXPECT_TRUE(g_measured.empty());
    EXPECT_EQ(device.Font(), FontSpec{});  // the device is not touched either

    // Each style as the device measures its own font, once per question.
    struct Case {
        const DisplaySettings* settings;
        StyleKind style;
        int height;
    };
    // At 150 percent the title's 30 becomes 45. The ruby is half the default body of 16, so 8, and
    // is shown at 12.
    const Case cases[] = {{&stored, StyleKind::Title, 30},
                          {&shown, StyleKind::Title, 45},
                          {&stored, StyleKind::Normal, 16},
                          {&shown, StyleKind::Ruby, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        g_measured.clear();
        EXPECT_EQ(c.settings->Styles[c.style].Metrics().height, c.height);
        // One question gives exactly one measurement, so a style neither measures twice nor
        // involves other styles.
        ASSERT_EQ(g_measured.size(), 1u);
        EXPECT_EQ(g_measured[0], c.settings->Styles[c.style].Font);
    }

    // A font changed in place is measured as it now is, never as it was.
    shown.Styles[StyleKind::Normal].Font.pixelSize = -40;
    // The title check above used the old font; this one must see the new size, so metrics may not
    // be remembered across a change of Font.
    EXPECT_EQ(shown.Styles[StyleKind::Normal].Metrics().height, 40);
    // A copy measures as the record it came from.
    const DisplaySettings copy = shown;
    EXPECT_EQ(copy.Styles[StyleKind::Normal].Metrics().height, 40);
    // With no way of measuring there is nothing to measure.
    shown.Styles[StyleKind::Normal].Measure = nullptr;
    g_measured.clear();
    // A style without a measuring function answers with zero height instead of calling through
    // null.
    EXPECT_EQ(shown.Styles[StyleKind::Normal].Metrics().height, 0);
    EXPECT_TRUE(g_measured.empty());
}

TEST(DisplaySettings, LinePitchTruncatesTowardZero)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    struct Case {
        // The pitch is extent * space / 100. For 15 at 150 that is 22.5, cut to 22; for -15 it is
        // -22, where rounding down would give -23. The last row's product is far beyond an int, so
        // it must be computed in a wider type or checked first.
        int space, extent, pitch;
    } cases[] = {
        {150, 16, 24}, {150, 15, 22}, {150, -15, -22},
        {100, 17, 17}, {0, 40, 0},    {INT_MAX, 1000, INT_MAX},  // an absurd spacing saturates instead of overflowing
    };
    for (const Case& c : cases) {
        settings.LineSpace = c.space;
        EXPECT_EQ(settings.LinePitch(c.extent), c.pitch) << c.space << " " << c.extent;
    }
}

}  // namespace
}  // namespace orvex
