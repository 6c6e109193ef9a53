// The main window: menus, toolbar, status bar and a split of the tree of
// titles (left) and the text (right), and the document they show. Owns the
// commands that page the text, move between titles, give the whole width to
// one pane and open the preferences; what reaches beyond the window (opening
// files, bookmarks, links, closing) it emits as signals for the application. Its size is kept in the profile ("MF": "cx", "cy"). It lives
// through every document opened.
#pragma once

#include "document/Document.h"
#include "ui/FacelessCount.h"
#include "ui/FileWatch.h"
#include "ui/FullScreenToolbar.h"
#include "ui/TextBodyView.h"
#include "ui/FindBar.h"
#include "ui/PageLookActions.h"
#include "ui/ProgressReadout.h"
#include "ui/ReadingHistory.h"
#include "ui/ReadingMenus.h"
#include "ui/WindowTheme.h"
#include "ui/TitlePane.h"

#include <gtkmm/applicationwindow.h>
#include <gtkmm/box.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/infobar.h>
#include <giomm/menu.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/overlay.h>
#include <gtkmm/paned.h>
#include <gtkmm/toolbar.h>
#include <sigc++/signal.h>

#include <memory>
#include <string>
#include <vector>

namespace orvex {

class Profile;

class MainWindow : public Gtk::ApplicationWindow {
public:
    // Makes the window, both panes and the document they show, linked to
    // each other; the commands' accelerators go to `application`. `profile`
    // is the application's settings file; it outlives the window.
    MainWindow(Gtk::Application& application, Profile& profile);
    ~MainWindow() override;

    // What the window asks of the application; nothing happens while
    // nobody is connected.
    // A file dropped on the window.
    sigc::signal<void(const std::string& path)>& signal_open_file() { return m_openFile; }
    // File > Open.
    sigc::signal<void()>& signal_open_dialog() { return m_openDialog; }
    // A recent file of the File menu, 0 the newest.
    sigc::signal<void(int index)>& signal_open_recent() { return m_openRecent; }
    sigc::signal<void()>& signal_about() { return m_about; }
    // The user closes the window; it stays until the application lets it go.
    sigc::signal<void()>& signal_close_request() { return m_closeRequest; }
    sigc::signal<void()>& signal_remember_bookmark() { return m_rememberBookmark; }
    sigc::signal<void()>& signal_return_to_bookmark() { return m_returnToBookmark; }
    // A slot chosen in the Bookmarks menu, 0 the newest.
    sigc::signal<void(int slot)>& signal_go_to_bookmark() { return m_goToBookmark; }
    // A link followed in the text.
    sigc::signal<void(const LinkSpan& span)>& signal_follow_link() { return m_textView.signal_follow_link(); }
    // View > Encoding or View > Text Format chose new options.
    sigc::signal<void(const TextOptions& options)>& signal_read_as() { return m_readAs; }
    // Reload on the bar that tells of a changed file.
    sigc::signal<void()>& signal_reload() { return m_reload; }

    // Shows the window, the tree with the keyboard focus.
    void ShowAndFocus();
    // The caption: `title` (UTF-8; none when empty) and the program.
    void ShowDocumentTitle(const std::string& title);
    // While busy the window takes no input but the Quit key, and shows the
    // busy pointer.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }
    // Stores the window size in the profile.
    void SaveWindowSize();

    // The commands are the window's actions ("win.open", ...; see
    // WindowCommands.h), run with activate_action.

    void SelectNextTitle();
    void SelectPreviousTitle();
    void MaximizeTreePane();
    void MaximizeTextPane();
    // Widths of the split's columns as the user sees them; 0 when hidden.
    int TreeColumnWidth() const;
    int TextColumnWidth() const;
    // Sets the tree column's width: 0 or less hides the tree, the whole
    // width hides the text.
    void SetTreeColumnWidth(int width);

    // The preferences, the command preferences.
    void OnPreferences();

    // Where a link goes, as the status bar tells it while the pointer is
    // over the link: the web address, the file, or the note's name.
    std::string LinkHoverText(const LinkSpan& span) const;
    // Opens the keyboard shortcuts window (F1).
    void ShowShortcuts();
    Gtk::Window* ShortcutsWindow() const { return m_shortcuts.get(); }
    // Shows `text` in the status bar's message pane ("Ready" when empty).
    void SetMessageText(const std::string& text);
    std::string GetMessageText() const;
    // The file a drop of `uris` opens: the last local file among them (as
    // if each were opened in turn), or "" when there is none.
    static std::string DroppedFilePath(const std::vector<std::string>& uris);
    // Rebuilds the recent-file entries of the File menu, one for each label
    // (the display names, newest first).
    void UpdateRecentFileMenu(const std::vector<std::string>& labels);
    // A document was opened (or opened again): its files are watched from
    // the start, and the bar of an earlier change goes. When another program
    // changes one of them, a bar tells so and offers Reload.
    void DocumentOpened();
    Gtk::InfoBar& ChangeBar() { return m_changeBar; }
    FileWatch& Watch() { return m_watch; }
    // Rebuilds the Bookmarks menu's slots, one label a slot ("" when empty).
    void UpdateBookmarkMenu(const std::vector<std::string>& labels);

    // The status bar's pane of what the last load found ("UTF-8", a count
    // of characters not shown, why the load failed), and the message above
    // the text that tells of a failed or incomplete load ("" when hidden).
    std::string GetLoadStatusText() const { return m_loadPane.get_text(); }
    std::string GetLoadMessageText() const;
    // How many loads have ended and been shown so.
    unsigned LoadsShown() const { return m_loadsShown; }
    // A new load started: what the last one said no longer holds.
    void ForgetLoadOutcome();
    // The Encoding and Text Format menus show `options`.
    void ShowTextOptions(const TextOptions& options) { m_readingMenus.Select(options); }

    TitlePane& TreeView() { return m_treeView; }
    TextBodyView& TextView() { return m_textView; }
    Document* CurrentDocument() { return &m_document; }
    // The find bar, made when first asked for, below the load message.
    FindBar& Finder();
    ProgressReadout& ProgressFigures() { return m_progress; }
    Gtk::Paned& Splitter() { return m_splitter; }
    Gtk::Widget& StatusBar() { return m_statusBar; }
    FullScreenToolbar& FullScreenBar() { return m_fullScreenBar; }
    Gtk::Menu& FileMenu();

    // Back and forward between the places the reader jumped from (a note
    // link, another entry chosen in the tree): Alt+Left and Alt+Right, the
    // mouse's back and forward buttons, the toolbar's buttons.
    void GoBack();
    void GoForward();
    const ReadingHistory& History() const { return m_history; }

    // The tree column width the maximize commands restore; -1 until saved.
    int RestoredTreeWidth() const { return m_restoredTreeWidth; }
    void SetRestoredTreeWidth(int width) { m_restoredTreeWidth = width; }

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_delete_event(GdkEventAny* event) override;

private:
    void AddActions(Gtk::Application& application);
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void AcceptDroppedFiles();
    void WatchPrompt(Gtk::Widget& widget, const std::string& prompt);
    void StartSplitMove();
    void FocusOtherPane();
    void UpdateLockIndicators();
    bool PaneHasFocus(Gtk::Widget& pane) const;
    // `event` is a key of the Quit command.
    bool IsQuitKey(const GdkEventKey* event) const;
    // At the end of a load: its encoding, characters not shown, failure.
    void ShowLoadOutcome();
    // The load pane: the load's facts and reason, with the shown entry's
    // characters that could not be shown; nothing before the load ended.
    void UpdateLoadPane();
    void BuildChangeBar();
    // Watches the files the loader has opened since the last call.
    void WatchNewFiles();
    void OnFileChanged(const std::string& path);
    // The shown entry and where it is scrolled to; false without one.
    bool ShownPlace(ReadingPlace& place) const;
    void GoTo(const std::optional<ReadingPlace>& place);
    void UpdateHistoryActions();
    void WatchHistoryButtons();
    // Full screen shows the page alone: the bars and the tree go, and come
    // back as they were when it ends; the toolbar comes over the page while
    // the pointer is at the top.
    void ShowPageAlone(bool alone);

    sigc::signal<void(const std::string&)> m_openFile;
    sigc::signal<void()> m_openDialog;
    sigc::signal<void(int)> m_openRecent;
    sigc::signal<void()> m_about;
    sigc::signal<void()> m_closeRequest;
    sigc::signal<void()> m_rememberBookmark;
    sigc::signal<void()> m_returnToBookmark;
    sigc::signal<void(int)> m_goToBookmark;
    sigc::signal<void(const TextOptions&)> m_readAs;
    sigc::signal<void()> m_reload;
    std::unique_ptr<Gtk::Window> m_shortcuts;  // made when first shown
    Profile& m_profile;

    Gtk::Overlay m_overlay;  // the window's content: the layout, and the toolbar over it in full screen
    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar m_menuBar;                     // built from the menu model
    Glib::RefPtr<Gio::Menu> m_recentSection;    // the File menu's recent files
    Glib::RefPtr<Gio::Menu> m_bookmarkSection;  // the Bookmarks menu's five slots
    Gtk::Toolbar m_toolBar;
    Gtk::InfoBar m_changeBar;
    Gtk::Label m_changeText;
    FileWatch m_watch;
    Gtk::Paned m_splitter{Gtk::ORIENTATION_HORIZONTAL};
    TitlePane m_treeView;
    TextBodyView m_textView;
    FullScreenToolbar m_fullScreenBar{*this, m_overlay, m_layout, m_toolBar, m_textView.Area()};
    Document m_document;                 // after the views that observe it
    std::unique_ptr<FindBar> m_findBar;  // see Finder
    ProgressReadout m_progress{m_document, m_treeView, m_textView};
    Gtk::Box m_statusBar{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Label m_messagePane;
    Gtk::Label m_loadPane;   // encoding, characters not shown, failure
    Gtk::InfoBar m_loadBar;  // a failed or incomplete load
    Gtk::Label m_loadMessage;
    ReadingMenus m_readingMenus;
    PageLookActions m_pageLook;
    WindowTheme m_windowTheme{m_treeView.Tree()};
    ReadingHistory m_history;
    std::vector<Gtk::Widget*> m_hiddenForFullScreen;        // what full screen hid, to show again
    bool m_historyMoving = false;                           // a change of entry that is no step: history, reading on
    Glib::RefPtr<Gtk::GestureMultiPress> m_historyButtons;  // the mouse's back and forward buttons
    unsigned m_loadsShown = 0;
    bool m_outcomeShown = false;     // the load pane tells the last load's outcome
    std::size_t m_entryUnshown = 0;  // geta marks of the shown entry's decoded text, and its characters no face has
    FacelessCount m_facelessCount;   // of the shown entry
    Gtk::Label m_capsIndicator;      // Caps Lock, Num Lock and Scroll Lock
    Gtk::Label m_numIndicator;
    Gtk::Label m_scrollIndicator;
    gulong m_keymapHandler = 0;  // the lock indicators follow the keyboard
    bool m_busy = false;
    int m_restoredTreeWidth = -1;
};

}  // namespace orvex
