#include "ui/MainWindow.h"

#include "document/Document.h"
#include "ui/MessageBox.h"
#include "app/RecentFileList.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "resources/Artwork.h"
#include "resources/StringTable.h"
#include "app/BookmarkThread.h"
#include "app/Application.h"
#include "ui/PreferencesDialog.h"
#include "app/LinkFollower.h"

#include <glibmm/main.h>
#include <gtkmm/accellabel.h>
#include <gtkmm/frame.h>
#include <gtkmm/image.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/toolbutton.h>

namespace orvex {

namespace {

constexpr int kTreePaneWidth = 200;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 680;
constexpr int kLargestWindowSize = 32767;
constexpr int kToolbarPictureSize = 24;
constexpr const char* kFrameSection = "MF";

struct CommandText {
    int id;
    const char* prompt;  // status bar text, then "\n" and the tool tip
};

constexpr CommandText kCommandTexts[] = {
    {ID_PREFERENCES, "Change settings of Orvex\nChange settings"},
    {ID_MAXIMIZE_TREE, "Maximize Tree Pane"},
    {ID_MAXIMIZE_TEXT, "Maximize Text Body Pane"},
    {ID_RETURN_BOOKMARK, "Return to last BookMark"},
    {ID_REMEMBER_BOOKMARK, "remember BookMark here"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_MRU_FIRST, "Open this document"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information and version number\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

// The accelerator table: checked before the focused pane sees the key.
struct Accelerator {
    guint keyval;
    Gdk::ModifierType modifiers;
    int id;
};

const Accelerator kAccelerators[] = {
    {GDK_KEY_b, Gdk::CONTROL_MASK, ID_RETURN_BOOKMARK},
    {GDK_KEY_m, Gdk::CONTROL_MASK, ID_REMEMBER_BOOKMARK},
    {GDK_KEY_o, Gdk::CONTROL_MASK, ID_FILE_OPEN},
    {GDK_KEY_BackSpace, Gdk::ModifierType(0), ID_LINE_UP},
    {GDK_KEY_space, Gdk::SHIFT_MASK, ID_LINE_UP},
    {GDK_KEY_space, Gdk::ModifierType(0), ID_LINE_DOWN},
    {GDK_KEY_Return, Gdk::ModifierType(0), ID_PAGE_DOWN},
    {GDK_KEY_KP_Enter, Gdk::ModifierType(0), ID_PAGE_DOWN},
    {GDK_KEY_Return, Gdk::SHIFT_MASK, ID_PAGE_UP},
    {GDK_KEY_KP_Enter, Gdk::SHIFT_MASK, ID_PAGE_UP},
    {GDK_KEY_Down, Gdk::CONTROL_MASK, ID_NEXT_TITLE},
    {GDK_KEY_Up, Gdk::CONTROL_MASK, ID_PREVIOUS_TITLE},
    {GDK_KEY_Right, Gdk::CONTROL_MASK, ID_MAXIMIZE_TREE},
    {GDK_KEY_Left, Gdk::CONTROL_MASK, ID_MAXIMIZE_TEXT},
    {GDK_KEY_F6, Gdk::ModifierType(0), ID_NEXT_PANE},
    {GDK_KEY_Tab, Gdk::ModifierType(0), ID_NEXT_PANE},
    {GDK_KEY_F6, Gdk::SHIFT_MASK, ID_PREV_PANE},
    {GDK_KEY_Tab, Gdk::SHIFT_MASK, ID_PREV_PANE},
    {GDK_KEY_ISO_Left_Tab, Gdk::SHIFT_MASK, ID_PREV_PANE},
    {GDK_KEY_ISO_Left_Tab, Gdk::ModifierType(0), ID_PREV_PANE},
};

std::string PromptPart(int id, bool toolTip)
{
    for (const CommandText& text : kCommandTexts) {
        if (text.id != id)
            continue;
        const std::string prompt = text.prompt;
        const std::size_t newline = prompt.find('\n');
        if (toolTip)
            return newline == std::string::npos ? std::string() : prompt.substr(newline + 1);
        return prompt.substr(0, newline);
    }
    return {};
}

// The picture on `surface` (size x size), which it destroys.
Glib::RefPtr<Gdk::Pixbuf> TakePicture(cairo_surface_t* surface, int size)
{
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
    cairo_surface_destroy(surface);
    return Glib::wrap(pixbuf);
}

// "&File" → "_File"; a literal "_" is doubled.
Glib::ustring Mnemonic(const std::string& label)
{
    std::string result;
    for (char c : label) {
        if (c == '&')
            result += '_';
        else if (c == '_')
            result += "__";
        else
            result += c;
    }
    return result;
}

}  // namespace

MainWindow::MainWindow(Application& app, Document* document) : m_app(app), m_doc(document)
{
    const Profile& profile = Profile::App();
    m_bookmarks.Read(profile);
    // A size the window system cannot make (a profile edited by hand) gives
    // the default size instead.
    auto size = [&profile](const char* key, int fallback) {
        const int value = profile.GetProfileInt(kFrameSection, key, fallback);
        return value >= 1 && value <= kLargestWindowSize ? value : fallback;
    };
    set_default_size(size("cx", kDefaultWidth), size("cy", kDefaultHeight));
    set_title(LoadString(IDS_APP_TITLE));
    set_icon(TakePicture(MakeAppIconSurface(48), 48));

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    // The split: the tree at its ideal width, the text takes the rest.
    m_splitter.pack1(m_treeView, false, true);
    m_splitter.pack2(m_textView, true, true);
    m_splitter.set_position(kTreePaneWidth);
    m_splitter.set_wide_handle(false);

    m_layout.pack_start(m_menuBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_toolBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_splitter, Gtk::PACK_EXPAND_WIDGET);
    m_layout.pack_start(m_statusBar, Gtk::PACK_SHRINK);
    add(m_layout);
    m_layout.show_all();

    // Link the panes with the document and with each other.
    if (m_doc) {
        m_doc->m_contents.m_treeView = &m_treeView;
        m_doc->m_loader.m_treeView = &m_treeView;
        m_doc->m_frame = this;
    }
    m_treeView.m_textView = &m_textView;
    m_textView.AttachDocument(m_doc);
    m_textView.m_onFollowLink = [this](const LinkSpan& span) { FollowLink(*this, span); };
    UpdateRecentFileMenu();
    AcceptDroppedFiles();
}

void MainWindow::AcceptDroppedFiles()
{
    drag_dest_set({Gtk::TargetEntry("text/uri-list")}, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY);
    signal_drag_data_received().connect([this](const Glib::RefPtr<Gdk::DragContext>& context, int, int,
                                               const Gtk::SelectionData& data, guint, guint time) {
        std::vector<std::string> uris;
        for (const Glib::ustring& uri : data.get_uris())
            uris.push_back(uri);
        const std::string path = DroppedFilePath(uris);
        context->drag_finish(!path.empty(), false, time);
        // Opened once the drop is over, so the source is not kept waiting.
        if (!path.empty())
            Glib::signal_idle().connect_once([this, path] { m_app.OpenDocumentFile(path); });
    });
}

std::string MainWindow::DroppedFilePath(const std::vector<std::string>& uris)
{
    std::string path;
    for (const std::string& uri : uris) {
        if (gchar* file = g_filename_from_uri(uri.c_str(), nullptr, nullptr)) {
            path = file;
            g_free(file);
        }
    }
    return path;
}

MainWindow::~MainWindow()
{
    if (m_keymapHandler)
        g_signal_handler_disconnect(gdk_keymap_get_for_display(gdk_display_get_default()), m_keymapHandler);
    m_bookmarks.Write(Profile::App());
    if (CFrameWnd::GetMainWnd() == this)
        CFrameWnd::SetMainWnd(nullptr);
}

void MainWindow::BuildMenus()
{
    auto addMenu = [this](const char* label, Gtk::Menu& menu) {
        auto* item = Gtk::manage(new Gtk::MenuItem(Mnemonic(label), true));
        item->set_submenu(menu);
        m_menuBar.append(*item);
    };
    AddMenuItem(m_fileMenu, "&Open...", ID_FILE_OPEN);
    m_fileMenu.append(*Gtk::manage(new Gtk::SeparatorMenuItem));
    m_recentPlaceholder = AddMenuItem(m_fileMenu, "Recent File", ID_FILE_MRU_FIRST);
    m_recentPlaceholder->set_sensitive(false);
    m_fileMenu.append(*Gtk::manage(new Gtk::SeparatorMenuItem));
    AddMenuItem(m_fileMenu, "E&xit", ID_APP_EXIT);
    addMenu("&File", m_fileMenu);

    AddMenuItem(m_optionMenu, "&Preferences...", ID_PREFERENCES);
    addMenu("&Option", m_optionMenu);

    m_toolBarItem = Gtk::manage(new Gtk::CheckMenuItem(Mnemonic("&Toolbar"), true));
    m_statusBarItem = Gtk::manage(new Gtk::CheckMenuItem(Mnemonic("&Status Bar"), true));
    for (auto [item, id] : {std::pair{m_toolBarItem, int(ID_VIEW_TOOLBAR)}, {m_statusBarItem, int(ID_VIEW_STATUS_BAR)}}) {
        item->set_active(true);
        item->signal_toggled().connect([this, id = id] { OnCommand(id); });
        WatchPrompt(*item, id);
        m_viewMenu.append(*item);
    }
    AddMenuItem(m_viewMenu, "S&plit", ID_WINDOW_SPLIT);
    addMenu("&View", m_viewMenu);

    AddMenuItem(m_helpMenu, "&About Orvex...", ID_APP_ABOUT);
    addMenu("&Help", m_helpMenu);

    // The accelerator shown beside Open.
    if (auto* open = dynamic_cast<Gtk::MenuItem*>(m_fileMenu.get_children().front()))
        if (auto* label = dynamic_cast<Gtk::AccelLabel*>(open->get_child()))
            label->set_accel(GDK_KEY_o, Gdk::CONTROL_MASK);
}

Gtk::MenuItem* MainWindow::AddMenuItem(Gtk::Menu& menu, const char* label, int id)
{
    auto* item = Gtk::manage(new Gtk::MenuItem(Mnemonic(label), true));
    item->signal_activate().connect([this, id] { OnCommand(id); });
    WatchPrompt(*item, id);
    menu.append(*item);
    return item;
}

void MainWindow::WatchPrompt(Gtk::Widget& widget, int id)
{
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(&widget)) {
        item->signal_select().connect([this, id] { SetMessageText(CommandPrompt(id)); });
        item->signal_deselect().connect([this] { SetMessageText({}); });
        return;
    }
    widget.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
    widget.signal_enter_notify_event().connect([this, id](GdkEventCrossing*) {
        SetMessageText(CommandPrompt(id));
        return false;
    });
    widget.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
        SetMessageText({});
        return false;
    });
}

void MainWindow::BuildToolBar()
{
    struct Button {
        int id;
        int picture;
    };
    const Button buttons[] = {{ID_FILE_OPEN, picOpen},          {0, 0},
                              {ID_MAXIMIZE_TEXT, picMaximizeText}, {ID_MAXIMIZE_TREE, picMaximizeTree},
                              {0, 0},                           {ID_RETURN_BOOKMARK, picReturnBookmark},
                              {ID_REMEMBER_BOOKMARK, picRememberBookmark}};
    for (const Button& button : buttons) {
        if (!button.id) {
            m_toolBar.append(*Gtk::manage(new Gtk::SeparatorToolItem));
            continue;
        }
        auto* image = Gtk::manage(new Gtk::Image(TakePicture(MakeToolbarSurface(button.picture, kToolbarPictureSize),
                                                             kToolbarPictureSize)));
        auto* tool = Gtk::manage(new Gtk::ToolButton(*image));
        const std::string tip = CommandToolTip(button.id);
        if (!tip.empty())
            tool->set_tooltip_text(tip);
        const int id = button.id;
        tool->signal_clicked().connect([this, id] { OnCommand(id); });
        if (Gtk::Widget* child = tool->get_child())
            WatchPrompt(*child, id);
        m_toolBar.append(*tool);
    }
    m_toolBar.set_toolbar_style(Gtk::TOOLBAR_ICONS);
}

void MainWindow::BuildStatusBar()
{
    m_messagePane.set_xalign(0);
    m_messagePane.set_ellipsize(Pango::ELLIPSIZE_END);
    m_messagePane.set_margin_start(4);
    m_statusBar.pack_start(m_messagePane, Gtk::PACK_EXPAND_WIDGET);
    for (Gtk::Label* indicator : {&m_capsIndicator, &m_numIndicator, &m_scrollIndicator}) {
        auto* frame = Gtk::manage(new Gtk::Frame);
        frame->set_shadow_type(Gtk::SHADOW_IN);
        indicator->set_width_chars(5);
        frame->add(*indicator);
        m_statusBar.pack_start(*frame, Gtk::PACK_SHRINK, 1);
    }
    SetMessageText({});
    // The keymap outlives the window, which disconnects when it goes.
    if (GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default()))
        m_keymapHandler = g_signal_connect_swapped(keymap, "state-changed", G_CALLBACK(+[](MainWindow* frame) {
                                                        frame->UpdateLockIndicators();
                                                    }),
                                                    this);
    UpdateLockIndicators();
}

void MainWindow::UpdateLockIndicators()
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    m_capsIndicator.set_sensitive(keymap && gdk_keymap_get_caps_lock_state(keymap));
    m_numIndicator.set_sensitive(keymap && gdk_keymap_get_num_lock_state(keymap));
    m_scrollIndicator.set_sensitive(keymap && gdk_keymap_get_scroll_lock_state(keymap));
}

void MainWindow::SetMessageText(const std::string& text)
{
    m_messagePane.set_text(text.empty() ? std::string("Ready") : text);
}

std::string MainWindow::GetMessageText() const
{
    return m_messagePane.get_text();
}

std::string MainWindow::CommandPrompt(int id)
{
    if (id > ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + RecentFileList::kDefaultSize)
        id = ID_FILE_MRU_FIRST;
    return PromptPart(id, false);
}

std::string MainWindow::CommandToolTip(int id)
{
    return PromptPart(id, true);
}

void MainWindow::UpdateRecentFileMenu()
{
    for (Gtk::MenuItem* item : m_recentItems)
        m_fileMenu.remove(*item);  // managed: removing destroys it
    m_recentItems.clear();
    const RecentFileList& recent = m_app.RecentFiles();
    m_recentPlaceholder->set_visible(recent.Count() == 0);
    const std::vector<Gtk::Widget*> children = m_fileMenu.get_children();
    int position = 0;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == m_recentPlaceholder)
            position = static_cast<int>(i) + 1;
    for (int i = 0; i < recent.Count(); ++i) {
        const std::string label = "&" + std::to_string(i + 1) + " " + RecentFileList::DisplayName(recent.Path(i));
        auto* item = Gtk::manage(new Gtk::MenuItem(Mnemonic(label), true));
        item->signal_activate().connect([this, i] { OnCommand(ID_FILE_MRU_FIRST + i); });
        WatchPrompt(*item, ID_FILE_MRU_FIRST + i);
        m_fileMenu.insert(*item, position + i);
        item->show();
        m_recentItems.push_back(item);
    }
}

bool MainWindow::PaneHasFocus(Gtk::Widget& pane) const
{
    const Gtk::Widget* focus = get_focus();
    return focus && (focus == &pane || focus->is_ancestor(pane));
}

bool MainWindow::OnCommand(int id)
{
    if (id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + RecentFileList::kDefaultSize) {
        m_app.OpenRecentFile(id - ID_FILE_MRU_FIRST);
        return true;
    }
    switch (id) {
    case ID_PREFERENCES: OnPreferences(); break;
    case ID_LINE_DOWN: m_textView.ScrollByLines(+1); break;
    case ID_PAGE_DOWN: {
        // While the split bar is moved with the keyboard, Enter ends the move.
        gboolean handled = FALSE;
        if (m_splitter.has_focus())
            g_signal_emit_by_name(m_splitter.gobj(), "accept-position", &handled);
        else
            m_textView.ScrollByPages(+1);
        break;
    }
    case ID_LINE_UP: m_textView.ScrollByLines(-1); break;
    case ID_PAGE_UP: m_textView.ScrollByPages(-1); break;
    case ID_NEXT_TITLE: SelectNextTitle(); break;
    case ID_PREVIOUS_TITLE: SelectPreviousTitle(); break;
    case ID_MAXIMIZE_TREE: MaximizeTreePane(); break;
    case ID_MAXIMIZE_TEXT: MaximizeTextPane(); break;
    case ID_RETURN_BOOKMARK: ReturnToBookmark(); break;
    case ID_REMEMBER_BOOKMARK: RememberBookmark(); break;
    case ID_FILE_OPEN: m_app.OnFileOpen(); break;
    case ID_WINDOW_SPLIT: {
        // The split bar takes the keyboard: arrows move it, Enter ends.
        gboolean handled = FALSE;
        m_splitter.set_can_focus(true);
        g_signal_emit_by_name(m_splitter.gobj(), "cycle-handle-focus", FALSE, &handled);
        if (!m_splitter.has_focus())
            m_splitter.grab_focus();
        break;
    }
    case ID_APP_ABOUT: m_app.OnAppAbout(); break;
    case ID_APP_EXIT: close(); break;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        // Two panes: next and previous are the same, the other one.
        if (PaneHasFocus(m_treeView) && m_textView.get_visible())
            m_textView.Area().grab_focus();
        else if (m_treeView.get_visible())
            m_treeView.GetTreeCtrl().grab_focus();
        break;
    case ID_VIEW_TOOLBAR: m_toolBar.set_visible(m_toolBarItem->get_active()); break;
    case ID_VIEW_STATUS_BAR: m_statusBar.set_visible(m_statusBarItem->get_active()); break;
    default: return false;
    }
    return true;
}

void MainWindow::SelectNextTitle()
{
    TitleTree& tree = m_treeView.GetTreeCtrl();
    if (TitleNode* next = tree.NextVisible(tree.SelectedNode()))
        tree.SelectNode(next);
}

void MainWindow::SelectPreviousTitle()
{
    TitleTree& tree = m_treeView.GetTreeCtrl();
    if (TitleNode* previous = tree.PreviousVisible(tree.SelectedNode()))
        tree.SelectNode(previous);
}

int MainWindow::TreeColumnWidth() const
{
    if (!m_treeView.get_visible())
        return 0;
    if (!m_textView.get_visible())
        return m_splitter.get_allocated_width();
    return m_splitter.get_position();
}

int MainWindow::TextColumnWidth() const
{
    if (!m_textView.get_visible())
        return 0;
    if (!m_treeView.get_visible())
        return m_splitter.get_allocated_width();
    return m_textView.get_allocated_width();
}

void MainWindow::SetTreeColumnWidth(int width)
{
    const int whole = m_splitter.get_allocated_width();
    if (width <= 0) {
        m_textView.show();
        m_treeView.hide();
    } else if (width >= whole) {
        m_treeView.show();
        m_textView.hide();
    } else {
        m_treeView.show();
        m_textView.show();
        m_splitter.set_position(width);
    }
}

void MainWindow::MaximizeTextPane()
{
    const int tree = TreeColumnWidth();
    const int text = TextColumnWidth();
    const int width = tree > 0 ? 0 : SavedTreeWidth;
    if (tree > 0 && text > 0)
        SavedTreeWidth = tree;
    SetTreeColumnWidth(width);
    if (width == 0)
        m_textView.Area().grab_focus();
}

void MainWindow::MaximizeTreePane()
{
    const int tree = TreeColumnWidth();
    const int text = TextColumnWidth();
    const int whole = m_splitter.get_allocated_width();
    const int width = text > 0 ? whole : SavedTreeWidth;
    if (tree > 0 && text > 0)
        SavedTreeWidth = tree;
    SetTreeColumnWidth(width);
    if (width == whole)
        m_treeView.GetTreeCtrl().grab_focus();
}

// With no entry shown there is no position: nothing is recorded, and the
// command (not the closing window) sounds the beep.
void MainWindow::RememberBookmark()
{
    BookmarkRecord record;
    if (GetReadingPosition(*this, record)) {
        m_bookmarks.Push(record);
        // Saved at once, not only when the window closes.
        m_bookmarks.Write(Profile::App());
    } else if (!m_destroyed)
        ErrorBeep();
}

void MainWindow::ReturnToBookmark()
{
    BookmarkRecord record;
    if (!m_bookmarks.Pop(record)) {
        ErrorBeep();
        return;
    }
    m_bookmarks.Write(Profile::App());
    ReturnToPosition(*this, record);
}

void MainWindow::OnPreferences()
{
    EditPreferences(this, m_textView.m_settings, [this] { m_textView.ShowEntry(nullptr); });
}

bool MainWindow::on_key_press_event(GdkEventKey* event)
{
    const auto modifiers = static_cast<Gdk::ModifierType>(
        event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK));
    for (const Accelerator& accelerator : kAccelerators)
        if (accelerator.keyval == event->keyval && accelerator.modifiers == modifiers)
            return OnCommand(accelerator.id);
    return Gtk::ApplicationWindow::on_key_press_event(event);
}

void MainWindow::SaveWindowSize()
{
    int width = 0;
    int height = 0;
    get_size(width, height);
    Profile& profile = Profile::App();
    const Profile::Batch batch(profile);
    profile.WriteProfileInt(kFrameSection, "cx", width);
    profile.WriteProfileInt(kFrameSection, "cy", height);
}

// Closing: remember where the user was, keep the size, then let the
// document close, which stops its loader before the window goes.
bool MainWindow::on_delete_event(GdkEventAny*)
{
    m_app.CloseMainFrame();
    return true;
}

void MainWindow::InitialUpdateFrame(CDocument*, bool makeVisible)
{
    OnUpdateFrameTitle();
    if (makeVisible && !get_visible()) {
        show();
        m_treeView.GetTreeCtrl().grab_focus();
    }
}

void MainWindow::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    // A return still waiting for its entry ends first: it uses this window.
    if (BookmarkThread::Instance().Frame() == this)
        BookmarkThread::Instance().Stop();
    RememberBookmark();
    SaveWindowSize();
    if (CFrameWnd::GetMainWnd() == this)
        CFrameWnd::SetMainWnd(nullptr);
    m_app.DiscardFrame(this);
}

void MainWindow::ActivateFrame()
{
    present();
}

void MainWindow::OnUpdateFrameTitle()
{
    std::string title = LoadString(IDS_APP_TITLE);
    if (m_doc && !m_doc->GetTitle().empty())
        title = Cp932ToUtf8(m_doc->GetTitle()) + " - " + title;
    set_title(title);
}

void MainWindow::BeginWaitCursor()
{
    if (Glib::RefPtr<Gdk::Window> window = get_window())
        window->set_cursor(Gdk::Cursor::create(get_display(), Gdk::WATCH));
}

void MainWindow::EndWaitCursor()
{
    if (Glib::RefPtr<Gdk::Window> window = get_window())
        window->set_cursor();
}

}  // namespace orvex
