#include "document/ContentsList.h"

#include <new>

namespace orvex {

const Byte ContentsList::kEmptyText[] = "(empty)";

namespace {

void FreeChain(ContentsEntry* newest)
{
    while (newest) {
        ContentsEntry* older = newest->m_pOlder;
        delete newest;
        newest = older;
    }
}

}  // namespace

ContentsList::~ContentsList()
{
    FreeChain(m_pNewest);
}

ContentsEntry* ContentsList::MakeEntry(SetextParser* parser, const std::string& title, int kind,
                                       const Byte* text, int length)
{
    ContentsEntry* entry;
    {
        std::lock_guard lock(m_hMutex);
        entry = new (std::nothrow) ContentsEntry;
        if (!entry)
            return nullptr;
        entry->m_pParser = parser;
        entry->m_strTitle = title;
        entry->m_nKind = kind;
        entry->m_pText = text;
        entry->m_nLength = length;
        entry->m_nSerial = m_nCount;
        entry->m_pList = this;
        entry->m_pOlder = m_pNewest;
        if (m_pNewest)
            m_pNewest->m_pNewer = entry;
        m_pNewest = entry;
    }
    ++m_nCount;
    return entry;
}

TreeItem ContentsList::AddEntry(TreeItem parent, SetextParser* parser, const std::string& title, int kind,
                                const Byte* text, int length)
{
    ContentsEntry* entry = MakeEntry(parser, title, kind, text, length);
    if (!entry)
        return 0;
    if (!m_pTreeView)
        return 0;
    return m_pTreeView->InsertEntry(parent, entry);
}

bool ContentsList::Append(SetextParser* parser, const std::string& title, int kind, const Byte* text,
                          int length)
{
    if (kind != kindTop && m_hTopItem == 0) {
        m_hTopItem = AddEntry(0, parser, "(No Contents)", kindTop, kEmptyText, kEmptyLength);
        if (m_hTopItem == 0)
            return false;
    }
    if (kind == kindSubhead && m_hTitleItem == 0) {
        m_hTitleItem = AddEntry(m_hTopItem, parser, "(No Named Title)", kindTitle, kEmptyText, kEmptyLength);
        if (m_hTitleItem == 0)
            return false;
    }
    TreeItem parent = kind == kindTop                           ? 0
                      : (kind == kindTitle || kind == kindNotes) ? m_hTopItem
                                                                 : m_hTitleItem;
    TreeItem item = AddEntry(parent, parser, title, kind, text, length);
    if (item == 0)
        return false;
    if (kind == kindTop)
        m_hTopItem = item;
    else if (kind == kindTitle || kind == kindNotes)
        m_hTitleItem = item;
    return true;
}

ContentsEntry* ContentsList::FindBySerial(int serial)
{
    std::lock_guard lock(m_hMutex);
    for (ContentsEntry* entry = m_pNewest; entry; entry = entry->m_pOlder)
        if (entry->m_nSerial == serial)
            return entry;
    return nullptr;
}

bool ContentsList::Clear()
{
    bool result = m_pTreeView ? m_pTreeView->DeleteAllEntries() : true;
    FreeChain(m_pNewest);
    m_hTopItem = 0;
    m_hTitleItem = 0;
    m_pNewest = nullptr;
    m_nCount = 0;
    return result;
}

}  // namespace orvex
