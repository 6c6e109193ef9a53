// The application object: one per run. At start-up it loads the cursors and
// the recent-file list, registers the document types with the desktop, and
// opens what the command line names; then the main loop runs until the main
// window is closed. Every open goes through Open: the command line, the Open
// dialog, the recent files, drops, a file handed over by a second start and
// the bookmark return. It owns the main window and wires its handlers, the
// bookmarks, the recent files and the About box.
#pragma once

#include "app/BookmarkReturn.h"
#include "app/BookmarkStore.h"
#include "app/RecentFileList.h"
#include "document/TextOptions.h"
#include "platform/ReadingPositions.h"

#include <gtkmm/application.h>

#include <memory>
#include <string>
#include <vector>

namespace Gtk {
class FileChooserDialog;
}

namespace orvex {

class MainWindow;
class Profile;

// What the command line asks for at start-up.
struct StartupRequest {
    // lastDocument: no argument, and standard input is a terminal, which
    // holds no text to read.
    enum class Kind { StandardInput, OneFile, TooManyFiles, LastDocument } kind = Kind::StandardInput;
    std::string path;          // the one file, absolute
    bool inputClosed = false;  // started without a standard input
    TextOptions textOptions;   // --encoding and --format
};

class Application : public Gtk::Application {
public:
    // NON_UNIQUE for standard input or several names, so they are never
    // handed to another running instance; HANDLES_OPEN for one file, so a
    // running instance opens it.
    static Glib::RefPtr<Application> Create(const StartupRequest& request, bool unique);
    ~Application() override;

    // Runs the main loop; the exit status of the program.
    int Run(const char* programName);

    // Opens `path` (made absolute; "stdin:" reads standard input) in the
    // main window, made when there is none. A path the window shows already
    // only brings it forward. When the open fails a message box tells why
    // and the window keeps what it showed (a window made for this open, at
    // start-up, stays with an empty document; the reason also goes to
    // standard error); false.
    bool Open(const std::string& path);
    // Reads documents with `options` from now on, and the open document
    // again with them, back at the entry and place it showed. A text read
    // from standard input cannot be read again: the choice holds for the
    // next document.
    void ReadDocumentAs(const TextOptions& options);
    // Opens the shown document again from its file, at the entry and scroll
    // position shown now when that entry still exists. A message tells why
    // when it cannot be opened; the shown text then stays.
    void Reload();
    // The Open dialog: "Open", filters for setext, contents and all files.
    // Returns at once; the chosen file is opened when the dialog answers.
    void ShowOpenDialog();
    // The Open dialog while it is up, or null.
    Gtk::FileChooserDialog* OpenDialog() const { return m_openDialog; }
    void OpenRecentFile(int index);
    void AddToRecentFileList(const std::string& path);
    // Writes the list to the profile and the File menu (at once; additions
    // are otherwise saved when the main loop is idle, and at the end).
    void SaveRecentFiles();
    // Tells the user, once a run, that the settings file could not be read
    // (so it is not saved) or could not be saved.
    void ReportSettingsFault();
    // Tells the user, once a run, that a reading position or a bookmark's
    // title could not be saved to `store`: on standard error, and in the
    // status bar while there is a window.
    void ReportPositionFault(const SettingsStatus& status, const ReadingPositions& store);
    const RecentFileList& RecentFiles() const { return m_recentFiles; }
    // The settings file of this run (ORVEX_PROFILE or the default place),
    // read at start-up; the window and its views are given it.
    Profile& UserProfile() { return *m_profile; }
    void ShowAbout();

    // The main window, or null.
    MainWindow* CurrentWindow() const { return m_window; }
    // Windows closed while their load outlasted its stop are still waiting
    // for it to end.
    bool LoadsLeftRunning() const { return !m_closedWindows.empty(); }
    // Closing the main window: a waiting return ends, the reading position
    // is remembered and the size kept, the loader stops; the window is
    // hidden now and deleted once the main loop is back at the top.
    void CloseWindow();

    // The five bookmarks: read from the profile when the main window is
    // made, saved at each change.
    BookmarkStack& Bookmarks() { return m_bookmarks.Stack(); }
    // The commands: push the reading position (a beep when there is none,
    // unless `quiet`), pop the newest and go back to it.
    void RememberBookmark(bool quiet = false);
    void ReturnToBookmark();
    // Opens the record's document when it is not the shown one, then goes
    // back to the record's entry.
    void ReturnTo(const BookmarkRecord& record);
    // Goes back to bookmark `slot` (0 the newest) without taking it off
    // the stack; a beep when the slot is empty.
    void GoToBookmark(int slot);
    const BookmarkReturn& Return() const { return m_return; }
    // Where each document was read; a document opened again goes back there.
    const ReadingPositions& Positions() const { return m_positions; }
    // Records the shown document's reading position (not while a return
    // still looks for its entry, nor for standard input).
    void RememberPosition();

protected:
    Application(const StartupRequest& request, Gio::ApplicationFlags flags);
    void on_startup() override;
    void on_activate() override;
    void on_open(const type_vec_files& files, const Glib::ustring& hint) override;

private:
    void HandleCommandLine();
    void ShowEmptyDocument();
    // The most recent document that is still a file, else the bundled
    // collection, else an empty document; the status bar says which.
    void OpenLastDocument();
    // The main window, made (hidden) when there is none.
    MainWindow& Window();
    void DiscardWindow();
    // The recent files in the window's File menu.
    void ShowRecentFiles();
    // The five bookmarks in the window's Bookmarks menu.
    void ShowBookmarks();
    // The title the record's entry has in the shown document; "" when it
    // is not shown.
    std::string ShownTitleOf(const BookmarkRecord& record) const;
    // "title — document" for a bookmark's menu item.
    std::string BookmarkLabel(const BookmarkRecord& record) const;
    void DeleteClosedWindows();
    // Reads the open document again with `options`, back at the entry and
    // place it showed (ReadDocumentAs, Reload).
    void OpenAgain(const TextOptions& options);

    StartupRequest m_request;
    std::unique_ptr<Profile> m_profile;  // the settings file, read at start-up
    MainWindow* m_window = nullptr;      // owned; deleted through DiscardWindow
    RecentFileList m_recentFiles;
    BookmarkStore m_bookmarks;
    BookmarkReturn m_return;
    // Where the last reading again went back to, and where the reader was
    // when that return ended (empty: no entry shown). While the reader stays
    // there, the next reading again goes back to the same place: a choice
    // that lost the place (a wrong encoding) does not move the one after it.
    BookmarkRecord m_againPlace;
    BookmarkRecord m_againLanding;
    bool m_againLanded = false;
    ReadingPositions m_positions;
    std::vector<MainWindow*> m_closedWindows;
    Gtk::FileChooserDialog* m_openDialog = nullptr;  // owned while it is up
    bool m_quitting = false;                         // the main loop has ended: no more retries of the deletion
    sigc::connection m_recentFilesChanged;           // the pending save of the list
    bool m_handledCommandLine = false;
    bool m_positionFaultReported = false;
    int m_exitStatus = 0;
};

// The window branch of the command line: no argument (standard input), one
// file, or more (refused with a message and an empty document).
int RunWindow(int argc, char** argv);

}  // namespace orvex
