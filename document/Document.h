// The one document of the program: its contents list and its loader. Every
// new or opened document first stops the running load, empties the views and
// the list, then starts again. Never written.
#pragma once

#include "document/ContentsList.h"
#include "document/ContentsViews.h"
#include "document/LoaderThread.h"
#include "app/CDocument.h"

namespace orvex {

class Document : public CDocument {
public:
    Document() = default;
    // Stops the loader, then frees it (with its parsers), then the list.
    ~Document() override;

    // Empties the tree, the body view and the list; nothing loads.
    bool OnNewDocument() override;
    // Stops the load, empties the views and the list, and opens `path` (or
    // "stdin:") on the loader. True when loading has started; how the parse
    // ends is reported by m_loader (exit code and Reason).
    bool OnOpenDocument(const std::string& path) override;
    // Stops the loader before the frame and its views go.
    void OnCloseDocument() override;
    // Stops the loader and empties the views, the tree's queued insertions
    // too, so that nothing points into the list and the parsers any more.
    void DeleteContents() override;

    ContentsList m_contents;
    LoaderThread m_loader;
    ContentsBodyView* m_textView = nullptr;  // not owned; set by the body view

private:
    void ClearBody();
    void DeleteAllEntries();
};

}  // namespace orvex
