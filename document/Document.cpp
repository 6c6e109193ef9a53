#include "document/Document.h"

namespace orvex {

Document::~Document()
{
    m_loader.Stop();
}

void Document::ClearBody()
{
    if (m_textView)
        m_textView->ClearBody();
}

void Document::DeleteAllEntries()
{
    if (m_loader.m_treeView)
        m_loader.m_treeView->DeleteAllEntries();
}

bool Document::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    ClearBody();
    m_loader.Stop();
    DeleteAllEntries();
    ClearBody();
    m_contents.Clear();
    m_loader.m_list = &m_contents;
    return true;
}

bool Document::OnOpenDocument(const std::string& path)
{
    m_loader.Stop();
    DeleteAllEntries();
    ClearBody();
    m_contents.Clear();
    m_loader.m_list = &m_contents;
    return m_loader.Open(path);
}

void Document::OnCloseDocument()
{
    m_loader.Stop();
    CDocument::OnCloseDocument();
}

void Document::DeleteContents()
{
    // The views outlive the document for a turn of the main loop: the tree
    // drops the insertions still queued and both let go of the entries
    // before the list and the parsers are freed. Closing calls this after
    // the window has remembered where the reader was.
    m_loader.Stop();
    DeleteAllEntries();
    ClearBody();
}

}  // namespace orvex
