// The document manager: owns the document templates and opens a path with
// the template its extension names (the first template for any other), or
// brings an already open document forward.
#pragma once

#include "app/CDocTemplate.h"

#include <memory>
#include <string>
#include <vector>

namespace orvex {

class CDocument;

class CDocManager {
public:
    // Takes ownership; the first template added opens unknown extensions.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    std::size_t GetTemplateCount() const { return m_templates.size(); }
    CDocTemplate* GetTemplate(std::size_t index) const { return m_templates[index].get(); }

    // Opens `path` as a full path. A path that an open document already
    // shows only activates its frame. Null when the open fails.
    CDocument* OpenDocumentFile(const std::string& path);
    // The template for `path`: the one whose extension it has, else the first.
    CDocTemplate* TemplateFor(const std::string& path) const;
    // The open document of any template, or null.
    CDocument* GetOpenDocument() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

}  // namespace orvex
