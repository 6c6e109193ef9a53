/*
 * Lets the user edit a private copy of the display settings' style fields through entries, check
 * boxes, a spin button and font buttons. Show fills both the copy and the controls, Read validates
 * the controls back into the copy, and ApplyTo writes the copy out, so ApplyTo belongs after a
 * Read that returned true. Fonts take another path: the chooser's answer changes the copy
 * directly, without waiting for Read. One table of number rules drives all three steps, and the
 * two check boxes decide whether the upright digits can be edited.
 */
#include "ui/StylePage.h"

#include "layout/DisplaySettings.h"
#include "render/FontMap.h"
#include "ui/AccessibleNames.h"
#include "ui/MessageBox.h"
#include "resources/StringTable.h"
#include "ui/FontChoice.h"
#include "platform/CodePage.h"
#include "platform/TextFormat.h"

#include <glibmm/main.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pango/pangocairo.h>
#include <glib/gi18n.h>

namespace orvex {

namespace {

// A decimal integer with optional blanks around it, as a dialog field
// holds it; false for anything else, also for a value beyond int.
bool ParseInteger(const std::string& text, int& value)
{
    // The value is written only on success. " 120 " gives 120; "12a" stops at the letter and
    // fails; an empty text leaves the end pointer at the start and fails too.
    const char* p = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long v = std::strtol(p, &end, 10);
    // Where long is wider than int, a number can fit strtol and still be too large for the cast
    // below; the INT_MIN and INT_MAX tests catch it.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

std::string RangeMessage(int min, int max)
{
    return TextOf(TextId::ParseIntRange, {std::to_string(min), std::to_string(max)});
}

// A number of the page: its field in the display settings and its range.
// In the order the page reads them, which decides which failing field is
// reported first.
struct NumberRule {
    StylePage::Number number;
    // A pointer to member, so that Show, Read and ApplyTo can reach the same field of whichever
    // settings object they are given.
    int DisplaySettings::*setting;
    bool ranged;  // else any integer
    // Both ends are allowed values; neither is looked at when the rule is not ranged.
    int min;
    int max;
};
// Each number but Count needs a row here, or its field is neither shown, read nor applied. The
// rows do not follow the order of the enum, so controls and copies are found through the row's
// number, not its position. Right takes any integer, also a negative one.
constexpr NumberRule kNumberRules[] = {
    {StylePage::Number::LineSpace, &DisplaySettings::LineSpace, true, 100, 500},
    {StylePage::Number::Bottom, &DisplaySettings::Bottom, true, 0, 9999},
    {StylePage::Number::Left, &DisplaySettings::Left, true, 0, 9999},
    {StylePage::Number::WidthMax, &DisplaySettings::WidthMax, true, 10, 9999},
    {StylePage::Number::WidthNormal, &DisplaySettings::WidthNormal, true, 10, 9999},
    {StylePage::Number::Right, &DisplaySettings::Right, false, 0, 0},
    {StylePage::Number::Top, &DisplaySettings::Top, true, 0, 9999},
};

// The order OK measures the style fonts again.
constexpr StyleKind kFontOrder[] = {StyleKind::Title,  StyleKind::Sub,  StyleKind::Normal,
                                    StyleKind::Bullet, StyleKind::Mono, StyleKind::Ruby};

}  // namespace

// Builds the controls without any settings; they hold nothing useful until Show runs. Rows 0 to 10
// of the number grid are given by hand, so a new row means renumbering those below it.
StylePage::StylePage() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 18)
{
    set_border_width(12);
    m_fontButtons.set_row_spacing(6);
    m_fontButtons.set_column_spacing(12);
    m_numberGrid.set_row_spacing(6);
    m_numberGrid.set_column_spacing(6);

    m_verticalCheck.set_label(_("_Vertical Writing(TATEGAKI)"));
    m_verticalCheck.set_use_underline(true);
    m_numberGrid.attach(m_verticalCheck, 0, 0, 3, 1);
    m_verticalCheck.set_tooltip_text(_("Lay the text out in columns, from right to left"));
    const char* margin = _("Room between the window's edge and the text, in pixels");
    AddNumberRow(1, _("Line _Space:"), Number::LineSpace, "%",
                 _("From one line to the next, in percent of the line's height"));
    AddNumberRow(2, _("_Normal Width:"), Number::WidthNormal, _("Pixels"), _("The length of a line, in pixels"));
    AddNumberRow(3, _("_Max Width:"), Number::WidthMax, _("Pixels"),
                 _("The longest a line grows to fit the window, in pixels"));
    AddNumberRow(4, _("_Left Margin:"), Number::Left, _("Pixels"), margin);
    AddNumberRow(5, _("_Right Margin:"), Number::Right, _("Pixels"), margin);
    AddNumberRow(6, _("_Top Margin:"), Number::Top, _("Pixels"), margin);
    AddNumberRow(7, _("_Bottom Margin:"), Number::Bottom, _("Pixels"), margin);
    m_classicCheck.set_label(_("_Classic typesetting"));
    m_classicCheck.set_use_underline(true);
    m_classicCheck.set_tooltip_text(
        _("Set lines by the rules of earlier versions: no justification, no "
          "punctuation spacing, ruby and emphasis placed as before"));
    m_numberGrid.attach(m_classicCheck, 0, 8, 3, 1);
    AddUprightDigitsRow(9);
    m_fitCheck.set_label(_("_Fit to window"));
    m_fitCheck.set_use_underline(true);
    m_fitCheck.set_tooltip_text(_("Lines follow the window, up to the widths above"));
    m_numberGrid.attach(m_fitCheck, 0, 10, 3, 1);
    // Either box can change whether the digits count matters, so both run the same check. Show's
    // set_active calls come through here as well.
    m_verticalCheck.signal_toggled().connect([this] { FollowTypesetting(); });
    m_classicCheck.signal_toggled().connect([this] { FollowTypesetting(); });

    AddFontButton(m_normalFontButton, _("Norm_al Font..."), StyleKind::Normal);
    AddFontButton(m_titleFontButton, _("Title F_ont..."), StyleKind::Title);
    AddFontButton(m_subFontButton, _("Sub_head Font..."), StyleKind::Sub);
    AddFontButton(m_rubyFontButton, _("R_uby Font..."), StyleKind::Ruby);
    AddFontButton(m_monoFontButton, _("Mono_space Font..."), StyleKind::Mono);
    AddFontButton(m_bulletFontButton, _("Bull_et Font..."), StyleKind::Bullet);

    // Two boxes side by side, so Tab walks the left column before the right.
    pack_start(m_numberGrid, Gtk::PACK_SHRINK);
    pack_start(m_fontButtons, Gtk::PACK_SHRINK);
    show_all_children();
}

// Puts caption, entry and unit in columns 0 to 2 of the row. The entry is the page's own member,
// the one Show and Read use for this number; the two labels are managed, so the grid owns them.
void StylePage::AddNumberRow(int row, const char* label, Number number, const char* unit, const char* tip)
{
    Gtk::Entry& entry = NumberEntry(number);
    auto* caption = Gtk::make_managed<Gtk::Label>(label, true);
    caption->set_mnemonic_widget(entry);
    NameAfterCaption(entry, *caption, tip);
    caption->set_xalign(0);
    entry.set_width_chars(6);
    // Enter in the field presses the dialog's default button.
    entry.set_activates_default(true);
    auto* units = Gtk::make_managed<Gtk::Label>(unit);
    units->set_xalign(0);
    m_numberGrid.attach(*caption, 0, row);
    m_numberGrid.attach(entry, 1, row);
    m_numberGrid.attach(*units, 2, row);
}

void StylePage::AddUprightDigitsRow(int row)
{
    auto* caption = Gtk::make_managed<Gtk::Label>(_("Upright _Digits:"), true);
    caption->set_mnemonic_widget(m_uprightDigitsSpin);
    NameAfterCaption(m_uprightDigitsSpin, *caption,
                     _("In vertical writing under the refined rules, numbers of up to this many half-width "
                       "digits stand upright in one character's room (0: none)"));
    caption->set_xalign(0);
    m_uprightDigitsSpin.set_range(0, kMostUprightDigits);
    m_uprightDigitsSpin.set_increments(1, 1);
    // Keeps letters from being typed, but the field can still be left empty, which is why Read
    // checks the text itself.
    m_uprightDigitsSpin.set_numeric(true);
    m_uprightDigitsSpin.set_width_chars(6);
    m_uprightDigitsSpin.set_activates_default(true);
    auto* units = Gtk::make_managed<Gtk::Label>(_("Digits"));
    units->set_xalign(0);
    m_numberGrid.attach(*caption, 0, row);
    m_numberGrid.attach(m_uprightDigitsSpin, 1, row);
    m_numberGrid.attach(*units, 2, row);
}

void StylePage::FollowTypesetting()
{
    // Read relies on this state: it checks the typed text only while the spin button is sensitive.
    // Vertical on and classic off is the one combination that enables it.
    m_uprightDigitsSpin.set_sensitive(m_verticalCheck.get_active() && !m_classicCheck.get_active());
}

void StylePage::AddFontButton(Gtk::Button& button, const char* label, StyleKind style)
{
    button.set_label(label);
    button.set_use_underline(true);
    button.set_tooltip_text(_("Choose the face and size of this style"));
    button.signal_clicked().connect([this, style] { ChooseFont(style); });
    Gtk::Label& name = m_fontNames[FontIndex(style)];
    name.set_xalign(0);
    name.set_width_chars(18);
    // Each call attaches two children, a button and a name, so half the count is the next free
    // row: after two styles there are four children, and the third goes to row 2. Count before
    // attaching.
    const int row = static_cast<int>(m_fontButtons.get_children().size()) / 2;
    m_fontButtons.attach(button, 0, row);
    m_fontButtons.attach(name, 1, row);
}

// Refreshes the names of all stored styles from the page's copies, so it must run after any change
// to m_fonts.
void StylePage::ShowFontNames()
{
    for (const StyleKind style : StoredStyleKinds()) {
        const FontSpec& font = FontOf(style);
        // The stored size can carry a minus sign, which is not shown: -16 and 16 both read as 16
        // px.
        m_fontNames[style].set_text(DrawnFamily(font) + "  " + FormatText(_("%d px"), std::abs(font.pixelSize)));
    }
}

std::string StylePage::DrawnFamily(const FontSpec& font)
{
    PangoFontDescription* desc = NewFontDescription(font);
    // The fallback when no font loads or the loaded one names no family: the stored name,
    // converted from code page 932.
    std::string family = Cp932ToUtf8(font.family);
    // The reader's own font map knows the aliases of the stored faces
    // ("ＭＳ 明朝"): the face it loads is the one the page is drawn in.
    if (PangoFont* loaded = pango_context_load_font(HorizontalTextContext(), desc)) {
        // The name found below belongs to this description, so it is copied into the string before
        // the description is freed. The loaded font is a reference of our own and is released too.
        PangoFontDescription* real = pango_font_describe(loaded);
        if (const char* name = pango_font_description_get_family(real))
            family = name;
        pango_font_description_free(real);
        g_object_unref(loaded);
    }
    pango_font_description_free(desc);
    return family;
}

void StylePage::SetFont(StyleKind style, const FontSpec& font)
{
    m_fonts[FontIndex(style)] = font;
    ShowFontNames();
}

// Leaves the value untouched on failure, so the page's copy keeps its former number while the
// field still shows the rejected text.
bool StylePage::ReadNumber(Gtk::Entry& entry, int& value, bool ranged, int min, int max)
{
    int v = 0;
    std::string message;
    if (!ParseInteger(entry.get_text(), v))
        message = TextOf(TextId::ParseInt);
    else if (ranged && (v < min || v > max))
        message = RangeMessage(min, max);
    if (message.empty()) {
        value = v;
        return true;
    }
    // Outside a window, get_toplevel returns a widget that is no window; the cast then gives null
    // and the message has no parent.
    ShowMessageBox(message, dynamic_cast<Gtk::Window*>(entry.get_toplevel()));
    entry.grab_focus();
    entry.select_region(0, -1);
    return false;
}

void StylePage::Show(const DisplaySettings& settings)
{
    for (const NumberRule& rule : kNumberRules) {
        // Sets the copy as well as the text, so that ApplyTo right after Show writes back the same
        // numbers.
        m_numbers[static_cast<int>(rule.number)] = settings.*rule.setting;
        NumberEntry(rule.number).set_text(std::to_string(settings.*rule.setting));
    }
    m_vertical = settings.Vertical;
    m_classic = settings.Classic;
    m_fit = settings.Fit;
    m_verticalCheck.set_active(m_vertical);
    m_classicCheck.set_active(m_classic);
    m_fitCheck.set_active(m_fit);
    m_uprightDigits = settings.UprightDigits;
    m_uprightDigitsSpin.set_value(m_uprightDigits);
    // set_active emits toggled only when the state changes. Settings that match the boxes as they
    // stand, such as both off on a new page, would otherwise leave the spin button as it was.
    FollowTypesetting();
    for (const StyleKind style : kFontOrder)
        m_fonts[style] = settings.Styles[style].Font;
    ShowFontNames();
}

// Not all or nothing: the flags and the numbers before the failing field are already in the copy
// when this returns false. If Left fails, LineSpace and Bottom are new and the rest old.
bool StylePage::Read()
{
    m_vertical = m_verticalCheck.get_active();
    m_classic = m_classicCheck.get_active();
    m_fit = m_fitCheck.get_active();
    for (const NumberRule& rule : kNumberRules)
        if (!ReadNumber(NumberEntry(rule.number), m_numbers[static_cast<int>(rule.number)], rule.ranged, rule.min,
                        rule.max))
            return false;
    // Its text as typed while it can be typed in: the spin button would
    // take what is no number for 0. Insensitive, it keeps the value it took
    // when the focus left it.
    if (!m_uprightDigitsSpin.get_sensitive()) {
        // Needs no range check, since the spin button holds its value within the range set for it.
        m_uprightDigits = m_uprightDigitsSpin.get_value_as_int();
        return true;
    }
    if (!ReadNumber(m_uprightDigitsSpin, m_uprightDigits, true, 0, kMostUprightDigits))
        return false;
    // Text being typed has not reached the spin button's value yet; this brings the value in line
    // with the number just read.
    m_uprightDigitsSpin.set_value(m_uprightDigits);
    return true;
}

// Checks nothing itself: the numbers are in range because Read tested them or because Show took
// them from settings.
void StylePage::ApplyTo(DisplaySettings& settings, const PaintDevice& device) const
{
    for (const NumberRule& rule : kNumberRules)
        settings.*rule.setting = m_numbers[static_cast<int>(rule.number)];
    settings.Vertical = m_vertical;
    settings.Classic = m_classic;
    settings.Fit = m_fit;
    settings.UprightDigits = m_uprightDigits;
    for (const StyleKind style : kFontOrder)
        settings.SetStyleFont(style, m_fonts[style], device);
}

bool StylePage::IsFixedPitchFamily(PangoFontFamily* family)
{
    return pango_font_family_is_monospace(family);
}

std::unique_ptr<Gtk::FontChooserDialog> StylePage::MakeFontChooser(StyleKind style)
{
    // The button's text without its mnemonic and dots names the style.
    const StoredStyleTable<Gtk::Button*> buttons = {&m_titleFontButton,  &m_subFontButton,  &m_normalFontButton,
                                                    &m_bulletFontButton, &m_monoFontButton, &m_rubyFontButton};
    // The table above is filled by position, so its order must be the one StoredStyleTable is
    // indexed in; otherwise the dialog would carry another style's title.
    std::string title = buttons[FontIndex(style)]->get_label();
    title.erase(std::remove(title.begin(), title.end(), '_'), title.end());
    // "Norm_al Font..." has become "Normal Font..." and now loses its dots. A translated label
    // without them stays whole, and one of three characters or fewer is left alone.
    if (title.size() > 3 && title.compare(title.size() - 3, 3, "...") == 0)
        title.resize(title.size() - 3);

    std::unique_ptr<Gtk::FontChooserDialog> chooser;
    if (auto* parent = dynamic_cast<Gtk::Window*>(get_toplevel()))
        chooser = std::make_unique<Gtk::FontChooserDialog>(title, *parent);
    else
        chooser = std::make_unique<Gtk::FontChooserDialog>(title);
    GtkFontChooser* c = GTK_FONT_CHOOSER(chooser->gobj());
    // Family, style and size only: no features or variations.
    gtk_font_chooser_set_level(c,
                               static_cast<GtkFontChooserLevel>(GTK_FONT_CHOOSER_LEVEL_FAMILY |
                                                                GTK_FONT_CHOOSER_LEVEL_STYLE |
                                                                GTK_FONT_CHOOSER_LEVEL_SIZE));
    // The reader's text is Japanese: show what a face does with it.
    gtk_font_chooser_set_preview_text(
        c, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87\xe7\xab\xa0 Aa 123");
    // The other styles may use any family. The lambda captures nothing, as it has to convert to a
    // plain C callback.
    if (style == StyleKind::Mono)
        gtk_font_chooser_set_filter_func(
            c,
            [](const PangoFontFamily* family, const PangoFontFace*, gpointer) -> gboolean {
                // Pango's query takes a non-const family although the filter is handed a const
                // one.
                return IsFixedPitchFamily(const_cast<PangoFontFamily*>(family));
            },
            nullptr, nullptr);
    // The chooser keeps its own copy, so the description is freed here.
    PangoFontDescription* start = StartingDescription(style);
    gtk_font_chooser_set_font_desc(c, start);
    pango_font_description_free(start);
    return chooser;
}

PangoFontDescription* StylePage::StartingDescription(StyleKind style)
{
    PangoFontDescription* desc = NewFontDescription(FontOf(style));
    // A stored face may be an alias ("ＭＳ 明朝") that the chooser does not
    // list: start at the face the reader draws it with.
    const char* family = pango_font_description_get_family(desc);
    // This name points into the description and is valid only until the family is replaced at the
    // end.
    if (!family)
        return desc;
    // The default map stays owned by Pango and must not be released.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    bool listed = false;
    for (int i = 0; i < count && !listed; ++i)
        listed = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family) == 0;
    // Frees only the array; the families in it belong to the font map.
    g_free(families);
    if (listed)
        return desc;
    // Reached only when the stored name is not among the listed families, compared without regard
    // to ASCII case. The description copies the name, so the temporary string may go.
    pango_font_description_set_family(desc, DrawnFamily(FontOf(style)).c_str());
    return desc;
}

void StylePage::ChooseFont(StyleKind style)
{
    // One chooser at a time: a second request brings the open one forward, even if it was for
    // another style.
    if (m_fontChooser) {
        m_fontChooser->present();
        return;
    }
    m_fontChooser = MakeFontChooser(style);
    m_fontChooser->set_modal(true);
    m_fontChooser->signal_response().connect([this, style](int response) {
        // Kept as a plain pointer because the member gives up the chooser at the end of this
        // handler, while the deletion comes later.
        Gtk::FontChooserDialog* chooser = m_fontChooser.get();
        chooser->hide();
        if (response == Gtk::RESPONSE_OK) {
            // Built again the way the chooser was started, as a basis for comparison. For an alias
            // that is the drawn family, so without the test below a plain OK would replace the
            // stored alias with that family.
            PangoFontDescription* start = StartingDescription(style);
            PangoFontDescription* chosen = gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(chooser->gobj()));
            // Confirming the starting font keeps the stored font exactly.
            if (chosen && !pango_font_description_equal(chosen, start))
                m_fonts[FontIndex(style)] = FontSpecFromDescription(chosen, FontOf(style));
            if (chosen)
                pango_font_description_free(chosen);
            pango_font_description_free(start);
            ShowFontNames();
        }
        // Deleted from the main loop, once its own signal has returned.
        Glib::signal_idle().connect_once([chooser] { delete chooser; });
        // Releases rather than resets, since the chooser is still emitting this signal and the
        // idle call now deletes it. With the member null, ChooseFont can open a new chooser. The
        // idle call holds only the chooser, so it does not depend on the page still being there.
        m_fontChooser.release();
    });
    // Returns at once; the answer arrives in the handler above.
    m_fontChooser->show();
}

}  // namespace orvex
