/*
 * Opens every file in one document, held in a static pointer that all templates of this class
 * share. The first open makes the document and, given a frame factory, its frame; later opens load
 * into the same document and take the main window as the frame. AddDocument and RemoveDocument
 * keep the shared pointer in step with the document's life.
 */
#include "app/CMySingleDocTemplate.h"

#include "app/CDocument.h"
#include "app/CFrameWnd.h"
#include "app/UserMessage.h"
#include "resources/StringTable.h"

namespace orvex {

CDocument* CMySingleDocTemplate::s_pOnlyDoc = nullptr;

CMySingleDocTemplate::CMySingleDocTemplate(int resourceId, DocumentFactory makeDocument)
    : CDocTemplate(resourceId, std::move(makeDocument))
{
    // The pointer is shared, so constructing a further template once a document is open would make
    // all templates forget it.
    s_pOnlyDoc = nullptr;
}

POSITION CMySingleDocTemplate::GetFirstDocPosition() const
{
    return s_pOnlyDoc ? kBeforeStartPosition : 0;
}

CDocument* CMySingleDocTemplate::GetNextDoc(POSITION& position) const
{
    // Only the start position yields the document; setting the position to 0 then ends the
    // caller's loop after one step.
    CDocument* document = position == kBeforeStartPosition ? s_pOnlyDoc : nullptr;
    position = 0;
    return document;
}

void CMySingleDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    s_pOnlyDoc = document;
}

void CMySingleDocTemplate::RemoveDocument(CDocument* document)
{
    CDocTemplate::RemoveDocument(document);
    s_pOnlyDoc = nullptr;
}

void CMySingleDocTemplate::SetDefaultTitle(CDocument* document)
{
    std::string title;
    if (!GetDocString(title, docName) || title.empty())
        title = LoadString(IDS_UNTITLED);
    document->SetTitle(title);
}

CDocument* CMySingleDocTemplate::OpenDocumentFile(const char* path, bool makeVisible)
{
    CDocument* document = s_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool creating = false;
    if (document) {
        if (!document->SaveModified())
            return nullptr;
        frame = CFrameWnd::GetMainWnd();
    } else {
        document = CreateNewDocument();
        creating = true;
    }
    if (!document) {
        ShowUserMessage(LoadString(IDS_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    // False when the main window is reused and also headless, where the open goes on with a null
    // frame.
    const bool makeFrame = !frame && HasFrameFactory();
    bool createdFrame = false;
    if (makeFrame) {
        const bool autoDelete = document->m_autoDelete;
        // While this is off, OnCloseDocument does not delete the document, so it is still there
        // for the lines below if making the frame closes it.
        document->m_autoDelete = false;
        frame = CreateNewFrame(document, nullptr);
        document->m_autoDelete = autoDelete;
        if (!frame) {
            ShowUserMessage(LoadString(IDS_FAILED_TO_CREATE_DOC));
            if (creating) {
                // Clears the shared pointer before the delete, so the next open makes a new
                // document instead of using a freed one.
                RemoveDocument(document);
                delete document;
            }
            return nullptr;
        }
        createdFrame = true;
    }

    if (!path) {
        SetDefaultTitle(document);
        if (!makeVisible)
            document->m_embedded = true;
        if (!document->OnNewDocument()) {
            if (createdFrame)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        if (frame)
            frame->BeginWaitCursor();
        const bool wasModified = document->IsModified();
        // Cleared so that the flag can tell, after a failed open, whether the load changed the
        // document. If it is set again, the document is reset to a new, empty one; if not, the
        // earlier flag is put back.
        document->SetModifiedFlag(false);
        const bool opened = document->OnOpenDocument(path);
        if (frame)
            frame->EndWaitCursor();
        if (!opened) {
            if (createdFrame) {
                frame->DestroyWindow();
            } else if (document->IsModified()) {
                SetDefaultTitle(document);
                document->OnNewDocument();
            } else {
                document->SetModifiedFlag(wasModified);
            }
            return nullptr;
        }
        // Set only after a successful load, so a path that failed to open reaches neither the
        // title nor the recent files from here.
        document->SetPathName(path, true);
    }

    // The first frame made becomes the main window, which later opens find through GetMainWnd.
    if (createdFrame && !CFrameWnd::GetMainWnd())
        CFrameWnd::SetMainWnd(frame);
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

}  // namespace orvex
