// The application object: one per run. At start-up it loads the cursors and
// the recent-file list, registers the two document templates and the
// document types with the desktop, and opens what the command line names;
// then the main loop runs until the main window is closed. It also owns the
// key filter that locks the keyboard while a bookmark return waits
// (AcceptKeys), the Open dialog, the recent files and the About box.
#pragma once

#include "app/CDocManager.h"
#include "app/RecentFileList.h"
#include "document/TextOptions.h"

#include <gtkmm/application.h>

#include <atomic>
#include <string>
#include <vector>

namespace orvex {

class MainWindow;
class CDocument;

// What the command line asks for at start-up.
struct StartupRequest {
    enum Kind { standardInput, oneFile, tooManyFiles } kind = standardInput;
    std::string path;  // the one file, absolute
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

    // The running application, or null.
    static Application* Instance();

    // Runs the main loop; the exit status of the program.
    int Run(const char* programName);

    // Opens a path through the document manager (absolute path, template by
    // extension); null when it fails.
    CDocument* OpenDocumentFile(const std::string& path);
    // The Open dialog: "Open", filters for setext, contents and all files.
    void OnFileOpen();
    void OpenRecentFile(int index);
    void AddToRecentFileList(const std::string& path);
    // Writes the list to the profile and the File menu (at once; additions
    // are otherwise saved when the main loop is idle, and at the end).
    void SaveRecentFiles();
    // Tells the user, once a run, that the settings file could not be read
    // (so it is not saved) or could not be saved.
    void ReportSettingsFault();
    const RecentFileList& RecentFiles() const { return m_recentFiles; }
    void OnAppAbout();

    // The main window, or null.
    MainWindow* MainFrame() const;
    // Closing the main window: the document closes (stopping its loader)
    // and destroys the frame.
    void CloseMainFrame();
    // Called by a frame that is being destroyed: it is hidden now and
    // deleted once the main loop is back at the top.
    void DiscardFrame(MainWindow* frame);

    CDocManager& DocManager() { return m_docManager; }

    // 1: key presses and releases reach the windows; 0: they are dropped
    // (keys with Alt always pass). Written by the bookmark thread.
    std::atomic<int> AcceptKeys{1};

protected:
    Application(const StartupRequest& request, Gio::ApplicationFlags flags);
    void on_startup() override;
    void on_activate() override;
    void on_open(const type_vec_files& files, const Glib::ustring& hint) override;

private:
    void InitInstance();
    void HandleCommandLine();
    void NewEmptyDocument();
    void DeleteDiscardedFrames();
    static void FilterEvent(GdkEvent* event, void* data);
    void StartScreenshotWatch();
    void WatchFirstPaint(MainWindow& frame);

    StartupRequest m_request;
    CDocManager m_docManager;
    RecentFileList m_recentFiles;
    std::vector<MainWindow*> m_discardedFrames;
    sigc::connection m_recentFilesChanged;  // the pending save of the list
    bool m_handledCommandLine = false;
    int m_exitStatus = 0;
};

// The window branch of the command line: no argument (standard input), one
// file, or more (refused with a message and an empty document).
int RunWindow(int argc, char** argv);

}  // namespace orvex
