/*
 * Supplies what templates share: reading fields of the string resource, matching a path by
 * extension, and making documents and frames through the two factories. Derived templates decide
 * how documents are listed and opened, and call these steps from there.
 */
#include "app/CDocTemplate.h"

#include "app/CDocument.h"
#include "app/CFrameWnd.h"
#include "resources/StringTable.h"

#include <strings.h>

namespace orvex {

CDocTemplate::CDocTemplate(int resourceId, DocumentFactory makeDocument)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument))
{
}

bool CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const
{
    const std::string all = LoadString(m_resourceId);
    std::size_t start = 0;
    // Each round moves start just past the next line feed. For field 1 of "a\nb\nc" start goes
    // from 0 to 2, and the text up to the line feed at 3 is "b".
    for (int i = 0; i < index; ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos) {
            text.clear();
            return false;
        }
        ++start;
    }
    // For the last field find gives npos; the length is then too large and substr stops at the end
    // of the text.
    text = all.substr(start, all.find('\n', start) - start);
    return true;
}

bool CDocTemplate::MatchesExtension(const std::string& path) const
{
    std::string extension;
    // An empty extension would match every path, and a path shorter than the extension would make
    // the pointer below start before the text.
    if (!GetDocString(extension, filterExt) || extension.empty() || path.size() < extension.size())
        return false;
    return ::strcasecmp(path.c_str() + path.size() - extension.size(), extension.c_str()) == 0;
}

void CDocTemplate::AddDocument(CDocument* document)
{
    document->m_docTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    // A document that another template has since taken over keeps that template.
    if (document->m_docTemplate == this)
        document->m_docTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* document = m_makeDocument ? m_makeDocument() : nullptr;
    // AddDocument is virtual, so a derived template records the new document here too.
    if (document)
        AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    if (!m_makeFrame)
        return nullptr;
    CFrameWnd* frame = m_makeFrame(document, other);
    if (frame)
        document->m_frame = frame;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, bool makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(document, makeVisible);
}

}  // namespace orvex
