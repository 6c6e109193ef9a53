// The framework's document template: which document a kind of file makes,
// its strings (resource fields), and the hooks through which the window side
// makes and updates frames. Without a frame factory (headless) documents
// live without a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvex {

class CDocument;
class CFrameWnd;

// Position in a template's document list; 0 is none.
using POSITION = std::intptr_t;
constexpr POSITION kBeforeStartPosition = -1;

class CDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;
    // Makes the frame (with its views) for `document`; null on failure.
    using FrameFactory = std::function<CFrameWnd*(CDocument* document, CFrameWnd* other)>;

    // Fields of the template's string resource, separated by line feeds.
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1,
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    CDocTemplate(int resourceId, DocumentFactory makeDocument);
    virtual ~CDocTemplate() = default;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    int GetResourceId() const { return m_resourceId; }
    // Field `index` of the string resource; false when it has none.
    bool GetDocString(std::string& text, DocStringIndex index) const;
    // The path ends with this template's filter extension, in any case.
    bool MatchesExtension(const std::string& path) const;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& position) const = 0;
    // Sets the document's template.
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    // Opens `path` (null: a new empty document); the document, or null.
    virtual CDocument* OpenDocumentFile(const char* path, bool makeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument* document) = 0;

    // Makes a document and adds it; null on failure.
    virtual CDocument* CreateNewDocument();
    // Makes a frame through the factory; null without one or on failure.
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible);

    void SetFrameFactory(FrameFactory factory) { m_makeFrame = std::move(factory); }
    bool HasFrameFactory() const { return static_cast<bool>(m_makeFrame); }

protected:
    int m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
};

}  // namespace orvex
