#include "app/Application.h"

#include "app/LinkFollower.h"
#include "document/Document.h"
#include "app/DesktopRegistration.h"
#include "app/SettingsFaultText.h"
#include "app/TextOptionArgs.h"
#include "app/WindowProbes.h"
#include "ui/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/InstallPaths.h"
#include "platform/FileHandle.h"
#include "platform/HeapTuning.h"
#include "platform/Profile.h"
#include "layout/DisplaySettings.h"
#include "render/FontMap.h"
#include "resources/Artwork.h"
#include "resources/LoadProblemText.h"
#include "resources/StringTable.h"
#include "ui/AboutDialog.h"
#include "ui/MainWindow.h"
#include "ui/OpenFileDialog.h"
#include "ui/PlaceholderWords.h"

#include <cstdio>
#include <glib/gi18n.h>
#include <glibmm/main.h>

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/TextFormat.h"

namespace orvex {

namespace {

constexpr const char* kApplicationId = "org.orvex.Reader";

std::string AbsolutePath(const std::string& path)
{
    if (g_path_is_absolute(path.c_str()))
        return path;
    gchar* folder = g_get_current_dir();
    gchar* joined = g_build_filename(folder, path.c_str(), nullptr);
    std::string result = joined;
    g_free(joined);
    g_free(folder);
    return result;
}

}  // namespace

Glib::RefPtr<Application> Application::Create(const StartupRequest& request, bool unique)
{
    const auto flags = unique ? Gio::APPLICATION_HANDLES_OPEN : Gio::APPLICATION_NON_UNIQUE;
    return Glib::RefPtr<Application>(new Application(request, flags));
}

Application::Application(const StartupRequest& request, Gio::ApplicationFlags flags)
    : Gtk::Application(kApplicationId, flags), m_request(request)
{
    m_return.signal_ended().connect([this](const BookmarkRecord& record) {
        if (m_againLanded || !m_window || !record.SamePlace(m_againPlace))
            return;
        m_againLanded = true;
        if (!GetReadingPosition(*m_window, m_againLanding))
            m_againLanding = BookmarkRecord();
    });
}

Application::~Application()
{
    m_quitting = true;
    delete m_openDialog;
    DeleteClosedWindows();
}

int Application::Run(const char* programName)
{
    std::vector<char*> argv = {const_cast<char*>(programName)};
    std::string separator = "--";
    if (m_request.kind == StartupRequest::Kind::OneFile && (get_flags() & Gio::APPLICATION_HANDLES_OPEN)) {
        // "--" keeps a name that begins with "-" from being read as an option.
        argv.push_back(separator.data());
        argv.push_back(m_request.path.data());
    }
    argv.push_back(nullptr);
    const int status = run(static_cast<int>(argv.size()) - 1, argv.data());
    CloseMessageBoxes();
    // A window left open, or left over (the loop ended before its deletion
    // came round), goes here, saving its settings. One whose load outlasted
    // its stop is left to the end of the process.
    m_quitting = true;
    if (m_window)
        CloseWindow();
    DeleteClosedWindows();
    if (m_recentFilesChanged.connected())
        SaveRecentFiles();
    return status != 0 ? status : m_exitStatus;
}

void Application::on_startup()
{
    // Before GTK's widgets read the font configuration, which they share.
    SetUpFontConfiguration();
    Gtk::Application::on_startup();
    MergeFreedBlocksAtOnce();
    m_profile = std::make_unique<Profile>();
    // A first run starts with the page sized for reading a book; a stored
    // profile keeps what it has.
    if (std::error_code error; !std::filesystem::exists(m_profile->Path(), error) && !error)
        DisplaySettings::WriteBookDefaults(*m_profile);
    // The disk's sync never holds up the window (a bookmark, a recent file).
    m_profile->SaveInBackground(true);
    m_recentFiles.Read(*m_profile);
    // Told when the window is up, and a failed save after the next turn of
    // the loop, never from inside the save (a window may be closing then).
    m_profile->SetFaultHook([this] { Glib::signal_idle().connect_once([this] { ReportSettingsFault(); }); });
    Glib::signal_idle().connect_once([this] { ReportSettingsFault(); });

    // The desktop knows an installed program from its system-wide entry.
    if (!DesktopEntryInstalledForSystem())
        RegisterDocumentTypes(CommandForWindowProgram(ProgramPath()));
    StartScreenshotWatch([this] { return CurrentWindow(); },
                         [this](bool saved) {
                             if (!saved)
                                 m_exitStatus = 1;
                             quit();
                         });
}

MainWindow& Application::Window()
{
    if (m_window)
        return *m_window;
    m_bookmarks.Read(*m_profile);
    m_window = new MainWindow(*this, *m_profile);
    m_window->signal_open_file().connect([this](const std::string& path) { Open(path); });
    m_window->signal_open_dialog().connect([this] { ShowOpenDialog(); });
    m_window->signal_open_recent().connect([this](int index) { OpenRecentFile(index); });
    m_window->signal_about().connect([this] { ShowAbout(); });
    m_window->signal_close_request().connect([this] { CloseWindow(); });
    m_window->signal_remember_bookmark().connect([this] { RememberBookmark(); });
    m_window->signal_return_to_bookmark().connect([this] { ReturnToBookmark(); });
    m_window->signal_go_to_bookmark().connect([this](int slot) { GoToBookmark(slot); });
    m_window->signal_read_as().connect([this](const TextOptions& options) { ReadDocumentAs(options); });
    m_window->signal_follow_link().connect(
        [this](const LinkSpan& span) { FollowLink(*m_window, span, [this] { RememberBookmark(); }); });
    m_window->signal_reload().connect([this] { Reload(); });
    m_window->CurrentDocument()->SetReadingOptions(m_request.textOptions);
    m_window->ShowTextOptions(m_request.textOptions);
    m_window->ShowDocumentTitle({});
    add_window(*m_window);
    WatchFirstPaint(*m_window, [this] { CloseWindow(); });
    ShowRecentFiles();
    ShowBookmarks();
    return *m_window;
}

bool Application::Open(const std::string& path)
{
    const std::string full = path == kStandardInputPath ? path : AbsolutePath(path);
    const bool made = !m_window;
    MainWindow& window = Window();
    Document& document = *window.CurrentDocument();
    if (full != kStandardInputPath && full == document.Path()) {
        window.ShowAndFocus();
        window.present();
        return true;
    }
    RememberPosition();
    m_return.Cancel();
    m_againPlace = BookmarkRecord();  // another document: its place is its own
    if (!document.Open(full)) {
        const std::string reason = LoadProblemText(document.Problem());
        if (made) {
            // At start-up, perhaps from the desktop with no terminal to read:
            // the window stays, empty, and says why, as for a later open.
            std::fprintf(stderr, "orvex: %s\n", reason.c_str());
            ShowEmptyDocument();
        }
        // Otherwise the shown document stays as it was.
        ShowMessageBox(reason, &window);
        return false;
    }
    window.ForgetLoadOutcome();
    window.DocumentOpened();
    window.ShowDocumentTitle(document.Title());
    AddToRecentFileList(full);
    window.ShowAndFocus();
    // A document read before opens where the reader stopped.
    ReadingPosition position;
    if (full != kStandardInputPath && m_positions.Find(full, position)) {
        BookmarkRecord record;
        record.m_path = full;
        record.m_entry = position.entry;
        record.m_scrollX = position.scrollX;
        record.m_scrollY = position.scrollY;
        m_return.Start(window, record, true);
    }
    ShowBookmarks();
    return true;
}

void Application::RememberPosition()
{
    BookmarkRecord record;
    if (!m_window || m_return.IsWaiting() || !GetReadingPosition(*m_window, record))
        return;
    // A position that cannot be saved is lost, and the user is told; the
    // reader goes on.
    ReportPositionFault(m_positions.Remember({record.m_path, record.m_entry, record.m_scrollX, record.m_scrollY,
                                              Utf8ToCp932WithGeta(m_window->TextView().ShownEntry()->m_title)}),
                        m_positions);
}

void Application::ReportPositionFault(const SettingsStatus& status, const ReadingPositions& store)
{
    if (status || m_positionFaultReported)
        return;
    m_positionFaultReported = true;
    const std::string text = PositionsFaultText(status, store.File());
    std::fprintf(stderr, "orvex: %s\n", text.c_str());
    if (m_window)
        m_window->SetMessageText(text);
}

void Application::ReadDocumentAs(const TextOptions& options)
{
    m_request.textOptions = options;
    if (m_window)
        OpenAgain(options);
}

void Application::Reload()
{
    if (m_window)
        OpenAgain(m_window->CurrentDocument()->ReadingOptions());
}

void Application::OpenAgain(const TextOptions& options)
{
    Document& document = *m_window->CurrentDocument();
    // The loader reads its options while it runs: they change once it stops.
    const bool returning = m_return.IsWaiting();
    m_return.Cancel();
    BookmarkRecord record;
    bool placed = GetReadingPosition(*m_window, record);
    // Not moved since the last reading again (or still on the way back):
    // the place is the one that reading went back to, found or not.
    if (!m_againPlace.IsEmpty() && m_againPlace.m_path == document.Path() &&
        (returning || (m_againLanded && (placed ? record.SamePlace(m_againLanding) : m_againLanding.IsEmpty())))) {
        record = m_againPlace;
        placed = true;
    }
    if (!document.Close()) {
        ShowMessageBox(LoadProblemText({LoadFault::DoesNotStop, 0, document.Path()}), m_window);
        return;
    }
    document.SetReadingOptions(options);
    const std::string path = document.Path();
    if (path.empty() || path == kStandardInputPath)
        return;  // a pipe cannot be read again; the choice holds for the next document
    if (!document.Open(path)) {
        // The file is gone or unreadable now: the shown text stays.
        ShowMessageBox(LoadProblemText(document.Problem()), m_window);
        return;
    }
    m_window->ForgetLoadOutcome();
    m_window->DocumentOpened();
    // Back to the entry as a bookmark return goes, waiting for it to load;
    // an entry that is no longer there leaves the reader at the start.
    if (placed) {
        m_againPlace = record;
        m_againLanded = false;
        m_return.Start(*m_window, record);
    }
}

void Application::on_activate()
{
    if (!m_handledCommandLine) {
        HandleCommandLine();
        return;
    }
    if (MainWindow* window = CurrentWindow())
        window->present();
}

void Application::on_open(const type_vec_files& files, const Glib::ustring&)
{
    if (files.size() != 1) {
        // Several names from the desktop at once: refused as on the command line.
        ShowMessageBox(TextOf(TextId::TooManyFiles), CurrentWindow());
        if (!CurrentWindow())
            ShowEmptyDocument();
        m_handledCommandLine = true;
        return;
    }
    const std::string path = files.front()->get_path();
    const bool first = !m_handledCommandLine;
    m_handledCommandLine = true;
    if (!Open(path) && first)
        m_exitStatus = 1;
}

void Application::HandleCommandLine()
{
    m_handledCommandLine = true;
    switch (m_request.kind) {
    case StartupRequest::Kind::StandardInput:
        if (m_request.inputClosed)
            ShowEmptyDocument();
        else if (!Open(kStandardInputPath))
            m_exitStatus = 1;  // the window said why
        break;
    case StartupRequest::Kind::OneFile:
        if (!Open(m_request.path))
            m_exitStatus = 1;
        break;
    case StartupRequest::Kind::LastDocument:
        OpenLastDocument();
        break;
    case StartupRequest::Kind::TooManyFiles:
        ShowMessageBox(TextOf(TextId::TooManyFiles), nullptr);
        ShowEmptyDocument();
        break;
    }
}

void Application::ShowEmptyDocument()
{
    MainWindow& window = Window();
    m_return.Cancel();
    window.CurrentDocument()->Clear();
    window.ShowDocumentTitle(TextOf(TextId::Untitled));
    window.ShowAndFocus();
}

void Application::OpenLastDocument()
{
    if (const std::string path = m_recentFiles.NewestExistingFile(); !path.empty()) {
        if (Open(path)) {
            gchar* name = g_filename_display_basename(path.c_str());
            m_window->SetMessageText(FormatText(_("Opened %s, the document read last"), name));
            g_free(name);
        }
        return;
    }
    const std::string collection = BundledCollection();
    if (!collection.empty() && Open(collection)) {
        m_window->SetMessageText(_("Nothing was read before: opened the bundled sample texts and their guide"));
        return;
    }
    if (!CurrentWindow())
        ShowEmptyDocument();
}

void Application::ShowOpenDialog()
{
    if (m_openDialog) {
        m_openDialog->present();
        return;
    }
    const Document* shown = CurrentWindow() ? CurrentWindow()->CurrentDocument() : nullptr;
    auto* dialog = new OpenFileDialog(CurrentWindow(), shown ? shown->Path() : std::string());
    m_openDialog = dialog;
    dialog->signal_response().connect([this, dialog](int response) {
        const std::string path = response == Gtk::RESPONSE_ACCEPT ? dialog->get_filename() : std::string();
        dialog->hide();
        m_openDialog = nullptr;
        // Deleted from the main loop, once its own signal has returned.
        Glib::signal_idle().connect_once([dialog] { delete dialog; });
        if (!path.empty())
            Open(path);
    });
    dialog->show();
}

void Application::OpenRecentFile(int index)
{
    if (index < 0 || index >= m_recentFiles.Count())
        return;
    const std::string path = m_recentFiles.Path(index);
    if (!Open(path)) {
        // A file that is gone leaves the list.
        m_recentFiles.Remove(index);
        SaveRecentFiles();
    }
}

void Application::AddToRecentFileList(const std::string& path)
{
    if (RecentFileList::IsStandardInput(path))
        return;
    m_recentFiles.Add(path);
    // Saving and rebuilding the menu wait until the new document's first
    // entries are on screen.
    if (!m_recentFilesChanged.connected())
        m_recentFilesChanged = Glib::signal_idle().connect(
            [this] {
                SaveRecentFiles();
                return false;
            },
            G_PRIORITY_LOW);
}

void Application::ReportSettingsFault()
{
    Profile& profile = *m_profile;
    if (const SettingsStatus fault = profile.TakeFaultToReport(); !fault)
        ShowMessageBox(SettingsFaultText(fault, profile.Path()), CurrentWindow());
}

void Application::SaveRecentFiles()
{
    m_recentFilesChanged.disconnect();
    m_recentFiles.Write(*m_profile);
    ShowRecentFiles();
}

void Application::ShowRecentFiles()
{
    if (m_window)
        m_window->UpdateRecentFileMenu(m_recentFiles.DisplayNames());
}

void Application::ShowAbout()
{
    ShowAboutDialog(CurrentWindow());
}

// With no entry shown there is no position: nothing is recorded, and the
// command (not the closing window) sounds the beep.
void Application::RememberBookmark(bool quiet)
{
    BookmarkRecord record;
    if (m_window && GetReadingPosition(*m_window, record)) {
        // Its title too, so the menu can name the entry later: the one made
        // at exit as well, which the next window lists.
        const SettingsStatus titled = m_bookmarks.Push(record, m_window->TextView().ShownEntry()->m_title, *m_profile);
        if (!quiet)
            m_window->SetMessageText(_("Bookmark remembered: ") + BookmarkLabel(record));
        ReportPositionFault(titled, m_bookmarks.Titles());
        if (!quiet)
            ShowBookmarks();
    } else if (!quiet) {
        ErrorBeep();
    }
}

void Application::ReturnToBookmark()
{
    BookmarkRecord record;
    if (!m_bookmarks.Pop(record, *m_profile)) {
        ErrorBeep();
        return;
    }
    ShowBookmarks();
    ReturnTo(record);
}

void Application::GoToBookmark(int slot)
{
    if (slot < 0 || slot >= BookmarkStack::kSlots || m_bookmarks.Stack().Slot(slot).IsEmpty()) {
        ErrorBeep();
        return;
    }
    const BookmarkRecord record = m_bookmarks.Stack().Slot(slot);
    ReturnTo(record);
}

std::string Application::ShownTitleOf(const BookmarkRecord& record) const
{
    if (m_window && record.m_path == m_window->CurrentDocument()->Path()) {
        if (const ContentsEntry* entry = m_window->CurrentDocument()->m_contents.FindBySerial(record.m_entry))
            return ShownTitle(*entry);
    }
    return {};
}

std::string Application::BookmarkLabel(const BookmarkRecord& record) const
{
    return m_bookmarks.Label(record, ShownTitleOf(record), m_positions);
}

void Application::ShowBookmarks()
{
    if (m_window)
        m_window->UpdateBookmarkMenu(
            m_bookmarks.Labels([this](const BookmarkRecord& record) { return ShownTitleOf(record); }, m_positions));
}

void Application::ReturnTo(const BookmarkRecord& record)
{
    if (!m_window || m_return.IsWaiting())
        return;  // the window is busy meanwhile; cannot happen from input
    if (record.m_path != m_window->CurrentDocument()->Path()) {
        // A file that is gone (or a pipe, from an older profile) is not
        // opened: the window stays as it is, and the beep says so.
        struct stat st;
        if (record.m_path == kStandardInputPath || ::stat(record.m_path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
            ErrorBeep();
            return;
        }
        if (!Open(record.m_path))
            return;  // the message told why
    }
    m_return.Start(*m_window, record);
}

void Application::CloseWindow()
{
    if (!m_window)
        return;
    RememberPosition();
    // A return still waiting for its entry ends first: it uses the window.
    m_return.Cancel();
    RememberBookmark(true);
    m_bookmarks.Write(*m_profile);
    m_window->SaveWindowSize();
    // The window lives on for a turn of the main loop: the tree drops the
    // insertions still queued and both views let go of the entries now. A
    // load that does not obey the stop in time keeps it until it ends.
    m_window->CurrentDocument()->Clear();
    DiscardWindow();
}

void Application::DiscardWindow()
{
    MainWindow* window = m_window;
    m_window = nullptr;
    window->hide();
    m_closedWindows.push_back(window);
    Glib::signal_idle().connect_once([this] { DeleteClosedWindows(); });
    remove_window(*window);
}

void Application::DeleteClosedWindows()
{
    std::vector<MainWindow*> closed;
    closed.swap(m_closedWindows);
    for (MainWindow* window : closed) {
        // Its loader was asked to stop; the window is deleted once it has
        // ended and let go of the entries, never waiting on it here.
        if (window->CurrentDocument()->IsLoading() || !window->CurrentDocument()->Clear()) {
            m_closedWindows.push_back(window);
            continue;
        }
        delete window;
    }
    if (!m_closedWindows.empty() && !m_quitting)
        Glib::signal_timeout().connect_once([this] { DeleteClosedWindows(); }, 50);
}

int RunWindow(int argc, char** argv)
{
    StartupRequest request;
    // Before the display connection or a file can take a closed number.
    GuardStandardDescriptors();
    request.inputClosed = StandardInputWasClosed();
    std::string optionError;
    if (!TakeTextOptions(argc, argv, request.textOptions, optionError)) {
        std::fprintf(stderr, "orvex: %s\n", optionError.c_str());
        return 2;
    }
    if (argc > 2) {
        request.kind = StartupRequest::Kind::TooManyFiles;
    } else if (argc == 2 && std::strcmp(argv[1], kStandardInputPath) != 0) {
        request.kind = StartupRequest::Kind::OneFile;
        request.path = AbsolutePath(argv[1]);
        // A name that is not there is a slip on the command line: said
        // there, and no window. A file that is there but cannot be read goes
        // to the window, which says why (the desktop shows no terminal).
        struct stat info;
        if (::stat(request.path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
            std::fprintf(stderr, "orvex: %s: %s\n", argv[1], std::strerror(errno));
            return 1;
        }
    } else if (argc == 1 && !request.inputClosed && isatty(STDIN_FILENO)) {
        // A terminal holds no text: the reader goes on where it stopped.
        request.kind = StartupRequest::Kind::LastDocument;
    }
    // One file goes to a running instance when the session has a message
    // bus; standard input is always read by this process itself.
    // ORVEX_NON_UNIQUE keeps every run to itself (tests run many at once).
    const bool unique = request.kind == StartupRequest::Kind::OneFile && g_getenv("DBUS_SESSION_BUS_ADDRESS") &&
        !g_getenv("ORVEX_NON_UNIQUE");
    // The font configuration loads while the toolkit starts.
    StartFontConfiguration();
    Glib::RefPtr<Application> app = Application::Create(request, unique);
    const int status = app->Run(argv[0]);
    if (!app->LoadsLeftRunning())
        return status;
    // A load that did not obey its stop in time: the settings are saved
    // once the application goes, and the process then ends without waiting
    // for the load or running the static destructors under it.
    app.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace orvex
