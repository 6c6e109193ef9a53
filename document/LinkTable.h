// Hot-text definitions and note sections of one parsed file. Filled by the
// parsing thread while the window thread may read it.
#pragma once

#include "platform/CodePage.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <string>

namespace orvex {

enum class LinkKind {
    NoteSection = 0,  // a section opened by a note heading
    Note = 1,         // a definition whose target began with "Note:"; the target is the note's text
    File = 2,         // a definition whose target began with "file:"; the target is a file to open
    Url = 3,          // any other target; used as a URL
};

struct LinkRecord {
    std::string m_name;            // the hot text (Shift-JIS); a note section's title
    std::string m_target;          // the target; empty for a note section
    const Byte* m_text = nullptr;  // note sections: first body byte in the parser's bytes
    int m_length = 0;              // note sections: body length
    LinkKind m_kind = LinkKind::Url;
};

// Records in the order they were added; never changed or removed. Adding
// never moves a record, so pointers into a record's strings stay valid.
// Add and Find may run on different threads; the walk (begin, end, the
// index) belongs to the thread that adds, or to any thread once adding is
// over.
class LinkTable {
public:
    // False when the record cannot be stored (out of memory).
    bool Add(LinkRecord record)
    {
        std::lock_guard lock(m_mutex);
        try {
            m_records.push_back(std::move(record));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    // Copies out the first record named `name`; false when there is none.
    bool Find(const std::string& name, LinkRecord& found) const
    {
        std::lock_guard lock(m_mutex);
        for (const LinkRecord& record : m_records)
            if (record.m_name == name) {
                found = record;
                return true;
            }
        return false;
    }
    std::size_t Size() const { return m_records.size(); }
    const LinkRecord& operator[](std::size_t i) const { return m_records[i]; }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

private:
    mutable std::mutex m_mutex;
    std::deque<LinkRecord> m_records;
};

}  // namespace orvex
