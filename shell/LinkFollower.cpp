#include "shell/LinkFollower.h"

#include "bodyview/CTextBodyView.h"
#include "bodyview/LinkLookup.h"
#include "document/COrvexDoc.h"
#include "framework/MessageBox.h"
#include "platform/BrowserCommand.h"
#include "platform/DesktopOpen.h"
#include "platform/LaunchResult.h"
#include "resources/StringTable.h"
#include "shell/CMainFrame.h"


namespace orvex {

namespace {

// The note of `parser` titled `name`, searched depth-first from the first
// root item.
TitleNode* FindNoteItem(ContentsTreeModel& model, const SetextParser* parser, const std::string& name)
{
    return ContentsTreeModel::FindDepthFirst(model.FirstTopLevel(), [&](const TitleNode& node) {
        const ContentsEntry* entry = node.entry;
        return entry && (entry->m_nKind == kindNoteText || entry->m_nKind == kindNoteSection) &&
               entry->m_pParser == parser && entry->m_strTitle == name;
    });
}

// The command line with its first "%" replaced by the URL, as the message
// of a failed start names it.
std::string CommandText(const std::string& commandLine, const std::string& url)
{
    std::string text = commandLine;
    if (std::size_t at = text.find('%'); at != std::string::npos)
        text.replace(at, 1, url);
    return text;
}

}  // namespace

void ShowLaunchError(int code, const std::string& subject, Gtk::Window* owner)
{
    ShowMessageBox(LaunchErrorText(code, subject), owner);
}

void FollowLink(CMainFrame& frame, const LinkSpan& span)
{
    CTextBodyView& view = frame.TextView();
    COrvexDoc* document = frame.Document();
    const ContentsEntry* entry = view.m_pEntry;
    if (!entry || !document)
        return;
    const std::string& name = span.Target;

    COrvexView& treeView = frame.TreeView();
    treeView.FlushInsertions();  // what the loader has found is in the tree
    if (TitleNode* note = FindNoteItem(treeView.Model(), entry->m_pParser, name)) {
        frame.RememberBookmark();
        treeView.GetTreeCtrl().SelectNode(note);
        return;
    }

    LinkRecord record;
    if (FindLinkDefinition(document->m_contents, entry->m_pParser, name, record)) {
        // The first definition of the name decides, whatever its kind.
        if (record.m_nKind == linkFile) {
            const int result = OpenWithDesktop(record.m_strTarget);
            if (result != launchStarted)
                ShowLaunchError(result, record.m_strTarget, &frame);
        } else if (record.m_nKind == linkUrl) {
            const std::string& commandLine = view.m_settings.CommandLine;
            const int result = StartBrowserCommand(commandLine, record.m_strTarget);
            if (result != launchStarted)
                ShowLaunchError(result, CommandText(commandLine, record.m_strTarget), &frame);
        }
        return;
    }
    ShowMessageBox(LoadString(document->m_loader.IsRunning() ? IDS_STILL_LOADING : IDS_NOT_FOUND), &frame);
}

}  // namespace orvex
