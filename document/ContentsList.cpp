#include "document/ContentsList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

namespace orvex {

// Entries are freed without destruction.
static_assert(std::is_trivially_destructible_v<ContentsEntry>);

std::string_view PlaceholderTitle(Placeholder placeholder)
{
    // untranslated: the machine outputs print these under every locale; the window words them
    switch (placeholder) {
    case Placeholder::None:
        break;
    case Placeholder::NoContents:
        return "(No Contents)";
    case Placeholder::Top:
        return "(Top)";
    case Placeholder::NoNamedTitle:
        return "(No Named Title)";
    case Placeholder::Notes:
        return "(Notes)";
    case Placeholder::MissingFile:
        return "File Not Found: ";
    }
    return {};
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
        if (b == kWideSpaceLead && i + 1 < length && text[i + 1] == kWideSpaceTrail) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

// Titles are copied into blocks of this size (a longer title gets a block
// of its own).
constexpr std::size_t kTitleBlock = 64 * 1024;

}  // namespace

bool HasBodyText(const ContentsEntry& entry)
{
    return entry.m_kind != kindTop && entry.m_kind != kindNotes && entry.m_text && !entry.HasEmptyBody() &&
           entry.m_length > 0 && HasNonBlank(entry.m_text, entry.m_length);
}

ContentsList::~ContentsList() = default;

void ContentsList::AddObserver(ContentsObserver& observer)
{
    m_observers.push_back(&observer);
}

void ContentsList::RemoveObserver(ContentsObserver& observer)
{
    std::erase(m_observers, &observer);
}

void ContentsList::Locate(int serial, int& segment, int& index)
{
    const auto n = static_cast<unsigned>(serial) + (1u << kFirstSegmentBits);
    segment = std::bit_width(n) - 1 - kFirstSegmentBits;
    index = static_cast<int>(n - (1u << (segment + kFirstSegmentBits)));
}

ContentsEntry* ContentsList::FindBySerial(int serial) const
{
    if (serial < 0 || serial >= Count())
        return nullptr;
    int segment, index;
    Locate(serial, segment, index);
    return m_segments[static_cast<std::size_t>(segment)].get() + index;
}

const char* ContentsList::KeepTitle(std::string_view title)
{
    const std::size_t need = title.size() + 1;
    if (need > m_titleRoom) {
        const std::size_t size = std::max(need, kTitleBlock);
        auto block = std::unique_ptr<char[]>(new (std::nothrow) char[size]);
        if (!block)
            return nullptr;
        m_titleFree = block.get();
        m_titleRoom = size;
        m_titleBlocks.push_back(std::move(block));
    }
    char* kept = m_titleFree;
    if (!title.empty())
        std::memcpy(kept, title.data(), title.size());
    kept[title.size()] = '\0';
    m_titleFree += need;
    m_titleRoom -= need;
    return kept;
}

ContentsEntry* ContentsList::MakeEntry(SetextParser* parser, const FoundEntry& found, int parent)
{
    if (m_made == INT32_MAX)
        return nullptr;
    int segment, index;
    Locate(m_made, segment, index);
    auto& entries = m_segments[static_cast<std::size_t>(segment)];
    if (!entries) {
        // Only the loader writes this slot, and readers reach it only for
        // serials below the count, released after it was set.
        const std::size_t size = sizeof(ContentsEntry) << (segment + kFirstSegmentBits);
        entries.reset(static_cast<ContentsEntry*>(::operator new(size, std::nothrow)));
        if (!entries)
            return nullptr;
    }
    const char* title = KeepTitle(found.title);
    if (!title)
        return nullptr;
    ContentsEntry& entry = *new (entries.get() + index) ContentsEntry;
    entry.m_text = found.text;
    entry.m_parser = parser;
    entry.m_title = std::string_view(title, found.title.size());
    entry.m_length = found.length;
    entry.m_serial = m_made;
    entry.m_parent = parent;
    entry.m_kind = static_cast<std::uint8_t>(found.kind);
    entry.m_placeholder = found.placeholder;
    ++m_made;
    return &entry;
}

bool ContentsList::Append(SetextParser* parser, const FoundEntry& found)
{
    const int first = m_made;
    const auto emptyBody = reinterpret_cast<const Byte*>(kEmptyBody);
    const int emptyLength = static_cast<int>(std::strlen(kEmptyBody));
    bool made = true;
    if (found.kind != kindTop && m_topEntry < 0) {
        const FoundEntry placeholder{PlaceholderTitle(Placeholder::NoContents), kindTop, Placeholder::NoContents,
                                     emptyBody, emptyLength};
        made = MakeEntry(parser, placeholder, -1) != nullptr;
        if (made)
            m_topEntry = m_made - 1;
    }
    if (made && found.kind == kindSubhead && m_titleEntry < 0) {
        const FoundEntry placeholder{PlaceholderTitle(Placeholder::NoNamedTitle), kindTitle,
                                     Placeholder::NoNamedTitle, emptyBody, emptyLength};
        made = MakeEntry(parser, placeholder, m_topEntry) != nullptr;
        if (made)
            m_titleEntry = m_made - 1;
    }
    if (made) {
        const int parent = found.kind == kindTop                           ? -1
                           : (found.kind == kindTitle || found.kind == kindNotes) ? m_topEntry
                                                                                 : m_titleEntry;
        made = MakeEntry(parser, found, parent) != nullptr;
        if (made && found.kind == kindTop)
            m_topEntry = m_made - 1;
        else if (made && (found.kind == kindTitle || found.kind == kindNotes))
            m_titleEntry = m_made - 1;
    }
    // What was made is counted and told, even when the last one failed.
    if (m_made > first) {
        m_count.store(m_made, std::memory_order_release);
        for (ContentsObserver* observer : m_observers)
            observer->EntriesAdded(*this, first, m_made);
    }
    return made;
}

void ContentsList::EndLoad()
{
    for (ContentsObserver* observer : m_observers)
        observer->LoadEnded();
}

void ContentsList::FreeAll()
{
    for (auto& segment : m_segments)
        segment.reset();
    m_titleBlocks.clear();
    m_titleFree = nullptr;
    m_titleRoom = 0;
}

void ContentsList::Clear()
{
    m_clearing = true;
    for (ContentsObserver* observer : m_observers)
        observer->Clearing();
    m_clearing = false;
    m_count.store(0, std::memory_order_release);
    FreeAll();
    m_made = 0;
    m_topEntry = -1;
    m_titleEntry = -1;
}

}  // namespace orvex
