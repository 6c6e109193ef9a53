#include "ui/MainWindow.h"

#include "document/EntryText.h"
#include "document/LinkLookup.h"

#include "document/Document.h"
#include "ui/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "resources/Artwork.h"
#include "resources/LoadProblemText.h"
#include "resources/StringTable.h"
#include "ui/PreferencesDialog.h"
#include "ui/TextFactsText.h"
#include "ui/WindowCommands.h"
#include "ui/ShortcutsWindow.h"
#include "platform/TextFormat.h"
#include "ui/AccessibleNames.h"

#include <functional>
#include <glib/gi18n.h>
#include <glibmm/main.h>
#include <gtkmm/frame.h>
#include <gtkmm/image.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/toolbutton.h>

namespace orvex {

namespace {

constexpr int kTreePaneWidth = 200;
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 680;
constexpr int kLargestWindowSize = 32767;
constexpr int kToolbarPictureSize = 24;
constexpr const char* kWindowSection = "MF";

// The picture on `surface` (size x size), which it destroys.
Glib::RefPtr<Gdk::Pixbuf> TakePicture(cairo_surface_t* surface, int size)
{
    // The pixbuf gets its own copy of the pixels, so the surface can go at once; Glib::wrap then
    // takes over the one reference to the pixbuf.
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
    cairo_surface_destroy(surface);
    return Glib::wrap(pixbuf);
}

}  // namespace

MainWindow::MainWindow(Gtk::Application& application, Profile& profile) : m_profile(profile), m_textView(profile)
{
    // A size the window system cannot make (a profile edited by hand) gives
    // the default size instead.
    auto size = [&profile](const char* key, int fallback) {
        const int value = profile.ReadInt(kWindowSection, key, fallback);
        return value >= 1 && value <= kLargestWindowSize ? value : fallback;
    };
    set_default_size(size("cx", kDefaultWidth), size("cy", kDefaultHeight));
    set_title(TextOf(TextId::AppTitle));
    set_icon(TakePicture(MakeAppIconSurface(48), 48));

    AddActions(application);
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
    // Tells of a failed or incomplete load above the text, which stays
    // readable; closed by its button or by the next load.
    m_loadMessage.set_line_wrap(true);
    m_loadMessage.set_xalign(0);
    static_cast<Gtk::Container*>(m_loadBar.get_content_area())->add(m_loadMessage);
    m_loadBar.set_message_type(Gtk::MESSAGE_WARNING);
    m_loadBar.set_show_close_button(true);
    m_loadBar.signal_response().connect([this](int) { m_loadBar.hide(); });
    NameUnnamedButtons(m_loadBar, _("Close"));
    m_layout.pack_start(m_loadBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_changeBar, Gtk::PACK_SHRINK);
    m_layout.pack_start(m_splitter, Gtk::PACK_EXPAND_WIDGET);
    m_layout.pack_start(m_progress.Slider(), Gtk::PACK_SHRINK);
    m_layout.pack_start(m_statusBar, Gtk::PACK_SHRINK);
    m_overlay.add(m_layout);
    add(m_overlay);
    m_layout.show_all();
    m_overlay.show();
    m_loadBar.hide();
    m_treeView.signal_load_ended().connect([this] { ShowLoadOutcome(); });
    BuildChangeBar();

    // Link the panes with each other and with the document.
    m_treeView.ShowEntriesIn(m_textView);
    // The text pane hears of a clearing first: it lets go of its entry
    // before the tree empties.
    m_textView.AttachDocument(&m_document);
    m_treeView.Observe(m_document.m_contents);
    m_textView.signal_entry_shown().connect([this](const ContentsEntry& entry) {
        const EntryText text = TextOf(entry);
        m_entryUnshown = text.unshown;
        UpdateLoadPane();
        // Characters no face has are drawn as the geta mark too; counted
        // from the main loop in slices, told once all are counted.
        const ContentsEntry* shown = &entry;
        m_facelessCount.Start(
            text.body, [this, shown] { return m_textView.ShownEntry() == shown; },
            [this, base = text.unshown](std::size_t faceless) {
                m_entryUnshown = base + faceless;
                UpdateLoadPane();
            });
    });
    m_textView.signal_hover_link().connect(
        [this](const LinkSpan* span) { SetMessageText(span ? LinkHoverText(*span) : ""); });
    // Reading on past the end of an entry goes to the start of the next
    // one with text; back past the start, to the end of the previous one.
    m_textView.signal_read_past().connect([this](int direction) {
        m_historyMoving = true;  // reading on is no jump
        const bool moved = m_treeView.SelectEntryWithText(direction);
        m_historyMoving = false;
        if (moved && direction < 0)
            m_textView.ScrollToEnd();
    });
    m_treeView.signal_choose().connect([this](const TitleNode& node) {
        ReadingPlace here;
        if (m_historyMoving || !node.entry || m_textView.IsShown(node.entry) || !ShownPlace(here))
            return;
        m_history.Step(here);
        UpdateHistoryActions();
    });
    WatchHistoryButtons();
    signal_window_state_event().connect([this](GdkEventWindowState* event) {
        if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
            ShowPageAlone((event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
        return false;
    });
    UpdateRecentFileMenu({});
    AcceptDroppedFiles();
}

// A file of the document that another program changes is not read again
// behind the reader's back: the bar offers to.
FindBar& MainWindow::Finder()
{
    // Made at the first search: a window that is never searched does not
    // build and measure the bar before its first paint.
    if (!m_findBar) {
        m_findBar = std::make_unique<FindBar>(m_document, m_treeView, m_textView);
        m_layout.pack_start(*m_findBar, Gtk::PACK_SHRINK);
        // pack_start put the bar last, at position 6. The load bar is at 2, after the menu bar and
        // the tool bar, so the find bar moves to 3 and pushes the change bar to 4.
        m_layout.reorder_child(*m_findBar, m_layout.child_property_position(m_loadBar).get_value() + 1);
        m_findBar->show_all();
    }
    return *m_findBar;
}

void MainWindow::BuildChangeBar()
{
    m_changeText.set_xalign(0);
    m_changeText.set_line_wrap(true);
    static_cast<Gtk::Container*>(m_changeBar.get_content_area())->add(m_changeText);
    m_changeText.show();
    m_changeBar.add_button(_("_Reload"), Gtk::RESPONSE_ACCEPT);
    m_changeBar.set_show_close_button(true);
    m_changeBar.set_message_type(Gtk::MESSAGE_INFO);
    NameUnnamedButtons(m_changeBar, _("Close"));
    m_changeBar.signal_response().connect([this](int response) {
        m_changeBar.hide();
        if (response == Gtk::RESPONSE_ACCEPT)
            m_reload.emit();
    });
    m_changeBar.hide();
    m_watch.signal_changed().connect(sigc::mem_fun(*this, &MainWindow::OnFileChanged));
    // The loader names its files as it opens them; they are watched as the
    // entries arrive and once more when the load ends.
    m_treeView.signal_entries_linked().connect(sigc::mem_fun(*this, &MainWindow::WatchNewFiles));
    m_treeView.signal_load_ended().connect(sigc::mem_fun(*this, &MainWindow::WatchNewFiles));
}

bool MainWindow::ShownPlace(ReadingPlace& place) const
{
    if (!m_textView.ShownEntry())
        return false;
    place.entry = m_textView.ShownEntry()->m_serial;
    place.scroll = m_textView.ScrollPosition();
    return true;
}

void MainWindow::GoBack()
{
    ReadingPlace here;
    if (ShownPlace(here))
        GoTo(m_history.Back(here));
}

void MainWindow::GoForward()
{
    ReadingPlace here;
    if (ShownPlace(here))
        GoTo(m_history.Forward(here));
}

void MainWindow::GoTo(const std::optional<ReadingPlace>& place)
{
    UpdateHistoryActions();
    if (!place)
        return;
    const ContentsEntry* entry = m_document.m_contents.FindBySerial(place->entry);
    TitleNode* node = entry ? m_treeView.Model().NodeOfEntry(*entry) : nullptr;
    if (!node)
        return;
    m_historyMoving = true;
    m_treeView.Tree().SelectNode(node);
    m_historyMoving = false;
    m_textView.ScrollToPoint(place->scroll.x, place->scroll.y);
}

void MainWindow::UpdateHistoryActions()
{
    const std::pair<const char*, bool> actions[] = {{command::kGoBack, m_history.CanGoBack()},
                                                    {command::kGoForward, m_history.CanGoForward()}};
    for (const auto& [name, enabled] : actions)
        if (auto action = Glib::RefPtr<Gio::SimpleAction>::cast_dynamic(lookup_action(name)))
            action->set_enabled(enabled);
}

// Buttons 8 and 9 are the mouse's back and forward buttons. Caught before
// the panes see them: the tree takes every button pressed on a row.
void MainWindow::WatchHistoryButtons()
{
    m_historyButtons = Gtk::GestureMultiPress::create(*this);
    m_historyButtons->set_button(0);
    m_historyButtons->set_propagation_phase(Gtk::PHASE_CAPTURE);
    m_historyButtons->signal_pressed().connect([this](int, double, double) {
        const guint button = m_historyButtons->get_current_button();
        if (button == 8)
            GoBack();
        else if (button == 9)
            GoForward();
        else
            return;
        m_historyButtons->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    });
}

void MainWindow::ShowPageAlone(bool alone)
{
    if (!alone) {
        m_fullScreenBar.Stop();
        for (Gtk::Widget* widget : m_hiddenForFullScreen)
            widget->show();
        m_hiddenForFullScreen.clear();
        return;
    }
    if (!m_hiddenForFullScreen.empty() || !m_textView.get_visible())
        return;  // already alone, or the tree has the whole width: it stays
    for (Gtk::Widget* widget :
         std::initializer_list<Gtk::Widget*>{&m_menuBar, &m_treeView, &m_progress.Slider(), &m_statusBar})
        if (widget->get_visible()) {
            widget->hide();
            m_hiddenForFullScreen.push_back(widget);
        }
    m_fullScreenBar.Start();
    m_textView.Area().grab_focus();
}

void MainWindow::DocumentOpened()
{
    // Places name the entries of the document shown until now.
    m_history.Clear();
    UpdateHistoryActions();
    m_watch.Clear();
    m_changeBar.hide();
    m_progress.Restart();
    WatchNewFiles();
}

void MainWindow::WatchNewFiles()
{
    m_watch.Add(m_document.m_loader.FilePaths(m_watch.Count()));
}

void MainWindow::OnFileChanged(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    m_changeText.set_text(TextOf(TextId::FileChanged, {Glib::filename_display_name(name).raw()}));
    m_changeBar.show();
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
            Glib::signal_idle().connect_once([this, path] { m_openFile.emit(path); });
    });
}

void MainWindow::ShowLoadOutcome()
{
    // The load has told its end: its reason and facts no longer change.
    const LoaderThread& loader = m_document.m_loader;
    const std::string reason = LoadProblemText(loader.Problem());
    m_outcomeShown = true;
    UpdateLoadPane();
    if (reason.empty()) {
        m_loadBar.hide();
    } else {
        m_loadMessage.set_text(FormatText(_("%s. What was read is shown."), reason.c_str()));
        m_loadBar.show();
    }
    ++m_loadsShown;
}

void MainWindow::UpdateLoadPane()
{
    if (!m_outcomeShown)
        return;
    const LoaderThread& loader = m_document.m_loader;
    const std::string reason = LoadProblemText(loader.Problem());
    // What the load could not show, and what the shown entry's text could
    // not (a Shift-JIS or UTF-8 text read in place is decoded as it is laid out).
    TextFacts facts = loader.Facts();
    facts.unshown += m_entryUnshown;
    std::string status = TextFactsStatus(facts);
    if (!reason.empty())
        status += " \u2014 " + reason;
    m_loadPane.set_text(status);
}

void MainWindow::ForgetLoadOutcome()
{
    m_loadBar.hide();
    m_loadPane.set_text("");
    m_outcomeShown = false;
    m_entryUnshown = 0;
    m_facelessCount.Cancel();
}

std::string MainWindow::GetLoadMessageText() const
{
    return m_loadBar.get_visible() ? std::string(m_loadMessage.get_text()) : std::string();
}

// Gives the last local file in the list: for the file /a, a web address and the file /b it returns
// /b. g_filename_from_uri returns null for anything but a file URI, so such items are passed over,
// and a list without a file gives an empty path.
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
    // The id is 0 when BuildStatusBar found no keymap and connected nothing. Otherwise the keymap
    // holds a bare pointer to this window and would call it after its end.
    if (m_keymapHandler)
        g_signal_handler_disconnect(gdk_keymap_get_for_display(gdk_display_get_default()), m_keymapHandler);
    // The loader stops and the views let go of every entry before the
    // document frees them, and before the views go.
    m_document.Clear();
}

void MainWindow::AddActions(Gtk::Application& application)
{
    auto emit = [](sigc::signal<void()>& signal) { return [&signal] { signal.emit(); }; };
    using namespace command;
    const std::pair<const char*, std::function<void()>> plain[] = {
        {kOpen, emit(m_openDialog)},
        {kQuit, [this] { close(); }},
        {kPreferences, [this] { OnPreferences(); }},
        {kSplit, [this] { StartSplitMove(); }},
        {kAbout, emit(m_about)},
        {kShortcuts, [this] { ShowShortcuts(); }},
        {kLineDown, [this] { m_textView.ScrollByLines(+1); }},
        {kLineUp, [this] { m_textView.ScrollByLines(-1); }},
        {kPageDown,
         [this] {
             // While the split bar is moved with the keyboard, Enter ends the move.
             gboolean handled = FALSE;
             if (m_splitter.has_focus())
                 g_signal_emit_by_name(m_splitter.gobj(), "accept-position", &handled);
             // With the caret on a link, Enter follows it.
             else if (!m_textView.Area().has_focus() || !m_textView.Caret().FollowLinkAtCaret())
                 m_textView.ScrollByPages(+1);
         }},
        {kPageUp, [this] { m_textView.ScrollByPages(-1); }},
        {kNextTitle, [this] { SelectNextTitle(); }},
        {kPreviousTitle, [this] { SelectPreviousTitle(); }},
        {kMaximizeTree, [this] { MaximizeTreePane(); }},
        {kMaximizeText, [this] { MaximizeTextPane(); }},
        // Two panes: next and previous are the same, the other one.
        {kNextPane, [this] { FocusOtherPane(); }},
        {kPreviousPane, [this] { FocusOtherPane(); }},
        {kReturnBookmark, emit(m_returnToBookmark)},
        {kRememberBookmark, emit(m_rememberBookmark)},
        {kFind, [this] { Finder().Open(); }},
        {kFindNext, [this] { Finder().FindNext(); }},
        {kFindPrevious, [this] { Finder().FindPrevious(); }},
        {kCopy, [this] { m_textView.CopySelection(); }},
        {kSelectAll, [this] { m_textView.SelectAll(); }},
        {kGoBack, [this] { GoBack(); }},
        {kGoForward, [this] { GoForward(); }},
    };
    for (const auto& [name, run] : plain)
        add_action(name, run);
    // Copy is there while text is selected.
    Glib::RefPtr<Gio::SimpleAction> copy = Glib::RefPtr<Gio::SimpleAction>::cast_dynamic(lookup_action(kCopy));
    copy->set_enabled(false);
    m_textView.signal_selection_changed().connect(
        [this, copy = copy.get()] { copy->set_enabled(m_textView.HasSelection()); });
    add_action_with_parameter(kOpenRecent, Glib::VARIANT_TYPE_INT32, [this](const Glib::VariantBase& index) {
        m_openRecent.emit(Glib::VariantBase::cast_dynamic<Glib::Variant<gint32>>(index).get());
    });
    add_action(kNoRecentFile)->set_enabled(false);
    add_action_with_parameter(kGoToBookmark, Glib::VARIANT_TYPE_INT32, [this](const Glib::VariantBase& slot) {
        m_goToBookmark.emit(Glib::VariantBase::cast_dynamic<Glib::Variant<gint32>>(slot).get());
    });
    m_readingMenus.AddActions(*this);
    m_pageLook.AddActions(*this, m_textView);
    m_pageLook.signal_theme_chosen().connect([this](int theme) { m_windowTheme.Apply(theme); });
    m_windowTheme.Apply(m_textView.StoredSettings().Theme);
    m_readingMenus.signal_choose().connect([this](const TextOptions& options) { m_readAs.emit(options); });
    const std::pair<const char*, Gtk::Widget*> shown[] = {{kShowToolbar, &m_toolBar}, {kShowStatusBar, &m_statusBar}};
    for (const auto& [name, bar] : shown) {
        auto action = Gio::SimpleAction::create_bool(name, true);
        Gio::SimpleAction* toggled = action.get();  // the window holds the action
        action->signal_activate().connect([toggled, bar = bar](const Glib::VariantBase&) {
            bool visible = true;
            toggled->get_state(visible);
            toggled->change_state(!visible);
            bar->set_visible(!visible);
        });
        add_action(action);
    }
    UpdateHistoryActions();
    SetCommandAccelerators(application);
}

void MainWindow::BuildMenus()
{
    Glib::RefPtr<Gio::Menu> bar = BuildMenuModel(m_recentSection);
    // Bookmarks comes before Help, the last menu.
    bar->insert_submenu(bar->get_n_items() - 1, _("_Bookmarks"), BuildBookmarksMenu(m_bookmarkSection));
    // Position 1 is right after the first menu. Nothing may be inserted at 0, since FileMenu takes
    // the first item of the bar for the File menu.
    bar->insert_submenu(1, _("_Edit"), BuildEditMenu());
    m_menuBar.bind_model(bar, true);
    HookMenuPrompts(m_menuBar, [this](const std::string& prompt) { SetMessageText(prompt); });
}

// Works once BuildMenus has bound the model, as the menu bar has no items before that.
Gtk::Menu& MainWindow::FileMenu()
{
    auto* file = dynamic_cast<Gtk::MenuItem*>(m_menuBar.get_children().front());
    return *file->get_submenu();
}

// Shows `prompt` in the status bar while the pointer is over the widget. The event mask is added
// because a widget need not receive crossing events by default, and both handlers return false so
// that the widget's own handling, such as its highlight, still runs.
void MainWindow::WatchPrompt(Gtk::Widget& widget, const std::string& prompt)
{
    widget.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
    widget.signal_enter_notify_event().connect([this, prompt](GdkEventCrossing*) {
        SetMessageText(prompt);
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
        const char* action;  // null: a separator
        int picture;
    };
    using namespace command;
    const Button buttons[] = {{kOpen, picOpen},
                              {nullptr, 0},
                              {kMaximizeText, picMaximizeText},
                              {kMaximizeTree, picMaximizeTree},
                              {nullptr, 0},
                              {kReturnBookmark, picReturnBookmark},
                              {kRememberBookmark, picRememberBookmark},
                              {nullptr, 0},
                              {kGoBack, picBack},
                              {kGoForward, picForward}};
    for (const Button& button : buttons) {
        if (!button.action) {
            m_toolBar.append(*Gtk::manage(new Gtk::SeparatorToolItem));
            continue;
        }
        auto* image = Gtk::manage(
            new Gtk::Image(TakePicture(MakeToolbarSurface(button.picture, kToolbarPictureSize), kToolbarPictureSize)));
        auto* tool = Gtk::manage(new Gtk::ToolButton(*image));
        // The picture alone says nothing to a screen reader: the tool tip
        // is the button's name too.
        const std::string tip = CommandToolTip(button.action);
        tool->set_label(tip);
        tool->set_tooltip_text(tip);
        SetAccessibleName(*tool, tip);
        gtk_actionable_set_action_name(GTK_ACTIONABLE(tool->gobj()), (std::string("win.") + button.action).c_str());
        if (Gtk::Widget* child = tool->get_child()) {
            SetAccessibleName(*child, tip);
            WatchPrompt(*child, CommandPrompt(button.action));
        }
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
    m_statusBar.pack_start(m_progress.Readout(), Gtk::PACK_SHRINK);
    m_loadPane.set_ellipsize(Pango::ELLIPSIZE_END);
    m_loadPane.set_margin_start(4);
    m_loadPane.set_margin_end(4);
    m_statusBar.pack_start(m_loadPane, Gtk::PACK_SHRINK);
    m_capsIndicator.set_text(C_("status bar key", "CAP"));
    m_numIndicator.set_text(C_("status bar key", "NUM"));
    m_scrollIndicator.set_text(C_("status bar key", "SCRL"));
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
        m_keymapHandler = g_signal_connect_swapped(
            keymap, "state-changed", G_CALLBACK(+[](MainWindow* frame) { frame->UpdateLockIndicators(); }), this);
    UpdateLockIndicators();
}

// A lock that is on shows as normal text and one that is off as greyed text; without a keymap all
// three are greyed. It is also called once from BuildStatusBar, because the signal tells only of
// later changes.
void MainWindow::UpdateLockIndicators()
{
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    m_capsIndicator.set_sensitive(keymap && gdk_keymap_get_caps_lock_state(keymap));
    m_numIndicator.set_sensitive(keymap && gdk_keymap_get_num_lock_state(keymap));
    m_scrollIndicator.set_sensitive(keymap && gdk_keymap_get_scroll_lock_state(keymap));
}

void MainWindow::ShowShortcuts()
{
    // Made at the first use and kept, so later calls bring the same window to the front.
    if (!m_shortcuts)
        m_shortcuts = MakeShortcutsWindow(*this, CommandShortcuts());
    m_shortcuts->present();
}

std::string MainWindow::LinkHoverText(const LinkSpan& span) const
{
    const ContentsEntry* entry = m_textView.ShownEntry();
    LinkRecord record;
    if (entry && FindLinkDefinition(entry->m_parser, StoredForm(entry, span.Target), record)) {
        if (record.m_kind == LinkKind::Url)
            return Cp932ToUtf8(record.m_target);
        if (record.m_kind == LinkKind::File)
            return "file: " + Cp932ToUtf8(record.m_target);  // untranslated: the link's own marker
    }
    return FormatText(_("Note: %s"), span.Target.c_str());
}

// An empty text stands for "nothing to tell" and shows "Ready", so GetMessageText returns that
// word and not an empty string.
void MainWindow::SetMessageText(const std::string& text)
{
    m_messagePane.set_text(text.empty() ? std::string(_("Ready")) : text);
}

std::string MainWindow::GetMessageText() const
{
    return m_messagePane.get_text();
}

void MainWindow::UpdateRecentFileMenu(const std::vector<std::string>& labels)
{
    FillRecentSection(m_recentSection, labels);
    // Refilling the section makes GTK build new menu items, which carry no prompt hooks yet, so
    // the whole bar is hooked again. UpdateBookmarkMenu does the same for its section.
    HookMenuPrompts(m_menuBar, [this](const std::string& prompt) { SetMessageText(prompt); });
}

void MainWindow::UpdateBookmarkMenu(const std::vector<std::string>& labels)
{
    FillBookmarkSection(m_bookmarkSection, labels);
    HookMenuPrompts(m_menuBar, [this](const std::string& prompt) { SetMessageText(prompt); });
}

bool MainWindow::PaneHasFocus(Gtk::Widget& pane) const
{
    // The focus is usually on a widget inside the pane, such as the tree or the text area, so a
    // descendant counts as well as the pane itself.
    const Gtk::Widget* focus = get_focus();
    return focus && (focus == &pane || focus->is_ancestor(pane));
}

void MainWindow::StartSplitMove()
{
    // The split bar takes the keyboard: arrows move it, Enter ends.
    gboolean handled = FALSE;
    // The splitter must be able to take the focus before the signal is sent. If the signal leaves
    // the focus elsewhere, it is grabbed directly, because the page-down command tests the
    // splitter's focus to decide whether Enter ends the move.
    m_splitter.set_can_focus(true);
    g_signal_emit_by_name(m_splitter.gobj(), "cycle-handle-focus", FALSE, &handled);
    if (!m_splitter.has_focus())
        m_splitter.grab_focus();
}

// From the tree the focus goes to the text if that is visible. From anywhere else, the find bar
// included, it goes to the tree, and with the text hidden it stays in the tree.
void MainWindow::FocusOtherPane()
{
    if (PaneHasFocus(m_treeView) && m_textView.get_visible())
        m_textView.Area().grab_focus();
    else if (m_treeView.get_visible())
        m_treeView.Tree().grab_focus();
}

void MainWindow::SelectNextTitle()
{
    TitleTree& tree = m_treeView.Tree();
    // A null result, as at the end of the list, leaves the selection as it is.
    if (TitleNode* next = tree.NextVisible(tree.SelectedNode()))
        tree.SelectNode(next);
}

void MainWindow::SelectPreviousTitle()
{
    TitleTree& tree = m_treeView.Tree();
    if (TitleNode* previous = tree.PreviousVisible(tree.SelectedNode()))
        tree.SelectNode(previous);
}

// The tree's share of the splitter: 0 when hidden, the full width when alone, otherwise the
// position of the split bar. TextColumnWidth answers likewise for the text, and the maximize
// commands read a result of 0 as "this pane is hidden".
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

// In a splitter 900 wide, 0 hides the tree, 900 hides the text, and 200 shows both with the bar at
// 200. The pane that stays is shown before the other is hidden, so one pane is visible whatever
// the state before.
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
    const int width = tree > 0 ? 0 : m_restoredTreeWidth;
    if (tree > 0 && text > 0)
        m_restoredTreeWidth = tree;
    SetTreeColumnWidth(width);
    if (width == 0)
        m_textView.Area().grab_focus();
}

void MainWindow::MaximizeTreePane()
{
    const int tree = TreeColumnWidth();
    const int text = TextColumnWidth();
    const int whole = m_splitter.get_allocated_width();
    const int width = text > 0 ? whole : m_restoredTreeWidth;
    if (tree > 0 && text > 0)
        m_restoredTreeWidth = tree;
    SetTreeColumnWidth(width);
    if (width == whole)
        m_treeView.Tree().grab_focus();
}

void MainWindow::OnPreferences()
{
    EditPreferences(this, m_textView.StoredSettings(), m_profile, [this] {
        m_textView.ApplySettings();
        m_pageLook.ShowDirection();
    });
}

bool MainWindow::on_key_press_event(GdkEventKey* event)
{
    // A busy window takes no key at all, accelerators included, but Quit.
    if (m_busy) {
        if (IsQuitKey(event))
            activate_action(command::kQuit);
        return true;
    }
    // Typing in the find bar goes to its entry before the accelerators
    // (Space, Enter, BackSpace scroll the text otherwise).
    if (m_findBar && m_findBar->get_search_mode() && m_findBar->Entry().has_focus() &&
        m_findBar->Entry().get_realized() && gtk_window_propagate_key_event(GTK_WINDOW(gobj()), event))
        return true;
    // GTK takes no Tab as an accelerator; here Tab moves between the two
    // panes as F6 does, before the focus chain sees it.
    const guint modifiers = event->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
    const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab;
    if (tab && (modifiers & ~GDK_SHIFT_MASK) == 0) {
        const bool back = event->keyval == GDK_KEY_ISO_Left_Tab || modifiers == GDK_SHIFT_MASK;
        activate_action(back ? command::kPreviousPane : command::kNextPane);
        return true;
    }
    return Gtk::ApplicationWindow::on_key_press_event(event);
}

void MainWindow::SaveWindowSize()
{
    int width = 0;
    int height = 0;
    get_size(width, height);
    const Profile::Batch batch(m_profile);
    m_profile.WriteInt(kWindowSection, "cx", width);
    m_profile.WriteInt(kWindowSection, "cy", height);
}

// Closing is the application's: it remembers where the user was, keeps the
// size and lets the window go.
bool MainWindow::on_delete_event(GdkEventAny*)
{
    m_closeRequest.emit();
    return true;
}

void MainWindow::ShowAndFocus()
{
    if (get_visible())
        return;
    show();
    m_treeView.Tree().grab_focus();
}

void MainWindow::ShowDocumentTitle(const std::string& title)
{
    std::string caption = TextOf(TextId::AppTitle);
    if (!title.empty())
        caption = title + " - " + caption;
    set_title(caption);
}

bool MainWindow::IsQuitKey(const GdkEventKey* event) const
{
    const Glib::RefPtr<const Gtk::Application> application = get_application();
    if (!application)
        return false;
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    for (const Glib::ustring& accel : application->get_accels_for_action(std::string("win.") + command::kQuit)) {
        guint key = 0;
        GdkModifierType mods{};
        gtk_accelerator_parse(accel.c_str(), &key, &mods);
        if (key != 0 && gdk_keyval_to_lower(event->keyval) == gdk_keyval_to_lower(key) && modifiers == mods)
            return true;
    }
    return false;
}

void MainWindow::SetBusy(bool busy)
{
    m_busy = busy;
    // The content, not the window: an insensitive window would not even
    // see the Quit key.
    m_overlay.set_sensitive(!busy);
    if (Glib::RefPtr<Gdk::Window> window = get_window()) {
        if (busy)
            window->set_cursor(Gdk::Cursor::create(get_display(), Gdk::WATCH));
        else
            window->set_cursor();
    }
}

}  // namespace orvex
