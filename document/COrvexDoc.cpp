/*
 * Empties the view, tree and contents list before a new or opened document takes their place. The
 * loader is stopped before the tree items and entries go, because it adds to both from its own
 * thread, and it gets the list before a load starts.
 */
#include "document/COrvexDoc.h"

namespace orvex {

COrvexDoc::~COrvexDoc()
{
    m_loader.Stop();
}

void COrvexDoc::ClearBody()
{
    if (m_pTextView)
        m_pTextView->ClearBody();
}

void COrvexDoc::DeleteAllEntries()
{
    if (m_loader.m_pTreeView)
        m_loader.m_pTreeView->DeleteAllEntries();
}

bool COrvexDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    ClearBody();
    m_loader.Stop();
    DeleteAllEntries();
    ClearBody();
    m_contents.Clear();
    m_loader.m_pList = &m_contents;
    return true;
}

bool COrvexDoc::OnOpenDocument(const std::string& path)
{
    m_loader.Stop();
    DeleteAllEntries();
    ClearBody();
    m_contents.Clear();
    m_loader.m_pList = &m_contents;
    return m_loader.Open(path);
}

void COrvexDoc::OnCloseDocument()
{
    m_loader.Stop();
    CDocument::OnCloseDocument();
}

}  // namespace orvex
