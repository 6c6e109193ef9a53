// The main window: menus, toolbar, status bar and a split of the tree of
// titles (left) and the text (right). Owns the commands that page the text,
// move between titles, give the whole width to one pane, remember and return
// to bookmarks and open the preferences. Remembers its size in the profile
// ("MF": "cx", "cy"). One per run; it lives through every document opened.
#pragma once

#include "ui/TextBodyView.h"
#include "app/CFrameWnd.h"
#include "app/BookmarkStack.h"
#include "ui/TitlePane.h"

#include <gtkmm/applicationwindow.h>
#include <gtkmm/box.h>
#include <giomm/menu.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/paned.h>
#include <gtkmm/toolbar.h>

#include <string>
#include <vector>

namespace orvex {

class Application;
class Document;

class MainWindow : public Gtk::ApplicationWindow, public CFrameWnd {
public:
    // Makes the window and both panes for `document` (the one Document);
    // the panes are linked to it and to each other.
    MainWindow(Application& app, Document* document);
    ~MainWindow() override;

    // CFrameWnd
    void InitialUpdateFrame(CDocument* document, bool makeVisible) override;
    void DestroyWindow() override;
    void ActivateFrame() override;
    void OnUpdateFrameTitle() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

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

    // Bookmarks and preferences, the commands remember-bookmark,
    // return-bookmark and preferences.
    void RememberBookmark();
    void ReturnToBookmark();
    void OnPreferences();

    // Shows `text` in the status bar's message pane ("Ready" when empty).
    void SetMessageText(const std::string& text);
    std::string GetMessageText() const;
    // The file a drop of `uris` opens: the last local file among them (as
    // if each were opened in turn), or "" when there is none.
    static std::string DroppedFilePath(const std::vector<std::string>& uris);
    // Rebuilds the recent-file entries of the File menu.
    void UpdateRecentFileMenu();

    TitlePane& TreeView() { return m_treeView; }
    TextBodyView& TextView() { return m_textView; }
    Document* CurrentDocument() const { return m_doc; }
    Gtk::Paned& Splitter() { return m_splitter; }
    Gtk::Menu& FileMenu();

    // The tree column width the maximize commands restore; -1 until saved.
    int SavedTreeWidth = -1;
    // Read from the profile when the frame is made, written when it is
    // deleted.
    BookmarkStack m_bookmarks;

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_delete_event(GdkEventAny* event) override;

private:
    void AddActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void AcceptDroppedFiles();
    void WatchPrompt(Gtk::Widget& widget, const std::string& prompt);
    void StartSplitMove();
    void FocusOtherPane();
    void UpdateLockIndicators();
    void SaveWindowSize();
    bool PaneHasFocus(Gtk::Widget& pane) const;

    Application& m_app;
    Document* m_doc;  // not owned; the one document

    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar m_menuBar;                  // built from the menu model
    Glib::RefPtr<Gio::Menu> m_recentSection;  // the File menu's recent files
    Gtk::Toolbar m_toolBar;
    Gtk::Paned m_splitter{Gtk::ORIENTATION_HORIZONTAL};
    TitlePane m_treeView;
    TextBodyView m_textView;
    Gtk::Box m_statusBar{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Label m_messagePane;
    Gtk::Label m_capsIndicator{"CAP"};
    Gtk::Label m_numIndicator{"NUM"};
    Gtk::Label m_scrollIndicator{"SCRL"};
    gulong m_keymapHandler = 0;  // the lock indicators follow the keyboard
    bool m_destroyed = false;
};

}  // namespace orvex
