/*
 * Turns a path into an open document. The open documents of all templates are searched first, and
 * only when none has the path does a template get to open it, chosen by extension.
 */
#include "app/CDocManager.h"

#include "app/CDocument.h"
#include "app/CFrameWnd.h"
#include "platform/PathName.h"

namespace orvex {

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
}

CDocTemplate* CDocManager::TemplateFor(const std::string& path) const
{
    if (m_templates.empty())
        return nullptr;
    // Templates are tried in the order they were added, so the earlier one wins when two share an
    // extension.
    for (const auto& docTemplate : m_templates)
        if (docTemplate->MatchesExtension(path))
            return docTemplate.get();
    return m_templates.front().get();
}

CDocument* CDocManager::GetOpenDocument() const
{
    for (const auto& docTemplate : m_templates) {
        POSITION position = docTemplate->GetFirstDocPosition();
        if (position)
            if (CDocument* document = docTemplate->GetNextDoc(position))
                return document;
    }
    return nullptr;
}

CDocument* CDocManager::OpenDocumentFile(const std::string& path)
{
    // Made full before the search, because the comparison below is an exact match of strings; the
    // template gets the same full path to open.
    const std::string full = GetFullPathName(path);
    if (full.empty())
        return nullptr;
    for (const auto& docTemplate : m_templates) {
        POSITION position = docTemplate->GetFirstDocPosition();
        // GetNextDoc moves the position on and sets it to 0 after the last document, which ends
        // the loop.
        while (position) {
            CDocument* document = docTemplate->GetNextDoc(position);
            if (document && document->GetPathName() == full) {
                // The document is returned without being loaded again; a headless one has no frame
                // to activate.
                if (document->m_frame)
                    document->m_frame->ActivateFrame();
                return document;
            }
        }
    }
    CDocTemplate* docTemplate = TemplateFor(full);
    return docTemplate ? docTemplate->OpenDocumentFile(full.c_str(), true) : nullptr;
}

}  // namespace orvex
