#include "document/ContentsList.h"

#include "platform/AddressSpace.h"
#include "document/EntryText.h"
#include "document/SetextParser.h"
#include "document/TextDecoder.h"
#include "document/TextEncoding.h"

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

// Titles are copied into blocks from this size, each twice the last up to
// the largest (a longer title gets a block of its own).
constexpr std::size_t kFirstTitleBlock = 64 * 1024;
constexpr std::size_t kLargestTitleBlock = 8 << 20;

// Blocks of this size or more are mapped with large pages where the system
// has them: a million entries then fill a few dozen pages, not tens of
// thousands, each a fault.
constexpr std::size_t kLargeBlock = 2 << 20;

void* AllocateBlock(std::size_t size)
{
    if (size < kLargeBlock)
        return ::operator new(size, std::nothrow);
    void* block = ReserveAddressSpace(size);
    if (block && !CommitPages(block, size)) {
        ReleaseAddressSpace(block, size);
        return nullptr;
    }
    return block;
}

void FreeBlock(void* block, std::size_t size)
{
    if (size < kLargeBlock)
        ::operator delete(block);
    else
        ReleaseAddressSpace(block, size);
}

std::size_t SegmentBytes(int segment, int firstBits)
{
    return sizeof(ContentsEntry) << (segment + firstBits);
}

}  // namespace

bool HasBodyText(const ContentsEntry& entry)
{
    if (entry.m_kind == EntryKind::Top || entry.m_kind == EntryKind::Notes || !entry.m_text || entry.HasEmptyBody() ||
        entry.m_length <= 0)
        return false;
    // A heading's shown title line is its title, not body text.
    const auto length = static_cast<std::size_t>(entry.m_length);
    const std::size_t title = ShownTitleLength(entry,
                                               std::string_view(reinterpret_cast<const char*>(entry.m_text), length));
    return HasNonBlank(entry.m_text + title, static_cast<int>(length - title));
}

ContentsList::~ContentsList()
{
    FreeAll();
}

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
    if (m_keepOnlyNewest)
        return serial < m_oldestKept ? nullptr : m_segments[0] + (serial - m_oldestKept);
    int segment, index;
    Locate(serial, segment, index);
    return m_segments[static_cast<std::size_t>(segment)] + index;
}

char* ContentsList::TitleRoom(std::size_t most)
{
    const std::size_t need = most + 1;
    if (need > m_titleRoom) {
        const std::size_t last = m_titleBlocks.empty() ? 0 : m_titleBlocks.back().size;
        const std::size_t size = std::max(need, std::clamp(2 * last, kFirstTitleBlock, kLargestTitleBlock));
        auto* block = static_cast<char*>(AllocateBlock(size));
        if (!block)
            return nullptr;
        m_titleBlocks.push_back({block, size});
        m_titleFree = block;
        m_titleRoom = size;
    }
    return m_titleFree;
}

const char* ContentsList::KeepTitle(std::size_t length)
{
    char* kept = m_titleFree;
    kept[length] = '\0';
    m_titleFree += length + 1;
    m_titleRoom -= length + 1;
    return kept;
}

ContentsEntry* ContentsList::MakeEntry(SetextParser* parser, const FoundEntry& found, int parent, bool titleIsUtf8)
{
    if (m_made == INT32_MAX)
        return nullptr;
    int segment, index;
    Locate(m_keepOnlyNewest ? m_made - m_oldestKept : m_made, segment, index);
    ContentsEntry*& entries = m_segments[static_cast<std::size_t>(segment)];
    if (!entries) {
        // Only the loader writes this slot, and readers reach it only for
        // serials below the count, released after it was set.
        entries = static_cast<ContentsEntry*>(AllocateBlock(SegmentBytes(segment, kFirstSegmentBits)));
        if (!entries)
            return nullptr;
    }
    // Titles are kept in UTF-8: a Shift-JIS title is decoded here, once,
    // straight into its block; a placeholder's words and a missing file's
    // path are UTF-8 already; a UTF-8 text read in place may hold invalid
    // sequences, each kept as a geta mark.
    const auto* from = reinterpret_cast<const Byte*>(found.title.data());
    const std::size_t size = found.title.size();
    const bool shiftJis = !titleIsUtf8 && found.placeholder == Placeholder::None;
    char* room = TitleRoom(MaxUtf8DecodedSize(size));
    if (!room)
        return nullptr;
    std::size_t length = size;
    if (FindNonAscii(from, size) == size || (!shiftJis && IsValidUtf8(from, size))) {
        if (size > 0)
            std::memcpy(room, from, size);
    } else {
        const TextEncoding encoding = shiftJis ? TextEncoding::ShiftJis : TextEncoding::Utf8;
        length = DecodeToUtf8(encoding, from, size, true, reinterpret_cast<Byte*>(room)).written;
    }
    const char* title = KeepTitle(length);
    ContentsEntry& entry = *new (entries + index) ContentsEntry;
    entry.m_text = found.text;
    entry.m_parser = parser;
    entry.m_title = std::string_view(title, length);
    entry.m_length = found.length;
    entry.m_serial = m_made;
    entry.m_parent = parent;
    entry.m_kind = found.kind;
    entry.m_placeholder = found.placeholder;
    // Asked here, on the thread that parses: the form is decided by the time
    // a body byte beyond ASCII was read, and ASCII reads the same in both.
    entry.m_utf8Body = parser && parser->HoldsUtf8();
    ++m_made;
    return &entry;
}

void ContentsList::ForgetTold()
{
    m_oldestKept = m_made;
    // The largest block of titles is kept and filled again from its start.
    if (m_titleBlocks.size() > 1) {
        const TitleBlock largest = m_titleBlocks.back();
        m_titleBlocks.pop_back();
        for (const TitleBlock& block : m_titleBlocks)
            FreeBlock(block.data, block.size);
        m_titleBlocks.assign(1, largest);
    }
    if (!m_titleBlocks.empty()) {
        m_titleFree = m_titleBlocks.back().data;
        m_titleRoom = m_titleBlocks.back().size;
    }
}

bool ContentsList::Append(SetextParser* parser, const FoundEntry& found, bool titleIsUtf8)
{
    if (m_keepOnlyNewest)
        ForgetTold();
    const int first = m_made;
    const auto emptyBody = reinterpret_cast<const Byte*>(kEmptyBody);
    const int emptyLength = static_cast<int>(std::strlen(kEmptyBody));
    bool made = true;
    if (found.kind != EntryKind::Top && m_topEntry < 0) {
        // An e-text names its top by its first lines (title, author); a
        // top so named has no body of its own.
        const std::string_view name = parser && parser->Text() ? parser->Text()->TextName() : std::string_view();
        const FoundEntry placeholder = name.empty()
            ? FoundEntry{PlaceholderTitle(Placeholder::NoContents), EntryKind::Top, Placeholder::NoContents, emptyBody,
                         emptyLength}
            : FoundEntry{name, EntryKind::Top, Placeholder::None, nullptr, 0};
        made = MakeEntry(parser, placeholder, -1) != nullptr;
        if (made)
            m_topEntry = m_made - 1;
    }
    if (made && found.kind == EntryKind::Subhead && m_titleEntry < 0) {
        const FoundEntry placeholder{PlaceholderTitle(Placeholder::NoNamedTitle), EntryKind::Title,
                                     Placeholder::NoNamedTitle, emptyBody, emptyLength};
        made = MakeEntry(parser, placeholder, m_topEntry) != nullptr;
        if (made)
            m_titleEntry = m_made - 1;
    }
    if (made) {
        const int parent = found.kind == EntryKind::Top                          ? -1
            : (found.kind == EntryKind::Title || found.kind == EntryKind::Notes) ? m_topEntry
                                                                                 : m_titleEntry;
        made = MakeEntry(parser, found, parent, titleIsUtf8) != nullptr;
        if (made && found.kind == EntryKind::Top)
            m_topEntry = m_made - 1;
        else if (made && (found.kind == EntryKind::Title || found.kind == EntryKind::Notes))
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
    for (std::size_t segment = 0; segment < m_segments.size(); ++segment) {
        if (m_segments[segment])
            FreeBlock(m_segments[segment], SegmentBytes(static_cast<int>(segment), kFirstSegmentBits));
        m_segments[segment] = nullptr;
    }
    for (const TitleBlock& block : m_titleBlocks)
        FreeBlock(block.data, block.size);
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
    m_oldestKept = 0;
    m_topEntry = -1;
    m_titleEntry = -1;
}

}  // namespace orvex
