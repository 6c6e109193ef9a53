#include "document/SetextParser.h"

#include "document/ContentsList.h"
#include "document/LoaderThread.h"
#include "document/MappedFileSource.h"
#include "document/PipeSource.h"
#include "platform/FileHandle.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvex {

namespace {

constexpr Byte kLead = 0x81;           // first byte of the markers below
constexpr Byte kBlackTriangle = 0xA3;  // "▲" is 81 A3
constexpr Byte kWhiteTriangle = 0xA2;  // "△" is 81 A2

}  // namespace

SetextParser::~SetextParser()
{
    CloseFile(m_hFile);
    delete m_pLinks;
    m_pSource.reset();
}

// ---- Cursor operations ----------------------------------------------------

void SetextParser::Refill()
{
    if (m_pSource->ReadMore())
        m_pEnd = m_pSource->Data() + m_pSource->Size();
    else
        m_bAtEnd = true;
}

void SetextParser::Advance()
{
    if (m_bAtEnd)
        return;
    if (++m_pCursor == m_pEnd)
        Refill();
}

// Reads until n bytes are there or the stream has no more, so the answer does
// not depend on how a pipe's writer cut its chunks.
bool SetextParser::Need(int n)
{
    if (m_bAtEnd)
        return false;
    while (m_pEnd - m_pCursor < n) {
        if (!m_pSource->ReadMore())
            return false;
        m_pEnd = m_pSource->Data() + m_pSource->Size();
    }
    return true;
}

void SetextParser::SkipLineEnd()
{
    if (*m_pCursor == '\n') {
        Advance();
        return;
    }
    Advance();
    if (!m_bAtEnd && *m_pCursor == '\n')
        Advance();
}

const Byte* SetextParser::FindLineEnd()
{
    const Byte* p = m_pCursor;
#if defined(__SSE2__)
    // Sixteen bytes at a time: one pass finds the first CR or LF.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; m_pEnd - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (mask)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; p < m_pEnd; ++p)
        if (*p == '\n' || *p == '\r')
            return p;
    return nullptr;
}

// Same as advancing byte by byte to the line end, but many bytes at a time.
void SetextParser::MoveToLineEnd()
{
    while (!m_bAtEnd) {
        if (const Byte* lineEnd = FindLineEnd()) {
            m_pCursor = lineEnd;
            return;
        }
        m_pCursor = m_pEnd;
        Refill();
    }
}

std::string SetextParser::TakeRestOfLine()
{
    const Byte* start = m_pCursor;
    MoveToLineEnd();
    // The block never moves, so bytes read in several chunks are contiguous.
    std::string rest(reinterpret_cast<const char*>(start), static_cast<std::size_t>(m_pCursor - start));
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
    while (!m_bAtEnd && (*m_pCursor == ' ' || *m_pCursor == '\t'))
        Advance();
}

bool SetextParser::StopRequested()
{
    // A plain load first: this runs after every line, and a locked exchange
    // would cost more than scanning a short line.
    return m_pThread->m_bStop.load(std::memory_order_relaxed) != 0 && m_pThread->m_bStop.exchange(0) != 0;
}

// ---- Parse ------------------------------------------------------------------

ParseResult SetextParser::Parse(int file, ContentsList* list, LoaderThread* thread)
{
    m_hFile = file;
    m_pList = list;
    m_pThread = thread;
    switch (GetFileType(file)) {
    case fileTypeDisk:
        m_pSource.reset(new (std::nothrow) MappedFileSource(file));
        break;
    case fileTypePipe:
        m_pSource.reset(new (std::nothrow) PipeSource(file, &thread->StopEvent()));
        break;
    default:
        thread->SetReason("is not a file or a pipe");
        return parseFailed;
    }
    if (!m_pSource) {
        thread->SetReason("cannot be read: out of memory");
        return parseFailed;
    }
    if (!m_pSource->IsValid()) {
        thread->SetReason(m_pSource->Problem());
        return parseFailed;
    }
    m_pBegin = m_pCursor = m_pSectionStart = m_pSource->Data();
    m_pEnd = m_pBegin + m_pSource->Size();
    m_bAtEnd = false;
    if (m_pCursor == m_pEnd)
        Refill();

    if (Need(6) && std::memcmp(m_pCursor, "Title:", 6) == 0) {
        Skip(6);
        return ParseContents() ? parseDone : parseFailed;
    }
    m_strPendingTitle = "(Top)";
    m_nPendingKind = kindTitle;
    return LineLoop();
}

ParseResult SetextParser::LineLoop()
{
    for (;;) {
        if (m_bAtEnd)
            return Finish();
        const Byte c = *m_pCursor;
        if (c == '\n' || c == '\r') {
            SkipLineEnd();
            continue;
        }
        if (c == '-' || c == '=') {
            if (UnderlineTest(c) < 0)
                return parseFailed;
        } else if (c == kLead && Need(2) && m_pCursor[1] == kBlackTriangle) {
            if (!NoteHeading())
                return parseFailed;
        } else if (c == kLead && Need(2) && m_pCursor[1] == kWhiteTriangle) {
            Skip(2);
            ParseTriangleLine();
            continue;
        } else if (c == '.' && Need(3) && m_pCursor[1] == '.' && m_pCursor[2] == ' ') {
            Skip(3);
            ParseDotDotLine();
            continue;
        }
        // The ordinary-line step; after a heading it passes over the line
        // that follows it.
        SkipRestOfLine();
        if (StopRequested())
            return parseStopped;
    }
}

int SetextParser::UnderlineTest(Byte c)
{
    if (m_pCursor == m_pBegin)
        return 0;
    // Start of the previous line: back over one line end (CR LF counts as
    // one), then back to the byte after the line end before it.
    const Byte* p = m_pCursor;
    if (p[-1] == '\n') {
        --p;
        if (p > m_pBegin && p[-1] == '\r')
            --p;
    } else if (p[-1] == '\r') {
        --p;
    }
    const Byte* previous = p;
    while (previous > m_pBegin && previous[-1] != '\n' && previous[-1] != '\r')
        --previous;
    const int previousLength = LineLength(previous, m_pEnd);

    // The candidate must be previousLength bytes of c and nothing else; it is
    // scanned through the cursor so that a line still arriving is complete.
    int count = 0;
    while (!m_bAtEnd && *m_pCursor == c && count <= previousLength) {
        ++count;
        Advance();
    }
    if (count != previousLength || !(m_bAtEnd || AtLineEnd()))
        return 0;

    if (!EndSection(previous, m_strPendingTitle, m_nPendingKind))
        return -1;
    m_strPendingTitle.assign(reinterpret_cast<const char*>(previous), static_cast<std::size_t>(previousLength));
    m_nPendingKind = c == '=' ? kindTitle : kindSubhead;
    if (AtLineEnd())
        SkipLineEnd();
    m_pSectionStart = m_pCursor;
    return 1;
}

bool SetextParser::NoteHeading()
{
    if (!EndSection(m_pCursor, m_strPendingTitle, m_nPendingKind))
        return false;
    Skip(2);
    const Byte* title = m_pCursor;
    const Byte* titleEnd;
    for (;;) {
        if (m_bAtEnd) {
            titleEnd = m_pCursor;
            break;
        }
        const Byte b = *m_pCursor;
        if (b == '\n' || b == '\r') {
            titleEnd = m_pCursor;
            SkipLineEnd();
            break;
        }
        // One byte at a time: a closing "▲" counts at any byte position.
        if (b == kLead && Need(2) && m_pCursor[1] == kBlackTriangle) {
            titleEnd = m_pCursor;
            SkipRestOfLine();
            break;
        }
        Advance();
    }
    m_pSectionStart = m_pCursor;
    m_strPendingTitle.assign(reinterpret_cast<const char*>(title), static_cast<std::size_t>(titleEnd - title));
    m_nPendingKind = kindNoteSection;
    return true;
}

bool SetextParser::EndSection(const Byte* end, const std::string& title, int kind)
{
    const int length = end > m_pSectionStart ? static_cast<int>(end - m_pSectionStart) : 0;
    if (kind == kindNoteSection) {
        LinkRecord record;
        record.m_strName = title;
        record.m_pText = m_pSectionStart;
        record.m_nLength = length;
        record.m_nKind = linkNoteSection;
        if (AddLink(std::move(record)))
            return true;
        m_pThread->SetReason("cannot record a note: out of memory");
        return false;
    }
    // An empty "(Top)" before a heading on the first line.
    if (length == 0 && m_pSectionStart == m_pBegin)
        return true;
    if (m_pList->Append(this, title, kind, m_pSectionStart, length))
        return true;
    m_pThread->SetReason("cannot add an entry to the contents");
    return false;
}

ParseResult SetextParser::Finish()
{
    // A stop that woke a waiting pipe read ends the text early: that is a
    // stopped parse, not a whole one.
    if (StopRequested())
        return parseStopped;
    if (!EndSection(m_pEnd, m_strPendingTitle, m_nPendingKind))
        return parseFailed;
    // Only this thread adds records, so it walks the table without the lock.
    if (m_pLinks) {
        bool grouped = false;
        for (const LinkRecord& record : *m_pLinks) {
            if (record.m_nKind != linkNoteSection && record.m_nKind != linkNote)
                continue;
            bool ok = true;
            if (!grouped) {
                ok = m_pList->Append(this, "(Notes)", kindNotes, nullptr, 0);
                grouped = true;
            }
            if (ok && record.m_nKind == linkNoteSection)
                ok = m_pList->Append(this, record.m_strName, kindNoteSection, record.m_pText, record.m_nLength);
            else if (ok)
                ok = m_pList->Append(this, record.m_strName, kindNoteText,
                                     reinterpret_cast<const Byte*>(record.m_strTarget.data()),
                                     static_cast<int>(record.m_strTarget.size()));
            if (!ok) {
                m_pThread->SetReason("cannot add an entry to the contents");
                return parseFailed;
            }
        }
    }
    if (m_pSource->IsTruncated())
        m_pThread->SetReason("is larger than 16 MiB: only its first 16 MiB were read");
    return parseDone;
}

}  // namespace orvex
