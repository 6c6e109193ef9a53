// The framework's document: title, path name, modified flag and the virtual
// steps of making a new document and opening a file. A reader never writes
// its documents.
#pragma once

#include <functional>
#include <string>

namespace orvex {

class CDocTemplate;
class CFrameWnd;

class CDocument {
public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Shift-JIS; shown in the frame's caption.
    const std::string& GetTitle() const { return m_title; }
    virtual void SetTitle(const std::string& title);
    // File-system bytes as opened, or "stdin:"; empty for a new document.
    const std::string& GetPathName() const { return m_pathName; }
    // Records the path, titles the document with its file name and, when
    // `addToRecentFiles`, hands the path to the recent-file hook.
    virtual void SetPathName(const std::string& path, bool addToRecentFiles = true);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    // Asks to save changes before the document is reused; true to go on.
    // A reader never changes its document, so there is never anything to
    // save.
    virtual bool SaveModified() { return true; }

    // A new, empty document: clears the contents, the modified flag and the
    // path. False stops the new document.
    virtual bool OnNewDocument();
    // Loads `path`; the base clears the contents. False when it cannot.
    virtual bool OnOpenDocument(const std::string& path);
    // Closes the document: destroys its frame, leaves its template and
    // deletes itself when m_autoDelete.
    virtual void OnCloseDocument();
    // Frees what the document holds.
    virtual void DeleteContents() {}

    CDocTemplate* GetDocTemplate() const { return m_docTemplate; }

    // The recent-file list of the window side; none headless.
    static void SetRecentFileHook(std::function<void(const std::string& path)> hook);

    CDocTemplate* m_docTemplate = nullptr;  // not owned; set by AddDocument
    CFrameWnd* m_frame = nullptr;           // not owned; the frame showing the document
    bool m_autoDelete = true;               // OnCloseDocument deletes the object
    bool m_embedded = false;                // made invisible (never shown)

protected:
    std::string m_title;
    std::string m_pathName;
    bool m_modified = false;
};

}  // namespace orvex
