// The main window's commands as actions of the window ("win." + name): their
// accelerators, their status-bar prompts and tool tips, and the menu bar's
// model built from them. The window adds the actions themselves.
#pragma once

#include <giomm/menu.h>
#include <glibmm/refptr.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Gtk {
class Application;
class MenuShell;
}  // namespace Gtk

namespace orvex {

// Action names, without the "win." prefix.
namespace command {
inline constexpr char kOpen[] = "open";
inline constexpr char kOpenRecent[] = "open-recent";       // an int32 parameter: the index in the list
inline constexpr char kNoRecentFile[] = "no-recent-file";  // the placeholder of an empty list; never enabled
inline constexpr char kQuit[] = "quit";
inline constexpr char kPreferences[] = "preferences";
inline constexpr char kShowToolbar[] = "show-toolbar";       // a boolean state
inline constexpr char kShowStatusBar[] = "show-status-bar";  // a boolean state
inline constexpr char kSplit[] = "split";
inline constexpr char kAbout[] = "about";
inline constexpr char kShortcuts[] = "shortcuts";
inline constexpr char kLineDown[] = "line-down";
inline constexpr char kLineUp[] = "line-up";
inline constexpr char kPageDown[] = "page-down";
inline constexpr char kPageUp[] = "page-up";
inline constexpr char kNextTitle[] = "next-title";
inline constexpr char kPreviousTitle[] = "previous-title";
inline constexpr char kMaximizeTree[] = "maximize-tree";
inline constexpr char kMaximizeText[] = "maximize-text";
inline constexpr char kNextPane[] = "next-pane";
inline constexpr char kPreviousPane[] = "previous-pane";
inline constexpr char kReturnBookmark[] = "return-bookmark";
inline constexpr char kRememberBookmark[] = "remember-bookmark";
inline constexpr char kFind[] = "find";
inline constexpr char kFindNext[] = "find-next";
inline constexpr char kFindPrevious[] = "find-previous";
inline constexpr char kCopy[] = "copy";  // enabled while text is selected
inline constexpr char kSelectAll[] = "select-all";
inline constexpr char kGoBack[] = "go-back";               // enabled while there is a place to go back to
inline constexpr char kGoForward[] = "go-forward";         // enabled after going back
inline constexpr char kGoToBookmark[] = "go-to-bookmark";  // an int32 parameter: the slot, 0 the newest
}  // namespace command

// A command's keys as the shortcuts window lists them.
struct CommandShortcut {
    std::string group;  // the title of the group it is listed in
    std::string title;
    std::string accelerators;  // GTK accelerator names, separated by spaces
};
// Every command that has keys, group by group.
std::vector<CommandShortcut> CommandShortcuts();

// Gives every command its accelerators (Ctrl+O, Ctrl+B, Space, ...).
void SetCommandAccelerators(Gtk::Application& application);

// The status bar's prompt for the command `action`, and its tool tip;
// "" when it has none.
std::string CommandPrompt(std::string_view action);
std::string CommandToolTip(std::string_view action);

// The menu bar: File, Option, View and Help, with mnemonics. `recentSection`
// receives the File menu's section of recent files, filled by FillRecentSection.
Glib::RefPtr<Gio::Menu> BuildMenuModel(Glib::RefPtr<Gio::Menu>& recentSection);
// Replaces the section's items with "_1 name", "_2 name", ... for `names`
// (UTF-8), or with the disabled "Recent File" when there are none.
void FillRecentSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& names);

// The Edit menu: Copy, Select All; Find, Find Next, Find Previous.
Glib::RefPtr<Gio::Menu> BuildEditMenu();
// The text pane's context menu: Copy, Select All.
Glib::RefPtr<Gio::Menu> BuildTextContextMenu();
// The Bookmarks menu: remember, return, and a section of the five slots,
// filled by FillBookmarkSection.
Glib::RefPtr<Gio::Menu> BuildBookmarksMenu(Glib::RefPtr<Gio::Menu>& slotSection);
// One item a slot, "_1 label", ...; an empty label gives a disabled "(empty)".
void FillBookmarkSection(const Glib::RefPtr<Gio::Menu>& section, const std::vector<std::string>& labels);

// The status-bar prompt of each menu item in `shell` and its submenus, the
// recent files' included: `show` is called with the prompt while an item is
// selected and with "" when it is left. Items already hooked are skipped, so
// it can run again after the menus changed.
void HookMenuPrompts(Gtk::MenuShell& shell, const std::function<void(const std::string& prompt)>& show);

}  // namespace orvex
