// The "Display Style" page of the preferences sheet: writing direction, line
// spacing, line widths, margins, the typesetting rules and the six style fonts. It edits copies of
// the display settings' fields; the sheet shows them and, after OK, applies
// them.
#pragma once

#include "layout/FontTypes.h"

#include <gtkmm.h>
#include <memory>
#include <string>

namespace orvex {

class DisplaySettings;
class PaintDevice;

class StylePage : public Gtk::Box {
public:
    // The numbers the page edits, in tab order.
    enum class Number { LineSpace, WidthNormal, WidthMax, Left, Right, Top, Bottom, Count };

    StylePage();

    // Shows the settings' direction, geometry, typesetting, fit and style
    // fonts in the controls.
    void Show(const DisplaySettings& settings);
    // Reads the controls back, validating each number. The first field that
    // fails is reported, focused with its text selected, and stops the
    // reading: false.
    bool Read();
    // Writes what was read last into `settings`: the numbers and flags, and
    // the six style fonts measured again on `device`, changed or not.
    void ApplyTo(DisplaySettings& settings, const PaintDevice& device) const;

    Gtk::Entry& NumberEntry(Number number) { return m_entries[static_cast<int>(number)]; }
    Gtk::CheckButton& VerticalCheck() { return m_verticalCheck; }
    Gtk::CheckButton& ClassicCheck() { return m_classicCheck; }
    Gtk::CheckButton& FitCheck() { return m_fitCheck; }
    Gtk::SpinButton& UprightDigitsSpin() { return m_uprightDigitsSpin; }

    // Opens the font chooser for `style` (Title, Sub, Ruby, Normal, Mono,
    // Bullet), starting at that style's font, and returns at once; when it
    // answers, unless cancelled, the choice replaces the page's copy.
    void ChooseFont(StyleKind style);
    // The chooser while it is up, or null.
    Gtk::FontChooserDialog* FontChooser() const { return m_fontChooser.get(); }
    // The face and size shown beside a style's button.
    std::string FontNameText(StyleKind style) const { return m_fontNames[style].get_text(); }
    // The chooser ChooseFont runs: screen fonts, fixed-pitch ones only for
    // Mono, without effect options. Owned by the caller.
    std::unique_ptr<Gtk::FontChooserDialog> MakeFontChooser(StyleKind style);
    // True for families a fixed-pitch style may use (fontconfig spacing mono,
    // dual or charcell).
    static bool IsFixedPitchFamily(PangoFontFamily* family);

    // The page's copy of the font of `style` (Title ... Ruby; others: Normal).
    const FontSpec& FontOf(StyleKind style) const { return m_fonts[FontIndex(style)]; }
    void SetFont(StyleKind style, const FontSpec& font);

private:
    static StyleKind FontIndex(StyleKind style) { return IsStored(style) ? style : StyleKind::Normal; }
    void AddNumberRow(int row, const char* label, Number number, const char* unit, const char* tip);
    void AddUprightDigitsRow(int row);
    void AddFontButton(Gtk::Button& button, const char* label, StyleKind style);
    // The upright-digits count matters only in vertical writing under the
    // refined rules: it is editable only then.
    void FollowTypesetting();
    // Shows each style's face and size beside its button.
    void ShowFontNames();
    // The family of the face the page draws `font` in (a stored alias such
    // as "ＭＳ 明朝" resolved through the font map), in UTF-8.
    static std::string DrawnFamily(const FontSpec& font);
    // The chooser's starting font for `style`; free with
    // pango_font_description_free.
    PangoFontDescription* StartingDescription(StyleKind style);
    // Reads one field; false (reported) when it is not an integer or, when
    // `ranged`, outside min ... max.
    bool ReadNumber(Gtk::Entry& entry, int& value, bool ranged, int min, int max);

    // Copies of the display settings, as shown or read last.
    int m_numbers[static_cast<int>(Number::Count)] = {};
    bool m_vertical = false;
    bool m_classic = false;   // the classic typesetting rules instead of the refined ones
    bool m_fit = false;       // the measure follows the window
    int m_uprightDigits = 0;  // the most half-width digits set upright in vertical writing
    StoredStyleTable<FontSpec> m_fonts;

    // Controls, in tab order.
    Gtk::CheckButton m_verticalCheck;
    Gtk::Entry m_entries[static_cast<int>(Number::Count)];  // by Number
    Gtk::CheckButton m_classicCheck;
    Gtk::SpinButton m_uprightDigitsSpin;
    Gtk::CheckButton m_fitCheck;
    Gtk::Button m_normalFontButton;
    Gtk::Button m_titleFontButton;
    Gtk::Button m_subFontButton;
    Gtk::Button m_rubyFontButton;
    Gtk::Button m_monoFontButton;
    Gtk::Button m_bulletFontButton;

    Gtk::Grid m_numberGrid;   // left column
    Gtk::Grid m_fontButtons;  // right column: each style's button and its face and size
    StoredStyleTable<Gtk::Label> m_fontNames;
    std::unique_ptr<Gtk::FontChooserDialog> m_fontChooser;  // while it is up
};

}  // namespace orvex
