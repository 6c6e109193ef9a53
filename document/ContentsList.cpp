/*
 * Builds the contents chain while a load runs and tears it down between loads. Append picks the
 * tree parent from the newest group and title items, making placeholders where one is lacking;
 * each entry goes through AddEntry, which has MakeEntry number and link it under the mutex and
 * then inserts it into the tree. Readers on other threads see progress through the count and fetch
 * entries by serial. Clear resets the items, chain and count together, so it must not overlap a
 * load.
 */
#include "document/ContentsList.h"
#include "platform/TextFormat.h"

#include <new>
#include <glib/gi18n.h>

namespace orvex {

const std::string& ContentsList::EmptyText()
{
    static const std::string text = Cp932Text(N_("(empty)"));
    return text;
}

namespace {

// Whether bytes [text, text + length) hold anything but blanks: spaces,
// tabs, line ends and the full-width space. Stops at the first character
// that is not one.
bool HasNonBlank(const Byte* text, int length)
{
    constexpr Byte kWideSpaceLead = 0x81, kWideSpaceTrail = 0x40;  // U+3000 in Shift-JIS
    for (int i = 0; i < length; ++i) {
        const Byte b = text[i];
        if (b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\f')
            continue;
        // The bytes 81 40 0A are all blank; a lone 81 at the end has no trail byte and counts as
        // text.
        if (b == kWideSpaceLead && i + 1 < length && text[i + 1] == kWideSpaceTrail) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace

// The placeholder body is told by its address, not its text, so a document body that happens to
// read "(empty)" still counts.
bool HasBodyText(const ContentsEntry& entry)
{
    return entry.m_kind != kindTop && entry.m_kind != kindNotes && entry.m_text &&
           entry.m_text != reinterpret_cast<const Byte*>(ContentsList::EmptyText().data()) && entry.m_length > 0 &&
           HasNonBlank(entry.m_text, entry.m_length);
}

namespace {

const Byte* EmptyBody() { return reinterpret_cast<const Byte*>(ContentsList::EmptyText().data()); }
int EmptyLength() { return static_cast<int>(ContentsList::EmptyText().size()); }

void FreeChain(ContentsEntry* newest)
{
    while (newest) {
        ContentsEntry* older = newest->m_older;
        delete newest;
        newest = older;
    }
}

}  // namespace

ContentsList::~ContentsList()
{
    FreeChain(m_newest);
}

ContentsEntry* ContentsList::MakeEntry(SetextParser* parser, const std::string& title, int kind,
                                       const Byte* text, int length)
{
    ContentsEntry* entry;
    {
        std::lock_guard lock(m_mutex);
        entry = new (std::nothrow) ContentsEntry;
        if (!entry)
            return nullptr;
        entry->m_parser = parser;
        entry->m_title = title;
        entry->m_kind = kind;
        entry->m_text = text;
        entry->m_length = length;
        entry->m_serial = m_count.load(std::memory_order_relaxed);
        entry->m_list = this;
        entry->m_older = m_newest;
        if (m_newest)
            m_newest->m_newer = entry;
        m_newest = entry;
    }
    // Counted only after linking: a reader that sees 3 through Count can already find serials 0 to
    // 2.
    m_count.fetch_add(1, std::memory_order_release);
    return entry;
}

TreeItem ContentsList::AddEntry(TreeItem parent, SetextParser* parser, const std::string& title, int kind,
                                const Byte* text, int length)
{
    ContentsEntry* entry = MakeEntry(parser, title, kind, text, length);
    if (!entry)
        return 0;
    // The entry is already linked and numbered here, so without a tree view it stays in the chain
    // though the caller gets 0.
    if (!m_treeView)
        return 0;
    return m_treeView->InsertEntry(parent, entry);
}

bool ContentsList::Append(SetextParser* parser, const std::string& title, int kind, const Byte* text,
                          int length)
{
    // A subhead that comes first in an empty list makes three entries: "(No Contents)" with serial
    // 0, "(No Named Title)" with serial 1 and the subhead with serial 2.
    if (kind != kindTop && m_topItem == 0) {
        m_topItem = AddEntry(0, parser, Cp932Text(N_("(No Contents)")), kindTop, EmptyBody(), EmptyLength());
        if (m_topItem == 0)
            return false;
    }
    if (kind == kindSubhead && m_titleItem == 0) {
        m_titleItem = AddEntry(m_topItem, parser, Cp932Text(N_("(No Named Title)")), kindTitle, EmptyBody(),
                              EmptyLength());
        if (m_titleItem == 0)
            return false;
    }
    TreeItem parent = kind == kindTop                           ? 0
                      : (kind == kindTitle || kind == kindNotes) ? m_topItem
                                                                 : m_titleItem;
    TreeItem item = AddEntry(parent, parser, title, kind, text, length);
    if (item == 0)
        return false;
    if (kind == kindTop)
        m_topItem = item;
    else if (kind == kindTitle || kind == kindNotes)
        m_titleItem = item;
    return true;
}

ContentsEntry* ContentsList::FindBySerial(int serial)
{
    std::lock_guard lock(m_mutex);
    for (ContentsEntry* entry = m_newest; entry; entry = entry->m_older)
        if (entry->m_serial == serial)
            return entry;
    return nullptr;
}

bool ContentsList::Clear()
{
    // Tree items carry entry pointers as their data, so they go before the chain is freed.
    bool result = m_treeView ? m_treeView->DeleteAllEntries() : true;
    FreeChain(m_newest);
    m_topItem = 0;
    m_titleItem = 0;
    m_newest = nullptr;
    m_count = 0;
    return result;
}

}  // namespace orvex
