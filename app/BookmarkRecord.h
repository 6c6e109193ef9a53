// One remembered reading position: a document, an entry in it, the text
// view's scroll position and the main window's size and tree width.
#pragma once

#include <string>

namespace orvex {

struct BookmarkRecord {
    std::string m_path;  // the document's absolute path, in the file system's encoding
    int m_entry = -1;    // m_serial of the shown entry; -1 marks an empty record
    int m_scrollX = -1;  // text view scroll position, pixels
    int m_scrollY = -1;
    int m_width = -1;  // outer size of the main window, pixels
    int m_height = -1;
    int m_treeWidth = -1;  // width of the tree column (0 when hidden)

    bool IsEmpty() const { return m_entry == -1; }
    // The same place in the same document, whatever the window's size.
    bool SamePlace(const BookmarkRecord& other) const
    {
        return m_path == other.m_path && m_entry == other.m_entry && m_scrollX == other.m_scrollX &&
            m_scrollY == other.m_scrollY;
    }
};

}  // namespace orvex
