#include "app/LinkFollower.h"

#include "ui/TextBodyView.h"
#include "document/LinkLookup.h"
#include "document/Document.h"
#include "ui/MessageBox.h"
#include "platform/BrowserCommand.h"
#include "platform/DesktopOpen.h"
#include "platform/LaunchResult.h"
#include "platform/CodePage.h"
#include "resources/StringTable.h"
#include "ui/MainWindow.h"


namespace orvex {

namespace {

// The note of `parser` titled `name`, searched depth-first from the first
// root item.
TitleNode* FindNoteItem(ContentsTreeModel& model, const SetextParser* parser, const std::string& name)
{
    return ContentsTreeModel::FindDepthFirst(model.FirstTopLevel(), [&](const TitleNode& node) {
        const ContentsEntry* entry = node.entry;
        return entry && (entry->m_kind == kindNoteText || entry->m_kind == kindNoteSection) &&
               entry->m_parser == parser && entry->m_title == name;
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

// The message of a failed launch: `messageId` with `subject` (Shift-JIS)
// for "%1" and the system's reason for "%2".
void ShowLaunchError(TextId messageId, const std::string& subject, const LaunchResult& result, Gtk::Window* owner)
{
    ShowMessageBox(TextOf(messageId, {subject, Utf8ToCp932(result.reason)}), owner);
}

}  // namespace

void FollowLink(MainWindow& frame, const LinkSpan& span, const std::function<void()>& rememberBookmark)
{
    TextBodyView& view = frame.TextView();
    Document* document = frame.CurrentDocument();
    const ContentsEntry* entry = view.m_entry;
    if (!entry)
        return;
    const std::string& name = span.Target;

    TitlePane& treeView = frame.TreeView();
    treeView.FlushInsertions();  // what the loader has found is in the tree
    if (TitleNode* note = FindNoteItem(treeView.Model(), entry->m_parser, name)) {
        rememberBookmark();
        treeView.Tree().SelectNode(note);
        return;
    }

    LinkRecord record;
    if (FindLinkDefinition(entry->m_parser, name, record)) {
        // The first definition of the name decides, whatever its kind.
        if (record.m_kind == linkFile) {
            const LaunchResult result = OpenWithDesktop(record.m_target, entry->m_parser->Folder());
            if (!result.Started())
                ShowLaunchError(TextId::CannotOpen, record.m_target, result, &frame);
        } else if (record.m_kind == linkUrl) {
            const std::string& commandLine = view.m_settings.CommandLine;
            const LaunchResult result = StartBrowserCommand(commandLine, record.m_target);
            if (!result.Started())
                ShowLaunchError(TextId::CannotStart, CommandText(commandLine, record.m_target), result, &frame);
        }
        return;
    }
    ShowMessageBox(TextOf(document->m_loader.IsRunning() ? TextId::StillLoading : TextId::NotFound), &frame);
}

}  // namespace orvex
