// A document template whose documents are one shared document: whichever
// template opens a file, the one Document and the one main frame are reused.
#pragma once

#include "app/CDocTemplate.h"

namespace orvex {

class CMySingleDocTemplate : public CDocTemplate {
public:
    // Forgets any earlier document (s_pOnlyDoc = null).
    CMySingleDocTemplate(int resourceId, DocumentFactory makeDocument);

    // Every template reports the one document.
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    // The document-name string, or "Untitled".
    void SetDefaultTitle(CDocument* document) override;
    // Opens `path` in the one document (made with its frame on first use);
    // null `path` makes it new and empty. Returns the document, or null when
    // it cannot be made or the open fails (the document is then empty).
    CDocument* OpenDocumentFile(const char* path, bool makeVisible = true) override;

    // The one document of the program; null before it exists.
    static CDocument* s_pOnlyDoc;
};

}  // namespace orvex
