#include "app/HeadlessToc.h"

#include "document/ContentsList.h"
#include "document/LoaderThread.h"

namespace orvex {

namespace {

// A tree view that prints each insertion. Items are serial + 1, so 0 stays
// the top level. Called on the loader thread only.
class PrintingTreeView : public ContentsTreeView {
public:
    explicit PrintingTreeView(std::FILE* out) : m_out(out) {}

    TreeItem InsertEntry(TreeItem parent, ContentsEntry* entry) override
    {
        const std::string title = Cp932ToUtf8(entry->m_title);
        std::fprintf(m_out, "%d\t%d\t%ld\t%d\t%s\n", entry->m_serial, entry->m_kind,
                     static_cast<long>(parent) - 1, entry->m_length, title.c_str());
        return static_cast<TreeItem>(entry->m_serial) + 1;
    }
    bool DeleteAllEntries() override { return true; }
    bool IsClearing() const override { return false; }

private:
    std::FILE* m_out;
};

}  // namespace

int RunHeadlessToc(const std::string& path, std::FILE* out, std::FILE* errors)
{
    PrintingTreeView tree(out);
    ContentsList contents;
    contents.m_treeView = &tree;
    LoaderThread loader;
    loader.m_list = &contents;
    loader.m_treeView = &tree;

    unsigned result = 1;
    if (loader.Open(path)) {
        loader.WaitForEnd();
        loader.GetExitCode(result);
    }
    std::fflush(out);
    if (result == 0 && loader.Reason().empty())
        return 0;
    std::string reason = loader.Reason();
    if (reason.empty())
        reason = path + (result == 2 ? " was not read to its end: stopped" : " cannot be loaded");
    std::fprintf(errors, "orvex: %s\n", reason.c_str());
    return 1;
}

}  // namespace orvex
