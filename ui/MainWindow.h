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
#include <gtkmm/checkmenuitem.h>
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

// Command numbers of the menus, the toolbar and the accelerators.
enum CommandId {
    ID_PREFERENCES = 32771,
    ID_LINE_DOWN = 32772,
    ID_PAGE_DOWN = 32773,
    ID_LINE_UP = 32774,
    ID_PAGE_UP = 32775,
    ID_NEXT_TITLE = 32776,
    ID_PREVIOUS_TITLE = 32777,
    ID_MAXIMIZE_TREE = 32778,
    ID_MAXIMIZE_TEXT = 32779,
    ID_RETURN_BOOKMARK = 32783,
    ID_REMEMBER_BOOKMARK = 32784,
    ID_FILE_OPEN = 57601,
    ID_FILE_MRU_FIRST = 57616,
    ID_WINDOW_SPLIT = 57653,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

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

    // Runs a command of the table; false for a number it does not know.
    bool OnCommand(int id);
    // The status bar's prompt for a command (the text before "\n"), and the
    // tool tip (after it; empty when there is none).
    static std::string CommandPrompt(int id);
    static std::string CommandToolTip(int id);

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

    // Bookmarks and preferences, the commands 32784, 32783 and 32771.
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
    Gtk::Menu& FileMenu() { return m_fileMenu; }

    // The tree column width the maximize commands restore; -1 until saved.
    int SavedTreeWidth = -1;
    // Read from the profile when the frame is made, written when it is
    // deleted.
    BookmarkStack m_bookmarks;

protected:
    bool on_key_press_event(GdkEventKey* event) override;
    bool on_delete_event(GdkEventAny* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void AcceptDroppedFiles();
    Gtk::MenuItem* AddMenuItem(Gtk::Menu& menu, const char* label, int id);
    void WatchPrompt(Gtk::Widget& widget, int id);
    void UpdateLockIndicators();
    void SaveWindowSize();
    bool PaneHasFocus(Gtk::Widget& pane) const;

    Application& m_app;
    Document* m_doc;  // not owned; the one document

    Gtk::Box m_layout{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar m_menuBar;
    Gtk::Menu m_fileMenu;
    Gtk::Menu m_optionMenu;
    Gtk::Menu m_viewMenu;
    Gtk::Menu m_helpMenu;
    Gtk::CheckMenuItem* m_toolBarItem = nullptr;
    Gtk::CheckMenuItem* m_statusBarItem = nullptr;
    Gtk::MenuItem* m_recentPlaceholder = nullptr;
    std::vector<Gtk::MenuItem*> m_recentItems;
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
