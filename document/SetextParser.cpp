#include "document/SetextParser.h"

#include "document/ContentsEntry.h"
#include "document/MappedFileSource.h"
#include "document/MarkupLineScan.h"
#include "document/PipeSource.h"
#include "document/ReadFileSource.h"
#include "platform/FileHandle.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex {

namespace {

// The full-width markers, in the two forms a text is held in.
constexpr std::string_view kBlackTriangle[] = {"\x81\xA3", "\u25B2"};  // "▲"
constexpr std::string_view kWhiteTriangle[] = {"\x81\xA2", "\u25B3"};  // "△"

// How far one pass over ordinary lines goes before the loop looks at a stop
// request again.
constexpr std::size_t kOrdinarySpan = 1u << 20;

}  // namespace

std::unique_ptr<TextSource> MakeFileSource(int file, const WakeEvent* wake, const TextOptions& options,
                                           LoadProblem& problem, TextArena* readInto)
{
    std::unique_ptr<ByteSource> raw;
    bool whole = false;
    std::size_t limit = 0;
    switch (FileTypeOf(file)) {
    case FileType::Disk:
        if (FileSizeOf(file) <= ReadFileSource::kLargestRead)
            raw.reset(new (std::nothrow) ReadFileSource(file));
        else if (readInto)
            raw.reset(new (std::nothrow) ReadFileSource(file, readInto));
        else
            raw.reset(new (std::nothrow) MappedFileSource(file));
        whole = true;
        limit = raw ? raw->Size() : 0;
        break;
    case FileType::Pipe:
        raw.reset(new (std::nothrow) PipeSource(file, wake));
        limit = PipeSource::kLimit;
        break;
    default:
        problem = {LoadFault::NotFileOrPipe};
        return nullptr;
    }
    std::unique_ptr<TextSource> text;
    if (raw)
        text.reset(new (std::nothrow) TextSource(std::move(raw), whole, limit, options, wake));
    if (!text)
        problem = {LoadFault::ReadOutOfMemory};
    return text;
}

SetextParser::~SetextParser()
{
    CloseFile(m_file);
    m_text.reset();
}

// ---- Cursor operations ----------------------------------------------------

void SetextParser::Refill()
{
    if (m_source->ReadMore())
        m_end = m_source->Data() + m_source->Size();
    else
        m_atEnd = true;
}

void SetextParser::Advance()
{
    if (m_atEnd)
        return;
    if (++m_cursor == m_end)
        Refill();
}

// Reads until n bytes are there or the stream has no more, so the answer does
// not depend on how a pipe's writer cut its chunks.
bool SetextParser::Need(int n)
{
    if (m_atEnd)
        return false;
    while (m_end - m_cursor < n) {
        if (!m_source->ReadMore())
            return false;
        m_end = m_source->Data() + m_source->Size();
    }
    return true;
}

void SetextParser::SkipLineEnd()
{
    if (*m_cursor == '\n') {
        Advance();
        return;
    }
    Advance();
    if (!m_atEnd && *m_cursor == '\n')
        Advance();
}

const Byte* SetextParser::FindLineEnd()
{
    const Byte* p = m_cursor;
#if defined(__SSE2__)
    // Sixteen bytes at a time: one pass finds the first CR or LF.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; m_end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (mask)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < m_end; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return nullptr;
}

// Same as advancing byte by byte to the line end, but many bytes at a time.
void SetextParser::MoveToLineEnd()
{
    while (!m_atEnd) {
        if (const Byte* lineEnd = FindLineEnd()) {
            m_cursor = lineEnd;
            return;
        }
        m_cursor = m_end;
        Refill();
    }
}

std::string SetextParser::TakeRestOfLine()
{
    const Byte* start = m_cursor;
    MoveToLineEnd();
    // The block never moves, so bytes read in several chunks are contiguous.
    std::string rest(reinterpret_cast<const char*>(start), static_cast<std::size_t>(m_cursor - start));
    if (AtLineEnd())
        SkipLineEnd();
    return rest;
}

void SetextParser::SkipRestOfLine()
{
    MoveToLineEnd();
    if (AtLineEnd())
        SkipLineEnd();
}

void SetextParser::SkipBlanks()
{
    while (!m_atEnd && (*m_cursor == ' ' || *m_cursor == '\t'))
        Advance();
}

bool SetextParser::FindForm() const
{
    if (!m_text || !m_text->FormDecided())
        return false;  // only ASCII so far, the same in both
    const int form = m_text->HoldsUtf8() ? kFormUtf8 : kFormShiftJis;
    m_form.store(form, std::memory_order_relaxed);
    return form == kFormUtf8;
}

bool SetextParser::AtMarker(std::string_view shiftJis, std::string_view utf8)
{
    // The first byte before anything else: no wait for more of a pipe, no
    // look at the form for the most lines.
    if (m_atEnd || (*m_cursor != static_cast<Byte>(shiftJis[0]) && *m_cursor != static_cast<Byte>(utf8[0])))
        return false;
    const std::string_view bytes = HoldsUtf8() ? utf8 : shiftJis;
    if (*m_cursor != static_cast<Byte>(bytes[0]))
        return false;
    return Need(static_cast<int>(bytes.size())) && std::memcmp(m_cursor, bytes.data(), bytes.size()) == 0;
}

namespace {

int ShiftJisWidth(const Byte* line, int length)
{
    int width = 0;
    const Byte* end = line + length;
    for (const Byte* p = line; p < end;) {
        int n = 1;
        const char32_t c = Utf8CharAt(p, end, n);
        width += IsNarrowChar(c) || n == 1 ? 1 : 2;
        p += n;
    }
    return width;
}

}  // namespace

// ---- Parse ------------------------------------------------------------------

ParseResult SetextParser::Parse(std::unique_ptr<TextSource> text, ParseSink& sink, int file)
{
    m_file = file;
    m_sink = &sink;
    m_stopFlag = sink.StopFlag();
    m_text = std::move(text);
    m_source = m_text ? m_text->Get() : nullptr;
    if (!m_source) {
        sink.OnFailure({LoadFault::ReadOutOfMemory});
        return ParseResult::Failed;
    }
    if (!m_source->IsValid()) {
        sink.OnFailure(m_source->Problem());
        return ParseResult::Failed;
    }
    m_begin = m_cursor = m_sectionStart = m_source->Data() + std::min<std::size_t>(m_text->Skip(), m_source->Size());
    m_end = m_source->Data() + m_source->Size();
    m_atEnd = false;
    if (m_cursor == m_end)
        Refill();

    if (Need(6) && std::memcmp(m_cursor, "Title:", 6) == 0) {  // untranslated: the contents file marker
        Skip(6);
        return EndUnlessListed(ParseContents());
    }
    m_pendingTitle = PlaceholderTitle(Placeholder::Top);
    m_pendingKind = EntryKind::Title;
    m_pendingPlaceholder = Placeholder::Top;
    return EndParse(LineLoop());
}

ParseResult SetextParser::LineLoop()
{
    for (;;) {
        if (m_atEnd)
            return Finish();
        const Byte c = *m_cursor;
        if (c == '\n' || c == '\r') {
            SkipLineEnd();
            continue;
        }
        if (c == '-' || c == '=') {
            if (UnderlineTest(c) < 0)
                return ParseResult::Failed;
        } else if (c >= 0x80 && AtMarker(kBlackTriangle[0], kBlackTriangle[1])) {
            if (!NoteHeading())
                return ParseResult::Failed;
        } else if (c >= 0x80 && AtMarker(kWhiteTriangle[0], kWhiteTriangle[1])) {
            Skip(MarkerLength());
            ParseTriangleLine();
            continue;
        } else if (c == '.' && Need(3) && m_cursor[1] == '.' && m_cursor[2] == ' ') {
            Skip(3);
            ParseDotDotLine();
            continue;
        }
        // The ordinary-line step; after a heading it passes over the line
        // that follows it.
        SkipRestOfLine();
        // A plain load first: this runs after every line looked at, and a
        // call and a locked exchange would cost more than scanning a short line.
        if ((!m_stopFlag || m_stopFlag->load(std::memory_order_relaxed) != 0) && m_sink->StopRequested())
            return ParseResult::Stopped;
        SkipOrdinaryLines();
    }
}

// Most lines start with a byte no markup starts with, and the loop would
// only pass over them; so from a line start this goes straight to the next
// line that may hold markup, or short of it to the last line end read.
void SetextParser::SkipOrdinaryLines()
{
    const bool utf8 = HoldsUtf8();
    if (m_atEnd || MayStartMarkup(m_cursor, m_end, utf8))
        return;
    const Byte* end = m_end - m_cursor > static_cast<std::ptrdiff_t>(kOrdinarySpan) ? m_cursor + kOrdinarySpan : m_end;
    m_source->WillRead(static_cast<std::uint32_t>(end - m_begin));
    if (const Byte* markup = FindMarkupLine(m_cursor + 1, end, utf8)) {
        m_cursor = markup;
        return;
    }
    // The last line end in the span: the loop passes it as an empty line's.
    const Byte* from = m_cursor + 1;
    const Byte* last = static_cast<const Byte*>(::memrchr(from, '\n', static_cast<std::size_t>(end - from)));
    if (last)
        from = last + 1;
    if (const void* cr = ::memrchr(from, '\r', static_cast<std::size_t>(end - from)))
        last = static_cast<const Byte*>(cr);
    if (last)
        m_cursor = last;
}

int SetextParser::UnderlineTest(Byte c)
{
    if (m_cursor == m_begin)
        return 0;
    // Start of the previous line: back over one line end (CR LF counts as
    // one), then back to the byte after the line end before it.
    const Byte* p = m_cursor;
    if (p[-1] == '\n') {
        --p;
        if (p > m_begin && p[-1] == '\r')
            --p;
    } else if (p[-1] == '\r') {
        --p;
    }
    const Byte* previous = p;
    while (previous > m_begin && previous[-1] != '\n' && previous[-1] != '\r')
        --previous;
    const int previousLength = LineLength(previous, m_end);
    // The underline is as long as the line is wide in Shift-JIS bytes: a
    // UTF-8 line counts two for every character but ASCII and half-width
    // katakana.
    const int previousWidth = HoldsUtf8() ? ShiftJisWidth(previous, previousLength) : previousLength;

    // The candidate must be previousLength bytes of c and nothing else; it is
    // scanned through the cursor so that a line still arriving is complete.
    int count = 0;
    while (!m_atEnd && *m_cursor == c && count <= previousWidth) {
        ++count;
        Advance();
    }
    if (count != previousWidth || !(m_atEnd || AtLineEnd()))
        return 0;

    if (!EndSection(previous, m_pendingTitle, m_pendingKind, m_pendingPlaceholder))
        return -1;
    m_pendingTitle.assign(reinterpret_cast<const char*>(previous), static_cast<std::size_t>(previousLength));
    m_pendingKind = c == '=' ? EntryKind::Title : EntryKind::Subhead;
    m_pendingPlaceholder = Placeholder::None;
    if (AtLineEnd())
        SkipLineEnd();
    m_sectionStart = m_cursor;
    m_source->MarkBodyEdge(m_sectionStart, false);
    return 1;
}

bool SetextParser::NoteHeading()
{
    if (!EndSection(m_cursor, m_pendingTitle, m_pendingKind, m_pendingPlaceholder))
        return false;
    Skip(MarkerLength());
    const Byte* title = m_cursor;
    const Byte* titleEnd;
    for (;;) {
        if (m_atEnd) {
            titleEnd = m_cursor;
            break;
        }
        const Byte b = *m_cursor;
        if (b == '\n' || b == '\r') {
            titleEnd = m_cursor;
            SkipLineEnd();
            break;
        }
        // One byte at a time: a closing "▲" counts at any byte position.
        if (b >= 0x80 && AtMarker(kBlackTriangle[0], kBlackTriangle[1])) {
            titleEnd = m_cursor;
            SkipRestOfLine();
            break;
        }
        Advance();
    }
    m_sectionStart = m_cursor;
    m_source->MarkBodyEdge(m_sectionStart, true);  // its entry is made at the end
    m_pendingTitle.assign(reinterpret_cast<const char*>(title), static_cast<std::size_t>(titleEnd - title));
    m_pendingKind = EntryKind::NoteSection;
    m_pendingPlaceholder = Placeholder::None;
    return true;
}

bool SetextParser::EndSection(const Byte* end, const std::string& title, EntryKind kind, Placeholder placeholder)
{
    const int length = end > m_sectionStart ? static_cast<int>(end - m_sectionStart) : 0;
    if (kind == EntryKind::NoteSection) {
        LinkRecord record;
        record.m_name = title;
        record.m_text = m_sectionStart;
        record.m_length = length;
        record.m_kind = LinkKind::NoteSection;
        m_source->MarkBodyEdge(m_sectionStart + length, true);
        if (AddLink(std::move(record)))
            return true;
        m_sink->OnFailure({LoadFault::NoteOutOfMemory});
        return false;
    }
    // An empty "(Top)" before a heading on the first line.
    if (length == 0 && m_sectionStart == m_begin)
        return true;
    if (m_sink->OnEntry(*this, {title, kind, placeholder, m_sectionStart, length}))
        return true;
    m_sink->OnFailure({LoadFault::EntryNotAdded});
    return false;
}

ParseResult SetextParser::Finish()
{
    // A stop that woke a waiting pipe read ends the text early: that is a
    // stopped parse, not a whole one.
    if (m_sink->StopRequested())
        return ParseResult::Stopped;
    if (!EndSection(m_end, m_pendingTitle, m_pendingKind, m_pendingPlaceholder))
        return ParseResult::Failed;
    // Only this thread adds records, so it walks the table without the lock.
    {
        bool grouped = false;
        for (const LinkRecord& record : m_links) {
            if (record.m_kind != LinkKind::NoteSection && record.m_kind != LinkKind::Note)
                continue;
            bool ok = true;
            if (!grouped) {
                ok = m_sink->OnEntry(*this,
                                     {PlaceholderTitle(Placeholder::Notes), EntryKind::Notes, Placeholder::Notes});
                grouped = true;
            }
            if (ok && record.m_kind == LinkKind::NoteSection)
                ok = m_sink->OnEntry(
                    *this, {record.m_name, EntryKind::NoteSection, Placeholder::None, record.m_text, record.m_length});
            else if (ok)
                ok = m_sink->OnEntry(*this,
                                     {record.m_name, EntryKind::NoteText, Placeholder::None,
                                      reinterpret_cast<const Byte*>(record.m_target.data()),
                                      static_cast<int>(record.m_target.size())});
            if (!ok) {
                m_sink->OnFailure({LoadFault::EntryNotAdded});
                return ParseResult::Failed;
            }
        }
    }
    if (m_source->IsTruncated())
        m_sink->OnFailure({LoadFault::TooLargeCut});
    return ParseResult::Done;
}

ParseResult SetextParser::EndUnlessListed(ParseResult result)
{
    return result == ParseResult::Listed ? result : EndParse(result);
}

ParseResult SetextParser::EndParse(ParseResult result)
{
    CloseFile(m_file);
    m_file = kInvalidFile;
    if (m_source->HasChanged())
        m_sink->OnFailure({LoadFault::Changed});
    if (result != ParseResult::Done)
        return result;
    if (const int error = m_source->ReadError()) {
        m_sink->OnFailure({LoadFault::ReadFailed, error});
        return ParseResult::Failed;
    }
    // A pipe that brought nothing is as empty as an empty file.
    if (m_source->Size() == 0) {
        m_sink->OnFailure({LoadFault::Empty});
        return ParseResult::Failed;
    }
    return result;
}

}  // namespace orvex
