#include "ui/WindowCommands.h"

#include "ui/ReadingMenus.h"

#include <gtkmm/application.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/menushell.h>

namespace orvex {

namespace {

struct CommandInfo {
    const char* action;
    std::vector<Glib::ustring> accelerators;
    const char* prompt;   // status bar text
    const char* toolTip;  // may be null
    const char* title;    // in the shortcuts window; null for commands without keys
};

const std::vector<CommandInfo>& Commands()
{
    static const std::vector<CommandInfo> commands = {
        {command::kOpen, {"<Control>o"}, "Open an existing document", "Open", "Open a document"},
        {command::kOpenRecent, {}, "Open this document", nullptr, nullptr},
        {command::kQuit, {"<Control>q"}, "Quit the application; prompts to save documents", "Exit", "Quit"},
        {command::kPreferences, {}, "Change settings of Orvex", "Change settings", nullptr},
        {command::kShowToolbar, {}, "Show or hide the toolbar", "Toggle ToolBar", nullptr},
        {command::kShowStatusBar, {}, "Show or hide the status bar", "Toggle StatusBar", nullptr},
        {command::kSplit, {}, "Split the active window into panes", "Split", nullptr},
        {command::kAbout, {}, "Display program information and version number", "About", nullptr},
        {command::kShortcuts, {"F1"}, "Show the keyboard shortcuts", nullptr, "Keyboard shortcuts"},
        {command::kLineDown, {"space"}, nullptr, nullptr, "Scroll a line toward the end"},
        {command::kLineUp, {"BackSpace", "<Shift>space"}, nullptr, nullptr, "Scroll a line toward the start"},
        {command::kPageDown, {"Return", "KP_Enter"}, nullptr, nullptr, "Scroll a page toward the end"},
        {command::kPageUp, {"<Shift>Return", "<Shift>KP_Enter"}, nullptr, nullptr, "Scroll a page toward the start"},
        {command::kNextTitle, {"<Control>Down"}, nullptr, nullptr, "Next title"},
        {command::kPreviousTitle, {"<Control>Up"}, nullptr, nullptr, "Previous title"},
        {command::kMaximizeTree, {"<Control>Right"}, "Maximize Tree Pane", nullptr, "Widen the tree of titles"},
        {command::kMaximizeText, {"<Control>Left"}, "Maximize Text Body Pane", nullptr, "Widen the text"},
        // Tab and Shift+Tab are not accelerators to GTK; the window maps them.
        {command::kNextPane, {"F6"}, "Switch to the next window pane", "Next Pane", "Next pane (also Tab)"},
        {command::kPreviousPane, {"<Shift>F6"}, "Switch back to the previous window pane", "Previous Pane",
         "Previous pane (also Shift+Tab)"},
        {command::kReturnBookmark, {"<Control>b"}, "Return to last BookMark", nullptr, "Return to the last bookmark"},
        {command::kRememberBookmark, {"<Control>m"}, "remember BookMark here", nullptr, "Remember a bookmark here"},
        {command::kGoToBookmark, {}, "Return to this bookmark", nullptr, nullptr},
    };
    return commands;
}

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
    const char* label;
    const char* action;
};

constexpr MenuEntry kMenuEntries[] = {
    {"_Open...", command::kOpen},          {"E_xit", command::kQuit},
    {"_Preferences...", command::kPreferences}, {"_Toolbar", command::kShowToolbar},
    {"_Status Bar", command::kShowStatusBar}, {"S_plit", command::kSplit},
    {"_Keyboard Shortcuts", command::kShortcuts}, {"_About Orvex...", command::kAbout},
    {"_Remember Bookmark", command::kRememberBookmark}, {"Return to _Last Bookmark", command::kReturnBookmark},
};

// Bookmark items name their document after this; recent files do not.
constexpr char kBookmarkSeparator[] = " \u2014 ";

Glib::ustring Win(const char* action)
{
    return Glib::ustring("win.") + action;
}

void AppendEntry(const Glib::RefPtr<Gio::Menu>& menu, const char* action)
{
    for (const MenuEntry& entry : kMenuEntries)
        if (std::string_view(entry.action) == action)
            menu->append(entry.label, Win(action));
}

// The prompt of a menu item by its label: a listed entry, or a recent file
// ("_1 name").
std::string PromptOfLabel(const std::string& label)
{
    for (const MenuEntry& entry : kMenuEntries)
        if (label == entry.label)
            return CommandPrompt(entry.action);
    if (label.size() > 2 && label[0] == '_' && label[1] >= '1' && label[1] <= '9')
        return CommandPrompt(label.find(kBookmarkSeparator) != std::string::npos ? command::kGoToBookmark
                                                                                 : command::kOpenRecent);
    return {};
}

constexpr char kHookedKey[] = "orvex-prompt-hooked";

}  // namespace

void SetCommandAccelerators(Gtk::Application& application)
{
    for (const CommandInfo& info : Commands())
        if (!info.accelerators.empty())
            application.set_accels_for_action(Win(info.action), info.accelerators);
}

std::string CommandPrompt(std::string_view action)
{
    const CommandInfo* info = Find(action);
    return info && info->prompt ? info->prompt : "";
}

std::vector<CommandShortcut> CommandShortcuts()
{
    std::vector<CommandShortcut> shortcuts;
    for (const CommandInfo& info : Commands()) {
        if (!info.title || info.accelerators.empty())
            continue;
        std::string keys;
        for (const Glib::ustring& accelerator : info.accelerators)
            keys += (keys.empty() ? "" : " ") + accelerator.raw();
        shortcuts.push_back({info.title, keys});
    }
    return shortcuts;
}

std::string CommandToolTip(std::string_view action)
{
    const CommandInfo* info = Find(action);
    return info && info->toolTip ? info->toolTip : "";
}

Glib::RefPtr<Gio::Menu> BuildMenuModel(Glib::RefPtr<Gio::Menu>& recentSection)
{
    auto bar = Gio::Menu::create();

    auto file = Gio::Menu::create();
    auto openSection = Gio::Menu::create();
    AppendEntry(openSection, command::kOpen);
    file->append_section(openSection);
    recentSection = Gio::Menu::create();
    FillRecentSection(recentSection, {});
    file->append_section(recentSection);
    auto quitSection = Gio::Menu::create();
    AppendEntry(quitSection, command::kQuit);
    file->append_section(quitSection);
    bar->append_submenu("_File", file);

    auto option = Gio::Menu::create();
    AppendEntry(option, command::kPreferences);
    bar->append_submenu("_Option", option);

    auto view = Gio::Menu::create();
    AppendEntry(view, command::kShowToolbar);
    AppendEntry(view, command::kShowStatusBar);
    AppendEntry(view, command::kSplit);
    ReadingMenus::AppendTo(view);
    bar->append_submenu("_View", view);

    auto help = Gio::Menu::create();
    AppendEntry(help, command::kShortcuts);
    AppendEntry(help, command::kAbout);
    bar->append_submenu("_Help", help);
    return bar;
}

void FillRecentSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& names)
{
    section->remove_all();
    if (names.empty()) {
        section->append("Recent File", Win(command::kNoRecentFile));
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A "_" in the name is shown as itself, not as a mnemonic.
        std::string label = "_" + std::to_string(i + 1) + " ";
        for (char c : names[i])
            label += c == '_' ? std::string("__") : std::string(1, c);
        auto item = Gio::MenuItem::create(label, "");
        item->set_action_and_target(Win(command::kOpenRecent), Glib::Variant<gint32>::create(static_cast<gint32>(i)));
        section->append_item(item);
    }
}

Glib::RefPtr<Gio::Menu> BuildBookmarksMenu(Glib::RefPtr<Gio::Menu>& slotSection)
{
    auto menu = Gio::Menu::create();
    auto commands = Gio::Menu::create();
    AppendEntry(commands, command::kRememberBookmark);
    AppendEntry(commands, command::kReturnBookmark);
    menu->append_section(commands);
    slotSection = Gio::Menu::create();
    FillBookmarkSection(slotSection, std::vector<std::string>(5));
    menu->append_section(slotSection);
    return menu;
}

void FillBookmarkSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& labels)
{
    section->remove_all();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string label = "_" + std::to_string(i + 1) + " ";
        if (labels[i].empty()) {
            section->append(label + "(empty)", Win(command::kNoRecentFile));
            continue;
        }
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
        if (!item->get_data(kHookedKey)) {
            item->set_data(kHookedKey, item);
            item->signal_select().connect([item, show] { show(PromptOfLabel(item->get_label())); });
            item->signal_deselect().connect([show] { show({}); });
        }
        if (Gtk::Menu* submenu = item->get_submenu())
            HookMenuPrompts(*submenu, show);
    }
}

}  // namespace orvex
