// The "Display Style" page of the preferences sheet: writing direction, line
// spacing, line widths, margins and the six style fonts. It edits copies of
// the display settings' fields; the sheet copies them in and, after OK, back.
#pragma once

#include "layout/FontTypes.h"

#include <gtkmm.h>
#include <memory>
#include <string>

namespace orvex {

class StylePage : public Gtk::Box {
public:
    StylePage();

    // Moves the members into the controls (`save` false), or reads the
    // controls back into the members in exchange order, validating each
    // number (`save` true). The first field that fails is reported, focused
    // with its text selected, and stops the exchange: false.
    bool DoDataExchange(bool save);

    // Opens the font chooser for `style` (Title, Sub, Ruby, Normal, Mono,
    // Bullet), starting at that style's font, and returns at once; when it
    // answers, unless cancelled, the choice replaces the page's copy.
    void OnFontButton(int style);
    // The chooser while it is up, or null.
    Gtk::FontChooserDialog* FontChooser() const { return m_fontChooser.get(); }
    // The face and size shown beside a style's button.
    std::string FontNameText(int style) const { return m_fontNames[style].get_text(); }
    // The chooser OnFontButton runs: screen fonts, fixed-pitch ones only for
    // Mono, without effect options. Owned by the caller.
    std::unique_ptr<Gtk::FontChooserDialog> MakeFontChooser(int style);
    // True for families a fixed-pitch style may use (fontconfig spacing mono,
    // dual or charcell).
    static bool IsFixedPitchFamily(PangoFontFamily* family);

    // The page's copy of the font of `style`.
    FontSpec& FontOf(int style);

    // Copies of the display settings, in their order there.
    int m_lineSpace = 0;  // percent
    int m_bottom = 0;     // pixels
    bool m_vertical = false;
    int m_left = 0;
    int m_widthMax = 0;
    int m_widthNormal = 0;
    int m_right = 0;
    int m_top = 0;
    bool m_fit = false;      // the measure follows the window
    bool m_classic = false;  // the classic typesetting rules instead of the refined ones
    FontSpec m_fontTitle;
    FontSpec m_fontSub;
    FontSpec m_fontRuby;
    FontSpec m_fontNormal;
    FontSpec m_fontMono;
    FontSpec m_fontBullet;

    // Controls, in tab order.
    Gtk::CheckButton m_verticalCheck;
    Gtk::Entry m_lineSpaceEntry;
    Gtk::Entry m_widthNormalEntry;
    Gtk::Entry m_widthMaxEntry;
    Gtk::Entry m_leftEntry;
    Gtk::Entry m_rightEntry;
    Gtk::Entry m_topEntry;
    Gtk::Entry m_bottomEntry;
    Gtk::CheckButton m_classicCheck;
    Gtk::CheckButton m_fitCheck;
    Gtk::Button m_normalFontButton;
    Gtk::Button m_titleFontButton;
    Gtk::Button m_subFontButton;
    Gtk::Button m_rubyFontButton;
    Gtk::Button m_monoFontButton;
    Gtk::Button m_bulletFontButton;

private:
    void AddNumberRow(int row, const char* label, Gtk::Entry& entry, const char* unit, const char* tip);
    void AddFontButton(Gtk::Button& button, const char* label, int style);
    // Shows each style's face and size beside its button.
    void ShowFontNames();
    // Reads one field; false (reported) when it is not an integer or, when
    // `ranged`, outside min ... max.
    // The chooser's starting font for `style`; free with
    // pango_font_description_free.
    PangoFontDescription* StartingDescription(int style);
    bool ExchangeNumber(Gtk::Entry& entry, int& value, bool ranged, int min, int max);

    Gtk::Grid m_numbers;     // left column
    Gtk::Grid m_fontButtons;  // right column: each style's button and its face and size
    Gtk::Label m_fontNames[Ruby + 1];  // by style number
    std::unique_ptr<Gtk::FontChooserDialog> m_fontChooser;  // while it is up
};

}  // namespace orvex
