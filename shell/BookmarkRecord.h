// One remembered reading position: a document, an entry in it, the text
// view's scroll position and the main window's size and tree width.
#pragma once

#include <string>

namespace orvex {

struct BookmarkRecord {
    std::string m_strPath;  // the document's absolute path, in the file system's encoding
    int m_nEntry = -1;      // m_nSerial of the shown entry; -1 marks an empty record
    int m_nScrollX = -1;    // text view scroll position, pixels
    int m_nScrollY = -1;
    int m_nWidth = -1;      // outer size of the main window, pixels
    int m_nHeight = -1;
    int m_nTreeWidth = -1;  // width of the tree column (0 when hidden)

    bool IsEmpty() const { return m_nEntry == -1; }
};

}  // namespace orvex
