/*
 * Keeps two radio submenus and the text options in step, with short target strings such as "utf-8"
 * between them. Choosing an item activates a window action, whose handler stores the target as the
 * action's state; both states are then read back into one TextOptions and emitted. Options coming
 * from the owner take the opposite way, turned into targets and written to the states.
 */
#include "ui/ReadingMenus.h"

#include <glib/gi18n.h>

namespace orvex {

namespace {

// These names both create the actions and spell the items' action strings, e.g.
// "win.encoding::utf-8"; if the two differed, the items would reach no action.
constexpr char kEncodingAction[] = "encoding";
constexpr char kFormatAction[] = "text-format";

// The menu's items: label and action target. The encodings' names stay as
// they are.
constexpr std::pair<const char*, const char*> kEncodings[] = {
    {N_("_Automatic"), "auto"}, {"_Shift-JIS", "shift-jis"}, {"_UTF-8", "utf-8"},  // untranslated: names
    {"_EUC-JP", "euc-jp"},      {"UTF-_16", "utf-16"},
};
// A target added here needs its case in FormatTarget() and Chosen() too; Chosen() leaves the
// format at its default for a string it does not test for.
constexpr std::pair<const char*, const char*> kFormats[] = {
    {N_("_Automatic"), "auto"}, {"_setext", "setext"}, {N_("_e-text notation"), "etext"}};

// UTF-16 in either byte order is the one item: the byte-order mark decides.
Glib::ustring EncodingTarget(const EncodingChoice& choice)
{
    if (choice.automatic)
        return "auto";
    switch (choice.encoding) {
    case TextEncoding::ShiftJis:
        return "shift-jis";
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::EucJp:
        return "euc-jp";
    default:
        return "utf-16";
    }
}

Glib::ustring FormatTarget(const FormatChoice& choice)
{
    return choice.automatic ? "auto" : choice.format == TextFormat::Notation ? "etext" : "setext";
}

Glib::ustring State(const Glib::RefPtr<Gio::SimpleAction>& action)
{
    Glib::ustring state;
    action->get_state(state);
    return state;
}

}  // namespace

void ReadingMenus::AddActions(Gio::ActionMap& window)
{
    m_encoding = Gio::SimpleAction::create_radio_string(kEncodingAction, "auto");
    m_format = Gio::SimpleAction::create_radio_string(kFormatAction, "auto");
    for (const auto& action : {m_encoding, m_format}) {
        // A RefPtr captured by the action's own handler would form a cycle and keep the action
        // alive.
        Gio::SimpleAction* raw = action.get();  // the window holds the action
        // With a handler on activate, GIO no longer changes the state by itself, so it is set
        // here, and before Chosen(), which reads it back.
        action->signal_activate().connect([this, raw](const Glib::VariantBase& target) {
            raw->set_state(target);
            Chosen();
        });
        window.add_action(action);
    }
}

void ReadingMenus::AppendTo(const Glib::RefPtr<Gio::Menu>& view)
{
    auto section = Gio::Menu::create();
    auto encoding = Gio::Menu::create();
    for (const auto& [label, target] : kEncodings)
        encoding->append(gettext(label), std::string("win.") + kEncodingAction + "::" + target);
    section->append_submenu(_("_Encoding"), encoding);
    auto format = Gio::Menu::create();
    for (const auto& [label, target] : kFormats)
        format->append(gettext(label), std::string("win.") + kFormatAction + "::" + target);
    section->append_submenu(_("Text _Format"), format);
    view->append_section(section);
}

void ReadingMenus::Select(const TextOptions& options)
{
    // Nothing to show before AddActions(); it makes both actions together, so one test covers the
    // two.
    if (!m_encoding)
        return;
    // Setting the state does not activate the action, so Chosen() does not run and the owner gets
    // no echo.
    m_encoding->set_state(Glib::Variant<Glib::ustring>::create(EncodingTarget(options.encoding)));
    m_format->set_state(Glib::Variant<Glib::ustring>::create(FormatTarget(options.format)));
}

void ReadingMenus::Chosen()
{
    if (m_choose.empty())
        return;
    // Both states are read though one changed: with "euc-jp" set, choosing "setext" emits the two
    // together. "auto" matches no test and leaves the default.
    TextOptions options;
    const Glib::ustring encoding = State(m_encoding);
    if (encoding == "shift-jis")
        options.encoding = EncodingChoice{false, TextEncoding::ShiftJis};
    else if (encoding == "utf-8")
        options.encoding = EncodingChoice{false, TextEncoding::Utf8};
    else if (encoding == "euc-jp")
        options.encoding = EncodingChoice{false, TextEncoding::EucJp};
    else if (encoding == "utf-16")
        options.encoding = EncodingChoice{false, TextEncoding::Utf16Le};
    const Glib::ustring format = State(m_format);
    if (format == "setext")
        options.format = FormatChoice{false, TextFormat::Setext};
    else if (format == "etext")
        options.format = FormatChoice{false, TextFormat::Notation};
    m_choose.emit(options);
}

}  // namespace orvex
