/*
 * Keeps the window's commands in one static table, keyed by action name, and derives from it the
 * accelerators, prompts, tool tips and the list of shortcuts. A second table gives the menu labels
 * of some of these actions: the menu builders go from action to label, and the prompt hook goes
 * back from a shown label to the action and its prompt. The tables hold untranslated strings,
 * which pass through gettext when they are used. The sections of recent files and bookmarks start
 * with placeholders and are refilled in place through the pointer handed to the caller.
 */
#include "ui/WindowCommands.h"

#include "ui/PageLookActions.h"
#include "ui/ReadingMenus.h"

#include <glib/gi18n.h>
#include <gtkmm/application.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/menushell.h>

namespace orvex {

namespace {

// The texts are N_() literals: marked for the translators, but untranslated until a caller passes
// them to gettext.
struct CommandInfo {
    const char* action;
    // Alternative keys in GTK's accelerator syntax; with an empty list SetCommandAccelerators
    // skips the command.
    std::vector<Glib::ustring> accelerators;
    // Null for commands such as scrolling and zooming, which CommandPrompt turns into an empty
    // string.
    const char* prompt;   // status bar text
    const char* toolTip;  // may be null
    const char* title;    // in the shortcuts window; null for commands without keys
};

// The table is built on the first call and lives until the program ends, so the pointers into it
// that Find returns stay valid.
const std::vector<CommandInfo>& Commands()
{
    // A table laid out by hand, one command a line where it fits.
    // clang-format off
    static const std::vector<CommandInfo> commands = {
        {command::kOpen, {"<Control>o"}, N_("Open an existing document"), N_("Open"), N_("Open a document")},
        {command::kOpenRecent, {}, N_("Open this document"), nullptr, nullptr},
        {command::kQuit, {"<Control>q"}, N_("Close the window and quit; the place you are reading is kept"), N_("Exit"), N_("Quit")},
        {command::kPreferences, {}, N_("Change settings of Orvex"), N_("Change settings"), nullptr},
        {command::kShowToolbar, {}, N_("Show or hide the toolbar"), N_("Toggle ToolBar"), nullptr},
        {command::kShowStatusBar, {}, N_("Show or hide the status bar"), N_("Toggle StatusBar"), nullptr},
        {command::kSplit, {}, N_("Split the active window into panes"), N_("Split"), nullptr},
        {command::kAbout, {}, N_("Display program information and version number"), N_("About"), nullptr},
        {command::kShortcuts, {"F1"}, N_("Show the keyboard shortcuts"), nullptr, N_("Keyboard shortcuts")},
        {command::kLineDown, {"space"}, nullptr, nullptr, N_("Scroll a line toward the end")},
        {command::kLineUp, {"BackSpace", "<Shift>space"}, nullptr, nullptr, N_("Scroll a line toward the start")},
        {command::kPageDown, {"Return", "KP_Enter"}, nullptr, nullptr, N_("Scroll a page toward the end")},  // untranslated: keys
        {command::kPageUp, {"<Shift>Return", "<Shift>KP_Enter"}, nullptr, nullptr, N_("Scroll a page toward the start")},
        {command::kNextTitle, {"<Control>Down"}, nullptr, nullptr, N_("Next title")},
        {command::kPreviousTitle, {"<Control>Up"}, nullptr, nullptr, N_("Previous title")},
        {command::kMaximizeTree, {"<Control>Right"}, N_("Maximize Tree Pane"), N_("Maximize Tree"),
         N_("Widen the tree of titles")},
        {command::kMaximizeText, {"<Control>Left"}, N_("Maximize Text Body Pane"), N_("Maximize Text"),
         N_("Widen the text")},
        // Tab and Shift+Tab are not accelerators to GTK; the window maps them.
        {command::kNextPane, {"F6"}, N_("Switch to the next window pane"), N_("Next Pane"), N_("Next pane (also Tab)")},
        {command::kPreviousPane, {"<Shift>F6"}, N_("Switch back to the previous window pane"), N_("Previous Pane"),
         N_("Previous pane (also Shift+Tab)")},
        {command::kReturnBookmark, {"<Control>b"}, N_("Return to last BookMark"), N_("Return to Bookmark"),
         N_("Return to the last bookmark")},
        {command::kRememberBookmark, {"<Control>m"}, N_("remember BookMark here"), N_("Remember Bookmark"),
         N_("Remember a bookmark here")},
        {command::kGoBack, {"<Alt>Left"}, N_("Go back to the place before the last jump (also the mouse's back button)"), N_("Back"),
         N_("Go back")},
        {command::kGoForward, {"<Alt>Right"}, N_("Go forward again to the place left by going back (also the mouse's forward button)"),
         N_("Forward"), N_("Go forward")},
        {command::kGoToBookmark, {}, N_("Return to this bookmark"), nullptr, nullptr},
        {command::kCopy, {"<Control>c"}, N_("Copy the selected text"), nullptr, N_("Copy the selection")},
        {command::kSelectAll, {"<Control>a"}, N_("Select the whole text of the entry"), nullptr,
         N_("Select the whole entry")},
        {command::kFind, {"<Control>f"}, N_("Find text in the document"), nullptr, N_("Find")},
        {command::kFindNext, {"F3"}, N_("Find the next match"), nullptr, N_("Next match (also Enter)")},
        {command::kFindPrevious, {"<Shift>F3"}, N_("Find the previous match"), nullptr,
         N_("Previous match (also Shift+Enter)")},
        {command::kZoomIn, {"<Control>plus", "<Control>equal", "<Control>KP_Add"}, nullptr, nullptr,
         N_("Zoom in (also Ctrl+wheel up)")},
        {command::kZoomOut, {"<Control>minus", "<Control>KP_Subtract"}, nullptr, nullptr,
         N_("Zoom out (also Ctrl+wheel down)")},
        {command::kZoomReset, {"<Control>0", "<Control>KP_0"}, nullptr, nullptr, N_("Zoom to the stored sizes")},
        {command::kDirection, {}, N_("Set the text in vertical or horizontal writing"), nullptr, nullptr},
        {command::kSwitchDirection, {"<Control>t"}, nullptr, nullptr,
         N_("Vertical or horizontal writing")},
        // Esc is not an accelerator: the window leaves full screen on it.
        {command::kFullScreen, {"F11"}, nullptr, nullptr, N_("Full screen (Esc leaves it)")},
    };
    // clang-format on
    return commands;
}

// A linear scan by text: `action` is a string_view, so == compares characters, not addresses.
// Gives null for a name that is not in the table, the empty one included, which CommandShortcuts
// relies on for its lines of pane keys.
const CommandInfo* Find(std::string_view action)
{
    for (const CommandInfo& info : Commands())
        if (action == info.action)
            return &info;
    return nullptr;
}

// Menu labels with their actions, so a menu item built from the model finds
// its prompt again.
struct MenuEntry {
    // Contains the mnemonic's underscore. It is translated both when the item is built and when
    // its prompt is looked up, so the two agree as long as the language stays the same.
    const char* label;
    const char* action;
};

// Each action stands here once: AppendEntry does not stop at the first match, so a second row
// would put a second item in the menu.
constexpr MenuEntry kMenuEntries[] = {
    {N_("_Open..."), command::kOpen},
    {N_("E_xit"), command::kQuit},
    {N_("_Preferences..."), command::kPreferences},
    {N_("_Toolbar"), command::kShowToolbar},
    {N_("_Status Bar"), command::kShowStatusBar},
    {N_("S_plit"), command::kSplit},
    {N_("_Keyboard Shortcuts"), command::kShortcuts},
    {N_("_About Orvex..."), command::kAbout},
    {N_("_Copy"), command::kCopy},
    {N_("Select _All"), command::kSelectAll},
    {N_("_Find..."), command::kFind},
    {N_("Find _Next"), command::kFindNext},
    {N_("Find _Previous"), command::kFindPrevious},
    {N_("_Remember Bookmark"), command::kRememberBookmark},
    {N_("Return to _Last Bookmark"), command::kReturnBookmark},
};

// Bookmark items name their document after this; recent files do not.
constexpr char kBookmarkSeparator[] = " \u2014 ";

// The full name by which GTK finds an action of the window: "open" becomes "win.open".
Glib::ustring Win(const char* action)
{
    return Glib::ustring("win.") + action;
}

// An action without a row in kMenuEntries silently adds nothing, so a new menu command needs a row
// there as well as in Commands().
void AppendEntry(const Glib::RefPtr<Gio::Menu>& menu, const char* action)
{
    for (const MenuEntry& entry : kMenuEntries)
        if (std::string_view(entry.action) == action)
            menu->append(gettext(entry.label), Win(action));
}

// The prompt of a menu item by its label: a listed entry, or a recent file
// ("_1 name").
std::string PromptOfLabel(const std::string& label)
{
    // Both sides are translated text, since the label comes from a shown item. The first match
    // wins, so two entries with the same translation would both get the first one's prompt.
    for (const MenuEntry& entry : kMenuEntries)
        if (label == gettext(entry.label))
            return CommandPrompt(entry.action);
    // Numbered items have no fixed label, so their shape decides: "_2 notes" is a recent file,
    // while "_2 Entry — Book", with the separator, is a bookmark. Only the first digit is tested,
    // so "_10 name" passes as well.
    if (label.size() > 2 && label[0] == '_' && label[1] >= '1' && label[1] <= '9')
        return CommandPrompt(label.find(kBookmarkSeparator) != std::string::npos ? command::kGoToBookmark
                                                                                 : command::kOpenRecent);
    // Labels that match neither way, such as the "Recent File" placeholder, have no prompt.
    return {};
}

// Names the data entry by which HookMenuPrompts recognises an item it has already connected.
constexpr char kHookedKey[] = "orvex-prompt-hooked";

}  // namespace

void SetCommandAccelerators(Gtk::Application& application)
{
    // Setting the accelerators replaces those the application held for the action, so a second run
    // leaves the same keys.
    for (const CommandInfo& info : Commands())
        if (!info.accelerators.empty())
            application.set_accels_for_action(Win(info.action), info.accelerators);
}

std::string CommandPrompt(std::string_view action)
{
    const CommandInfo* info = Find(action);
    // An unknown action and a null prompt both give "". The null must not reach gettext, as its
    // result becomes a std::string.
    return info && info->prompt ? gettext(info->prompt) : "";
}

std::vector<CommandShortcut> CommandShortcuts()
{
    // The window lists the keys in these groups, so that GTK can spread
    // them over columns and pages that fit a small screen. Keys the text
    // pane handles itself rather than through accelerators come beside the
    // command that does the same, or on a line of their own ("" action).
    struct Line {
        // Empty for a line of pane keys alone, which then keeps its own title.
        const char* action;
        // Copied into a std::string unchecked, so it is "" rather than null where the pane adds no
        // keys.
        const char* paneKeys;  // key names, which the window shows as keys
        const char* title;     // of a line of pane keys
    };
    struct Group {
        const char* title;
        std::vector<Line> lines;
    };
    using namespace command;
    // The result is built from these groups, not from Commands(), so a new command with keys must
    // be added here too. It also needs a title in Commands(), which goes to gettext below without
    // a null check.
    static const Group kGroups[] = {
        {N_("Documents and window"),
         {{kOpen, "", nullptr},
          {kQuit, "", nullptr},
          {kShortcuts, "", nullptr},
          {kFullScreen, "", nullptr},
          {kNextPane, "", nullptr},
          {kPreviousPane, "", nullptr}}},
        {N_("Reading"),
         {{kLineDown, "", nullptr},
          {kLineUp, "", nullptr},
          {kPageDown, "Page_Down", nullptr},
          {kPageUp, "Page_Up", nullptr},
          {"", "Home", N_("To the start of the entry")},                   // untranslated: key names
          {"", "End", N_("To the end of the entry")},                      // untranslated: key names
          {"", "Left Right Up Down", N_("Scroll by a line or a column")},  // untranslated: key names
          {"", "F7", N_("Caret browsing")}}},                              // untranslated: key names
        {N_("Titles and panes"),
         {{kNextTitle, "", nullptr},
          {kPreviousTitle, "", nullptr},
          {kMaximizeTree, "", nullptr},
          {kMaximizeText, "", nullptr}}},
        {N_("Bookmarks"),
         {{kReturnBookmark, "", nullptr},
          {kRememberBookmark, "", nullptr},
          {kGoBack, "", nullptr},
          {kGoForward, "", nullptr}}},
        {N_("Find and copy"),
         {{kFind, "", nullptr},
          {kFindNext, "", nullptr},
          {kFindPrevious, "", nullptr},
          {kCopy, "", nullptr},
          {kSelectAll, "", nullptr}}},
        {N_("Zoom"),
         {{kZoomIn, "", nullptr}, {kZoomOut, "", nullptr}, {kZoomReset, "", nullptr}, {kSwitchDirection, "", nullptr}}},
    };
    std::vector<CommandShortcut> shortcuts;
    for (const Group& group : kGroups) {
        for (const Line& line : group.lines) {
            std::string keys = line.paneKeys;
            std::string title = line.title ? gettext(line.title) : "";
            if (const CommandInfo* info = Find(line.action)) {
                std::string accelerators;
                // A space goes before all but the first, so {"BackSpace", "<Shift>space"} becomes
                // "BackSpace <Shift>space".
                for (const Glib::ustring& accelerator : info->accelerators)
                    accelerators += (accelerators.empty() ? "" : " ") + accelerator.raw();
                // Accelerators come first, then the pane's keys: page down gives "Return KP_Enter
                // Page_Down". The test avoids a trailing space when there are no pane keys.
                keys = keys.empty() ? accelerators : accelerators + " " + keys;
                title = gettext(info->title);
            }
            // The group's title is repeated on each of its lines, so a flat list is enough; groups
            // and lines keep the order of kGroups.
            shortcuts.push_back({gettext(group.title), title, keys});
        }
    }
    return shortcuts;
}

std::string CommandToolTip(std::string_view action)
{
    const CommandInfo* info = Find(action);
    return info && info->toolTip ? gettext(info->toolTip) : "";
}

Glib::RefPtr<Gio::Menu> BuildMenuModel(Glib::RefPtr<Gio::Menu>& recentSection)
{
    auto bar = Gio::Menu::create();

    auto file = Gio::Menu::create();
    auto openSection = Gio::Menu::create();
    AppendEntry(openSection, command::kOpen);
    file->append_section(openSection);
    // The caller and the File menu share this one section. A menu links to its sections rather
    // than copying their items, so a later FillRecentSection changes the shown menu without
    // rebuilding the bar.
    recentSection = Gio::Menu::create();
    FillRecentSection(recentSection, {});
    file->append_section(recentSection);
    auto quitSection = Gio::Menu::create();
    AppendEntry(quitSection, command::kQuit);
    file->append_section(quitSection);
    bar->append_submenu(_("_File"), file);

    auto option = Gio::Menu::create();
    AppendEntry(option, command::kPreferences);
    bar->append_submenu(_("_Option"), option);

    auto view = Gio::Menu::create();
    AppendEntry(view, command::kShowToolbar);
    AppendEntry(view, command::kShowStatusBar);
    AppendEntry(view, command::kSplit);
    ReadingMenus::AppendTo(view);
    PageLookActions::AppendTo(view);
    bar->append_submenu(_("_View"), view);

    auto help = Gio::Menu::create();
    AppendEntry(help, command::kShortcuts);
    AppendEntry(help, command::kAbout);
    bar->append_submenu(_("_Help"), help);
    return bar;
}

void FillRecentSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& names)
{
    // The section is refilled in place, so without this the old items would stay above the new
    // ones.
    section->remove_all();
    if (names.empty()) {
        // The placeholder has an action of its own, since open-recent needs an index as its
        // target.
        section->append(_("Recent File"), Win(command::kNoRecentFile));
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A "_" in the name is shown as itself, not as a mnemonic.
        std::string label = "_" + std::to_string(i + 1) + " ";
        // Going byte by byte works for UTF-8, as "_" never occurs inside a longer character. A
        // first name of "my_notes" gives "_1 my__notes".
        for (char c : names[i])
            label += c == '_' ? std::string("__") : std::string(1, c);
        auto item = Gio::MenuItem::create(label, "");
        // The label counts from 1 but the target from 0, so "_1" carries 0. The target is a
        // position in `names`, so its handler needs a list in the same order. The variant's type
        // must match the action's parameter, or GTK shows the item disabled.
        item->set_action_and_target(Win(command::kOpenRecent), Glib::Variant<gint32>::create(static_cast<gint32>(i)));
        section->append_item(item);
    }
}

Glib::RefPtr<Gio::Menu> BuildEditMenu()
{
    auto menu = Gio::Menu::create();
    // The context menu's model serves as the first section, so a command added there appears in
    // the Edit menu as well.
    menu->append_section(BuildTextContextMenu());
    auto find = Gio::Menu::create();
    AppendEntry(find, command::kFind);
    AppendEntry(find, command::kFindNext);
    AppendEntry(find, command::kFindPrevious);
    menu->append_section(find);
    return menu;
}

Glib::RefPtr<Gio::Menu> BuildTextContextMenu()
{
    auto menu = Gio::Menu::create();
    AppendEntry(menu, command::kCopy);
    AppendEntry(menu, command::kSelectAll);
    return menu;
}

Glib::RefPtr<Gio::Menu> BuildBookmarksMenu(Glib::RefPtr<Gio::Menu>& slotSection)
{
    auto menu = Gio::Menu::create();
    auto commands = Gio::Menu::create();
    AppendEntry(commands, command::kRememberBookmark);
    AppendEntry(commands, command::kReturnBookmark);
    menu->append_section(commands);
    slotSection = Gio::Menu::create();
    // Five empty labels give five "(empty)" items, so the slots show before any bookmark is known.
    FillBookmarkSection(slotSection, std::vector<std::string>(5));
    menu->append_section(slotSection);
    return menu;
}

void FillBookmarkSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& labels)
{
    section->remove_all();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string label = "_" + std::to_string(i + 1) + " ";
        // An empty slot keeps its place and number: if only the first is empty, the next item is
        // still "_2" with target 1. It takes the placeholder's action, so it carries no slot
        // number.
        if (labels[i].empty()) {
            section->append(label + _("(empty)"), Win(command::kNoRecentFile));
            continue;
        }
        // Underscores are doubled as in FillRecentSection, so that they are not taken for
        // mnemonics.
        for (char c : labels[i])
            label += c == '_' ? std::string("__") : std::string(1, c);
        auto item = Gio::MenuItem::create(label, "");
        item->set_action_and_target(Win(command::kGoToBookmark), Glib::Variant<gint32>::create(static_cast<gint32>(i)));
        section->append_item(item);
    }
}

void HookMenuPrompts(Gtk::MenuShell& shell, const std::function<void(const std::string& prompt)>& show)
{
    for (Gtk::Widget* child : shell.get_children()) {
        auto* item = dynamic_cast<Gtk::MenuItem*>(child);
        if (!item)
            continue;
        // Without this mark a second run would connect a second pair of handlers and call `show`
        // twice. An item hooked earlier keeps the `show` of that earlier run.
        if (!item->get_data(kHookedKey)) {
            // The value only has to be non-null; the item's own address serves for that.
            item->set_data(kHookedKey, item);
            // The label is read on selection, not now, so an item whose label changes gets the
            // matching prompt. The handler hangs on the item's own signal, so it does not outlast
            // the pointer it holds, and `show` is copied into it.
            item->signal_select().connect([item, show] { show(PromptOfLabel(item->get_label())); });
            item->signal_deselect().connect([show] { show({}); });
        }
        // Done for items hooked earlier too, as their submenus may have gained new items since.
        if (Gtk::Menu* submenu = item->get_submenu())
            HookMenuPrompts(*submenu, show);
    }
}

}  // namespace orvex
