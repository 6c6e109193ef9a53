#include "document/NotationSource.h"

#include "document/ConvertingRead.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace orvex {

NotationSource::NotationSource(std::unique_ptr<ByteSource> inner, std::size_t innerLimit)
    : m_inner(std::move(inner))
{
    // Headings are written twice (title and underline) and markers are
    // added, but a translation never grows past three times its source.
    const std::size_t reserve = innerLimit > (INT_MAX - 0x10000) / 3 ? INT_MAX : innerLimit * 3 + 0x10000;
    m_buffer.Reserve(reserve);
}

LoadProblem NotationSource::Problem() const
{
    return {IsValid() ? LoadFault::None : LoadFault::NoRoom};
}

bool NotationSource::Append(const std::string& bytes)
{
    const std::size_t need = m_size + bytes.size();
    if (need > m_buffer.Reserved() || (need > m_buffer.Used() && m_buffer.Append(need - m_buffer.Used()) < 0)) {
        m_full = true;
        return false;
    }
    std::memcpy(m_buffer.Base() + m_size, bytes.data(), bytes.size());
    m_size = need;
    return true;
}

void NotationSource::Translate()
{
    const Byte* data = m_inner->Data();
    const std::size_t size = m_inner->Size();
    const std::size_t stop = std::min(size, m_done + kPieceSize);
    m_scratch.clear();
    std::size_t at = m_done;
    while (at < size) {
        const Byte* begin = data + at;
        const Byte* end = begin;
        while (end < data + size && *end != '\n' && *end != '\r')
            ++end;
        std::string lineEnd;
        std::size_t next;
        if (end == data + size) {
            if (!m_innerEnded)
                break;  // the line is still arriving
            end = data + size;
            next = size;
        } else if (*end == '\r' && end + 1 == data + size && !m_innerEnded) {
            break;  // a CR at the end may be the first half of CR LF
        } else if (*end == '\r' && end + 1 < data + size && end[1] == '\n') {
            lineEnd = "\r\n";
            next = static_cast<std::size_t>(end - data) + 2;
        } else {
            lineEnd.assign(1, static_cast<char>(*end));
            next = static_cast<std::size_t>(end - data) + 1;
        }
        m_translator.TranslateLine(begin, static_cast<std::size_t>(end - begin), lineEnd, m_scratch);
        at = next;
        if (at >= stop)
            break;
    }
    if (!m_scratch.empty() && !Append(m_scratch))
        return;
    m_done = at;
}

bool NotationSource::ReadMore()
{
    if (!IsValid())
        return false;
    // Lines of notes alone write nothing: at the inner end the rest is
    // translated on.
    return ReadConverted(
        *m_inner, m_innerEnded, m_done, m_size, m_full, [this] { Translate(); }, [] { return false; });
}

}  // namespace orvex
