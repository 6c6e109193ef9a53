// The preferences sheet under a real display: validation of the style page,
// Cancel, OK, the kinsoku page and the fixed-pitch font chooser.
#include "layout/DisplaySettings.h"
#include "platform/Profile.h"
#include "render/PangoDevice.h"
#include "ui/MessageBox.h"
#include "ui/PreferencesDialog.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <gtkmm.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvex {
namespace {

// Texts of the message boxes in the order they were shown, filled by the hook that SetUp installs.
// Tests compare the whole list, so an extra message fails them as surely as a missing one; loops
// over several cases clear it for each case.
std::vector<std::string> g_messages;

// Runs what the main loop has to do now: the dialogs' answers and deletions.
void Pump()
{
    // The pending check and the FALSE argument (do not block) make this return as soon as nothing
    // is ready. A timeout that is not yet due is therefore not waited for.
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

// A sheet shown over default settings, as the window opens it.
struct ShownSheet {
    // Two different calls: Show with the settings loads them into the fields, the lower-case show
    // is the widget's own and makes the window visible. The fields are filled first, so the sheet
    // appears with its values in place.
    ShownSheet()
    {
        sheet.Show(settings);
        sheet.show();
    }
    // Declared before the sheet, so the settings are built first and destroyed last and exist for
    // as long as the sheet does.
    DisplaySettings settings{*CreateMeasuringDevice()};
    PreferencesDialog sheet{nullptr};
};

// Each test gets its own fixture, but the profile file named in the environment is one for the
// whole run, so what an OK saves in one test is still there in the next. The tests therefore start
// from freshly built default settings and not from what the profile holds.
class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        SetMessageBoxHook([](const std::string& text) { g_messages.push_back(text); });
    }

    // Shows the sheet as the Preferences command does and runs `action` on
    // it, which answers it through its response signal, as a user does;
    // whether OK applied, once the sheet has answered (none when it stays up).
    std::optional<bool> Edit(DisplaySettings& settings, std::function<void()> showEntry,
                             const std::function<void(PreferencesDialog&)>& action)
    {
        // Stays empty until the callback sets it, which keeps three outcomes apart: empty for no
        // answer yet, false for Cancel, true for an OK that was applied.
        std::optional<bool> applied;
        // The call returns with the sheet still up, which is why its state can be checked before
        // the action runs. The showEntry callback may be null; tests that do not count layouts
        // pass nullptr.
        PreferencesDialog* sheet = EditPreferences(nullptr, settings, m_profile, std::move(showEntry),
                                                   [&](bool ok) { applied = ok; });
        EXPECT_TRUE(sheet->get_visible());
        EXPECT_TRUE(sheet->get_modal());
        action(*sheet);
        // The answer and the sheet's deletion are finished by the main loop, so it runs before the
        // result is returned. The sheet pointer must not be used after this.
        Pump();
        return applied;
    }

    Profile m_profile;  // ORVEX_PROFILE, set in main
};

// The limits are tried from both sides: for LineSpace 99 and 501 are refused, 100 and 500
// accepted. Text is parsed before the range is checked, so 99999999999, too large for a 32-bit
// int, gets the "integer" message and not the range one. Right takes a negative value where Left
// does not, and blanks around a number are allowed.
TEST_F(Preferences, StylePageRefusesValuesOutsideTheirRanges)
{
    struct Case {
        StylePage::Number field;
        const char* text;
        const char* message;  // null: accepted
    } cases[] = {
        {StylePage::Number::LineSpace, "99", "Please enter an integer between 100 and 500."},
        {StylePage::Number::LineSpace, "501", "Please enter an integer between 100 and 500."},
        {StylePage::Number::LineSpace, "100", nullptr},
        {StylePage::Number::LineSpace, "500", nullptr},
        {StylePage::Number::WidthNormal, "9", "Please enter an integer between 10 and 9999."},
        {StylePage::Number::WidthNormal, "10", nullptr},
        {StylePage::Number::WidthMax, "9", "Please enter an integer between 10 and 9999."},
        {StylePage::Number::WidthMax, "10", nullptr},
        {StylePage::Number::Right, "-5", nullptr},
        {StylePage::Number::Left, "-5", "Please enter an integer between 0 and 9999."},
        {StylePage::Number::Top, "10000", "Please enter an integer between 0 and 9999."},
        {StylePage::Number::Bottom, "12px", "Please enter an integer."},
        {StylePage::Number::Bottom, "", "Please enter an integer."},
        {StylePage::Number::Right, "99999999999", "Please enter an integer."},
        {StylePage::Number::Bottom, " 12 ", nullptr},
    };
    for (const Case& c : cases) {
        g_messages.clear();
        // A new sheet for each case: the other fields hold their defaults, so only the field under
        // test can be refused.
        ShownSheet shown;
        Gtk::Entry& entry = shown.sheet.Style().NumberEntry(c.field);
        entry.set_text(c.text);
        bool ok = shown.sheet.ReadActivePage();
        if (!c.message) {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_TRUE(g_messages.empty()) << c.text;
            continue;
        }
        EXPECT_FALSE(ok) << c.text;
        ASSERT_EQ(g_messages.size(), 1u) << c.text;
        EXPECT_EQ(g_messages[0], c.message);
        // A refused field gets the focus with its whole text selected, so the next typing replaces
        // it.
        EXPECT_TRUE(entry.is_focus()) << c.text;
        int start = 0, end = 0;
        // GTK returns true here only for a selection that is not empty. For "12px" that is true
        // with a span of 4; for the empty text it is false with start equal to end, so the length
        // comparison below holds with 0.
        EXPECT_EQ(entry.get_selection_bounds(start, end), std::string(c.text).size() > 0) << c.text;
        EXPECT_EQ(end - start, static_cast<int>(entry.get_text_length()));
    }
}

// The two fields are wrong in different ways so that the message tells which was read first: "x"
// would give "Please enter an integer.", -1 gives the range message. A single message shows that
// reading stops at the first failure.
TEST_F(Preferences, FirstFailingFieldInExchangeOrderIsReported)
{
    ShownSheet shown;
    PreferencesDialog& sheet = shown.sheet;
    // Tab order puts Left before Bottom; the exchange reads Bottom first.
    sheet.Style().NumberEntry(StylePage::Number::Left).set_text("x");
    sheet.Style().NumberEntry(StylePage::Number::Bottom).set_text("-1");
    EXPECT_FALSE(sheet.ReadActivePage());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Please enter an integer between 0 and 9999.");
    EXPECT_TRUE(sheet.Style().NumberEntry(StylePage::Number::Bottom).is_focus());
}

TEST_F(Preferences, LeavingAPageWithABadFieldKeepsIt)
{
    ShownSheet shown;
    PreferencesDialog& sheet = shown.sheet;
    sheet.Style().NumberEntry(StylePage::Number::LineSpace).set_text("20");
    // Changing the page reads the one being left. 20 is below the minimum of 100, so the sheet
    // goes back to page 0 and reports once; after the correction to 200 the same call succeeds.
    sheet.Pages().set_current_page(2);
    EXPECT_EQ(sheet.Pages().get_current_page(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    sheet.Style().NumberEntry(StylePage::Number::LineSpace).set_text("200");
    sheet.Pages().set_current_page(2);
    EXPECT_EQ(sheet.Pages().get_current_page(), 2);
    DisplaySettings applied{*CreateMeasuringDevice()};
    // Page 2 is the active one by now and nothing has read the style page since, so the 200 must
    // have been taken when that page was left.
    sheet.ApplyTo(applied);
    EXPECT_EQ(applied.LineSpace, 200);  // read back on leaving
}

// Covers both ways a page is read: the style page when the switch to page 2 leaves it, the browser
// page by the OK pressed on it. The callback must run exactly once, after the new settings are in
// place.
TEST_F(Preferences, OkAppliesEveryPageAndLaysOutAgain)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    int shown = 0;
    ASSERT_EQ(Edit(
                  settings, [&] { ++shown; },
                  [](PreferencesDialog& sheet) {
                      StylePage& s = sheet.Style();
                      s.NumberEntry(StylePage::Number::Right).set_text("-5");
                      s.NumberEntry(StylePage::Number::LineSpace).set_text("200");
                      s.VerticalCheck().set_active(true);
                      s.ClassicCheck().set_active(true);
                      FontSpec normal = s.FontOf(StyleKind::Normal);
                      normal.family = "IPAGothic";
                      // The sign has to survive the way through the sheet: the settings are
                      // expected to hold -20 afterwards, not 20.
                      normal.pixelSize = -20;
                      s.SetFont(StyleKind::Normal, normal);
                      // The URL page is read when OK is pressed on it.
                      sheet.Pages().set_current_page(2);
                      sheet.Browser().CommandLineEntry().set_text("my-browser --tab %");
                      sheet.response(Gtk::RESPONSE_OK);
                  }),
              true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings.Right, -5);
    EXPECT_EQ(settings.LineSpace, 200);
    EXPECT_EQ(settings.Vertical, 1);
    EXPECT_EQ(settings.Classic, 1);
    EXPECT_EQ(settings.CommandLine, "my-browser --tab %");
    EXPECT_EQ(settings.Styles[StyleKind::Normal].Font.family, "IPAGothic");
    EXPECT_EQ(settings.Styles[StyleKind::Normal].Font.pixelSize, -20);
    // The expected height is measured here with the same font instead of being written as a
    // number, since it depends on the fonts installed. Equal heights show that OK measured the
    // style again and did not just store the font's name and size.
    DisplaySettings expected{*CreateMeasuringDevice()};
    FontSpec f = expected.Styles[StyleKind::Normal].Font;
    f.family = "IPAGothic";
    f.pixelSize = -20;
    expected.SetStyleFont(StyleKind::Normal, f, *CreateMeasuringDevice());
    EXPECT_EQ(settings.Styles[StyleKind::Normal].Metrics().height, expected.Styles[StyleKind::Normal].Metrics().height);
    EXPECT_TRUE(g_messages.empty());
    // Saved when applied: a crash later in the run cannot lose them.
    const Profile saved(std::getenv("ORVEX_PROFILE"));
    // Read through a new Profile, so the value comes from the file and not from the fixture's
    // object. The fallback of -1 would show a key that was not written.
    EXPECT_EQ(saved.ReadInt("Stl", "LineSpace", -1), 200);
    EXPECT_EQ(saved.ReadString("URL", "CommandLine", ""), "my-browser --tab %");
}

// The upright-digits count: shown as stored, editable only in vertical
// writing under the refined rules, read as typed when OK is pressed
// (refused, as the other numbers are, outside its range or when no number)
// and saved with the rest.
TEST_F(Preferences, UprightDigitsAreShownReadAndSaved)
{
    {
        ShownSheet shown;
        StylePage& s = shown.sheet.Style();
        EXPECT_EQ(s.UprightDigitsSpin().get_value_as_int(), 2);  // the default
        // All four combinations of the two check boxes; only vertical without classic leaves the
        // field editable. The same sheet is used throughout, so the field must also become
        // editable or locked as the boxes change.
        const struct {
            bool vertical, classic, editable;
        } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
        for (const auto& c : cases) {
            s.VerticalCheck().set_active(c.vertical);
            s.ClassicCheck().set_active(c.classic);
            EXPECT_EQ(s.UprightDigitsSpin().get_sensitive(), c.editable) << c.vertical << c.classic;
        }
    }
    const struct {
        const char* typed;
        int stored;           // -1: refused
        const char* message;  // when refused
    } cases[] = {
        {"3", 3, nullptr},
        {"4", 4, nullptr},
        {"0", 0, nullptr},
        {"5", -1, "Please enter an integer between 0 and 4."},
        {"-1", -1, "Please enter an integer between 0 and 4."},
        {"x", -1, "Please enter an integer."},
        {"", -1, "Please enter an integer."},
    };
    for (const auto& c : cases) {
        g_messages.clear();
        DisplaySettings settings{*CreateMeasuringDevice()};
        // 1 is neither the default of 2 nor one of the accepted typed values, so an accepted case
        // visibly changes it and a refused one visibly leaves it alone.
        settings.UprightDigits = 1;
        settings.Vertical = 1;
        const std::optional<bool> applied = Edit(settings, nullptr, [&](PreferencesDialog& sheet) {
            EXPECT_EQ(sheet.Style().UprightDigitsSpin().get_value_as_int(), 1);
            // Typed, and OK pressed before the field is left.
            sheet.Style().UprightDigitsSpin().set_text(c.typed);
            // GTK turns typed text into the spin button's value on activation or when the focus
            // leaves, and neither has happened yet. OK therefore has to read the text; the
            // button's value would still be the old 1.
            sheet.response(Gtk::RESPONSE_OK);
            // A refused OK does not answer the sheet, so it must still be visible with the focus
            // on the field. The Cancel then ends it, and that is where the false checked below
            // comes from.
            if (c.stored < 0) {
                Pump();
                EXPECT_TRUE(sheet.get_visible()) << c.typed;
                EXPECT_TRUE(sheet.Style().UprightDigitsSpin().is_focus()) << c.typed;
                sheet.response(Gtk::RESPONSE_CANCEL);
            }
        });
        if (c.stored < 0) {
            EXPECT_EQ(applied, false) << c.typed;
            // Exactly one message: Cancel adds none, although the field still holds the refused
            // text.
            EXPECT_EQ(g_messages, std::vector<std::string>{c.message}) << c.typed;
            EXPECT_EQ(settings.UprightDigits, 1) << c.typed;
            continue;
        }
        EXPECT_EQ(applied, true) << c.typed;
        EXPECT_EQ(settings.UprightDigits, c.stored) << c.typed;
        EXPECT_TRUE(g_messages.empty()) << c.typed;
        const Profile saved(std::getenv("ORVEX_PROFILE"));
        EXPECT_EQ(saved.ReadInt("Stl", "UprightDigits", -1), c.stored) << c.typed;
        // The next sheet shows what was saved.
        ShownSheet again;
        // A second Show replaces the defaults that the constructor loaded.
        again.sheet.Show(settings);
        EXPECT_EQ(again.sheet.Style().UprightDigitsSpin().get_value_as_int(), c.stored) << c.typed;
    }
}

TEST_F(Preferences, OkWithoutChangeStillMeasuresRebuildsAndLaysOut)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    const DisplaySettings fresh{*CreateMeasuringDevice()};
    // Spoil what OK must derive again.
    for (StyleFont& style : settings.Styles)
        style.Measure = nullptr;
    // The character sets are derived from the Burasage and Oidashi strings. One is emptied and the
    // other given an extra character, so OK has to rebuild both from the strings, not merely add
    // to what is there.
    settings.BurasageSet = CharSet{};
    settings.OidashiSet.bmp.set(U'j');
    int shown = 0;
    ASSERT_EQ(Edit(
                  settings, [&] { ++shown; }, [](PreferencesDialog& sheet) { sheet.response(Gtk::RESPONSE_OK); }),
              true);
    EXPECT_EQ(shown, 1);
    for (const StyleKind style : AllStyleKinds()) {
        SCOPED_TRACE(static_cast<int>(style));
        // Checked apart from the comparison, because two heights of 0 would also be equal.
        EXPECT_GT(settings.Styles[style].Metrics().height, 0);
        EXPECT_EQ(settings.Styles[style].Metrics().height, fresh.Styles[style].Metrics().height);
    }
    EXPECT_EQ(settings.BurasageSet, fresh.BurasageSet);
    EXPECT_EQ(settings.OidashiSet, fresh.OidashiSet);
    EXPECT_EQ(settings.Burasage, fresh.Burasage);  // bytes kept exactly
    EXPECT_EQ(settings.Oidashi, fresh.Oidashi);
}

// Calls EditPreferences directly and not through Edit, because one sheet is answered twice here
// with checks in between.
TEST_F(Preferences, OkWithAFieldThatDoesNotReadKeepsTheSheetUpUntilItDoes)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    int shown = 0;
    std::optional<bool> applied;
    PreferencesDialog* sheet = EditPreferences(
        nullptr, settings, m_profile, [&] { ++shown; }, [&](bool ok) { applied = ok; });
    sheet->Style().NumberEntry(StylePage::Number::LineSpace).set_text("20");
    sheet->response(Gtk::RESPONSE_OK);
    Pump();
    // Still empty, not false: a refused OK does not call back at all, so the caller cannot mistake
    // it for a Cancel.
    EXPECT_FALSE(applied.has_value());
    EXPECT_TRUE(sheet->get_visible());
    EXPECT_EQ(g_messages, std::vector<std::string>{"Please enter an integer between 100 and 500."});
    sheet->Style().NumberEntry(StylePage::Number::LineSpace).set_text("220");
    sheet->response(Gtk::RESPONSE_OK);
    Pump();
    EXPECT_EQ(applied, true);
    // One layout for two presses of OK; the refused one caused none.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(settings.LineSpace, 220);
}

TEST_F(Preferences, CancelChangesNothing)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    const DisplaySettings before{*CreateMeasuringDevice()};
    int shown = 0;
    EXPECT_EQ(Edit(
                  settings, [&] { ++shown; },
                  [](PreferencesDialog& sheet) {
                      // Changes a number, a font and a field on a page that is not active, so each
                      // kind of edit is shown to stay inside the sheet until OK.
                      sheet.Style().NumberEntry(StylePage::Number::Left).set_text("40");
                      FontSpec title = sheet.Style().FontOf(StyleKind::Title);
                      title.family = "IPAGothic";
                      sheet.Style().SetFont(StyleKind::Title, title);
                      sheet.Kinsoku().OidashiEntry().set_text("");
                      sheet.response(Gtk::RESPONSE_CANCEL);
                  }),
              false);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(settings.Left, before.Left);
    EXPECT_EQ(settings.Styles[StyleKind::Title].Font.family, before.Styles[StyleKind::Title].Font.family);
    EXPECT_EQ(settings.Oidashi, before.Oidashi);
    EXPECT_EQ(settings.OidashiSet, before.OidashiSet);
}

TEST_F(Preferences, EmptyKinsokuFieldsGiveEmptySets)
{
    DisplaySettings settings{*CreateMeasuringDevice()};
    ASSERT_EQ(Edit(settings, nullptr,
                   [](PreferencesDialog& sheet) {
                       // The kinsoku page is made the active one so that OK reads its fields.
                       // Empty text is a valid value there and must not fall back to the defaults.
                       sheet.Pages().set_current_page(1);
                       sheet.Kinsoku().OidashiEntry().set_text("");
                       sheet.Kinsoku().BurasageEntry().set_text("");
                       sheet.response(Gtk::RESPONSE_OK);
                   }),
              true);
    EXPECT_EQ(settings.Burasage, "");
    EXPECT_EQ(settings.Oidashi, "");
    EXPECT_EQ(settings.BurasageSet, CharSet{});
    EXPECT_EQ(settings.OidashiSet, CharSet{});
}

// The families a chooser lists: the PangoFontFamily objects in the rows of
// the tree views inside it.
void CollectFamilies(GtkWidget* widget, std::vector<PangoFontFamily*>& families)
{
    if (GTK_IS_TREE_VIEW(widget)) {
        GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
        GtkTreeIter iter;
        // The chooser may hold tree views that list something else, so the model must have a first
        // column and that column must hold font families, or a type derived from them. The column
        // count comes first because a model without columns has no type to ask for. An empty model
        // fails at the first row.
        if (model && gtk_tree_model_get_n_columns(model) > 0 &&
            g_type_is_a(gtk_tree_model_get_column_type(model, 0), PANGO_TYPE_FONT_FAMILY) &&
            gtk_tree_model_get_iter_first(model, &iter)) {
            do {
                PangoFontFamily* family = nullptr;
                // For an object column GTK hands out a new reference, to be released by the
                // caller; -1 ends the argument list.
                gtk_tree_model_get(model, &iter, 0, &family, -1);
                if (family) {
                    families.push_back(family);
                    // The reference is dropped at once, so the vector holds borrowed pointers that
                    // stay good through the chooser's model. The chooser has to outlive every use
                    // of the list.
                    g_object_unref(family);
                }
            } while (gtk_tree_model_iter_next(model, &iter));
        }
    }
    // Not an else: a tree view is a container too. The children list is newly allocated but does
    // not own the widgets, so only the list itself is freed.
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next)
            CollectFamilies(GTK_WIDGET(c->data), families);
        g_list_free(children);
    }
}

// The name must match exactly, case included; an empty list gives false.
bool Lists(const std::vector<PangoFontFamily*>& families, const char* name)
{
    for (PangoFontFamily* f : families)
        if (std::string(pango_font_family_get_name(f)) == name)
            return true;
    return false;
}

TEST_F(Preferences, MonospaceChooserListsOnlyFixedPitchFaces)
{
    StylePage page;
    auto mono = page.MakeFontChooser(StyleKind::Mono);
    std::vector<PangoFontFamily*> fixed;
    CollectFamilies(GTK_WIDGET(mono->gobj()), fixed);
    // Without this an empty list would pass the loop below without checking anything.
    ASSERT_FALSE(fixed.empty());
    for (PangoFontFamily* f : fixed)
        EXPECT_TRUE(pango_font_family_is_monospace(f)) << pango_font_family_get_name(f);
    EXPECT_TRUE(Lists(fixed, "IPAGothic"));
    EXPECT_TRUE(Lists(fixed, "DejaVu Sans Mono"));
    EXPECT_FALSE(Lists(fixed, "IPAPGothic"));

    auto normal = page.MakeFontChooser(StyleKind::Normal);
    std::vector<PangoFontFamily*> all;
    CollectFamilies(GTK_WIDGET(normal->gobj()), all);
    // The proportional family that was absent from the fixed-pitch list is present here, which
    // shows that the filter left it out and not that the font is not installed.
    EXPECT_TRUE(Lists(all, "IPAPGothic"));
    EXPECT_TRUE(Lists(all, "IPAGothic"));
}

TEST_F(Preferences, ChooserStartsAtTheFaceThatStandsInForAStoredName)
{
    const DisplaySettings defaults{*CreateMeasuringDevice()};
    StylePage page;
    page.SetFont(StyleKind::Normal, defaults.Styles[StyleKind::Normal].Font);  // "ＭＳ 明朝", 16 pixels
    page.SetFont(StyleKind::Title, defaults.Styles[StyleKind::Title].Font);    // "ＭＳ Ｐゴシック", 22 pixels
    // The chooser shows sizes in the pixels the page and the settings use.
    EXPECT_EQ(std::string(page.MakeFontChooser(StyleKind::Normal)->get_font()), "IPAMincho 16");
    EXPECT_EQ(std::string(page.MakeFontChooser(StyleKind::Title)->get_font()), "IPAPGothic 22");
    // The sheet names the faces the page is drawn in, the stored names kept.
    EXPECT_EQ(page.FontNameText(StyleKind::Normal), "IPAMincho  16 px");
    EXPECT_EQ(page.FontNameText(StyleKind::Title), "IPAPGothic  22 px");
    EXPECT_EQ(page.FontOf(StyleKind::Normal).family, defaults.Styles[StyleKind::Normal].Font.family);
}

TEST_F(Preferences, FontButtonTakesTheChosenFontUnlessCancelled)
{
    StylePage page;
    FontSpec title = page.FontOf(StyleKind::Title);
    title.family = "IPAPGothic";
    title.pixelSize = 22;
    page.SetFont(StyleKind::Title, title);
    // The chooser answers through its response signal: the call returns
    // with it up, and the answer is taken when it comes.
    auto choose = [&page](const char* font, int response) {
        page.ChooseFont(StyleKind::Title);
        Gtk::FontChooserDialog* chooser = page.FontChooser();
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test.
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->get_visible());
        EXPECT_TRUE(chooser->get_modal());
        if (font)
            chooser->set_font(font);
        chooser->response(response);
        // The page lets go of the chooser while the response is handled, before the loop runs
        // again. The local pointer must not be used after the response.
        EXPECT_EQ(page.FontChooser(), nullptr);
        Pump();
    };
    choose(nullptr, Gtk::RESPONSE_OK);  // the starting font confirmed: unchanged
    EXPECT_EQ(page.FontOf(StyleKind::Title).family, "IPAPGothic");
    EXPECT_EQ(page.FontOf(StyleKind::Title).pixelSize, 22);
    EXPECT_EQ(page.FontNameText(StyleKind::Title), "IPAPGothic  22 px");

    choose("IPAGothic Bold 15", Gtk::RESPONSE_CANCEL);
    EXPECT_EQ(page.FontOf(StyleKind::Title).family, "IPAPGothic");

    // The string is read as a Pango font description: family, weight and size. Bold becomes 700
    // and 15 the pixel size; the name text shown afterwards leaves the weight out.
    choose("IPAGothic Bold 15", Gtk::RESPONSE_OK);
    EXPECT_EQ(page.FontOf(StyleKind::Title).family, "IPAGothic");
    EXPECT_EQ(page.FontOf(StyleKind::Title).pixelSize, 15);  // stored as chosen
    EXPECT_EQ(page.FontOf(StyleKind::Title).weight, 700);
    EXPECT_EQ(page.FontNameText(StyleKind::Title), "IPAGothic  15 px");
}

}  // namespace
}  // namespace orvex

int main(int argc, char** argv)
{
    // A writable array, because mkstemp replaces the X characters in place with the name it made.
    // Only the name is needed, so the descriptor is closed again.
    char profile[] = "/tmp/orvex-prefs-XXXXXX";
    int fd = mkstemp(profile);
    if (fd >= 0)
        close(fd);
    // Has to come before the tests, since each fixture builds its Profile from this variable. The
    // 1 overwrites a value already set, which keeps the run off the user's own preferences.
    setenv("ORVEX_PROFILE", profile, 1);
    // Initialises GTK before any test creates a widget, and takes GTK's own options out of the
    // arguments before the test library reads the rest.
    Gtk::Main kit(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Kept so that the temporary profile can be removed before the result becomes the exit code.
    int result = RUN_ALL_TESTS();
    unlink(profile);
    return result;
}
