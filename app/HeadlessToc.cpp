#include "app/HeadlessToc.h"

#include "app/HeadlessOutput.h"
#include "ui/TextFactsText.h"

#include "document/Document.h"
#include "resources/LoadProblemText.h"
#include "platform/TextFormat.h"

#include <glib/gi18n.h>

namespace orvex {

namespace {

// A title as the listing has always printed it: UTF-8, up to a NUL.
std::string TitleUpToNul(const std::string& title)
{
    const std::string utf8 = Cp932ToUtf8(title);
    return utf8.substr(0, utf8.find('\0'));
}

// A tree view that prints each insertion. Items are serial + 1, so 0 stays
// the top level. Called on the loader thread only.
class PrintingTreeView : public ContentsTreeView {
public:
    explicit PrintingTreeView(HeadlessOutput& out) : m_out(out) {}

    TreeItem InsertEntry(TreeItem parent, ContentsEntry* entry) override
    {
        m_out.Write(std::to_string(entry->m_serial) + '\t' + std::to_string(entry->m_kind) + '\t' +
                    std::to_string(static_cast<long>(parent) - 1) + '\t' + std::to_string(entry->m_length) +
                    '\t' + TitleUpToNul(entry->m_title) + '\n');
        return static_cast<TreeItem>(entry->m_serial) + 1;
    }
    bool DeleteAllEntries() override { return true; }
    bool IsClearing() const override { return false; }

private:
    HeadlessOutput& m_out;
};

}  // namespace

int RunHeadlessToc(const std::string& path, std::FILE* out, std::FILE* errors, const TextOptions& options)
{
    HeadlessOutput output(out);
    PrintingTreeView tree(output);
    Document document(tree);
    LoaderThread& loader = document.m_loader;
    loader.m_options = options;

    unsigned result = 1;
    if (document.Open(path)) {
        loader.WaitForEnd();
        loader.GetExitCode(result);
    }
    const bool written = output.Finish(errors);
    if (result != 1) {
        const std::string note = UnshownNote(loader.Facts().unshown);
        if (!note.empty())
            std::fprintf(errors, "orvex: %s\n", note.c_str());
    }
    std::string reason = LoadProblemText(document.Problem());
    if (result == 0 && reason.empty())
        return written ? 0 : 1;
    if (reason.empty())
        reason = FormatText(result == 2 ? _("%s was not read to its end: stopped") : _("%s cannot be loaded"),
                            path.c_str());
    std::fprintf(errors, "orvex: %s\n", reason.c_str());
    return 1;
}

}  // namespace orvex
