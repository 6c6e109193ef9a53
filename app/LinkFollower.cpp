#include "app/LinkFollower.h"

#include "ui/TextBodyView.h"
#include "document/EntryText.h"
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
        return entry && (entry->m_kind == EntryKind::NoteText || entry->m_kind == EntryKind::NoteSection) &&
            entry->m_parser == parser && entry->m_title == name;
    });
}

// The command line with its first "%" replaced by the URL (both Shift-JIS),
// as the messages about the command name it, in UTF-8.
std::string CommandText(const std::string& commandLine, const std::string& url)
{
    std::string text = commandLine;
    if (std::size_t at = text.find('%'); at != std::string::npos)
        text.replace(at, 1, url);
    return Cp932ToUtf8(text);
}

// Hands `url` to the browser command; a target that is no web address, a
// command that cannot start and one that fails soon after its start are
// each told in a message box.
void StartBrowser(MainWindow& frame, const std::string& commandLine, const std::string& url)
{
    if (!IsBrowsableUrl(url)) {
        ShowMessageBox(TextOf(TextId::UrlRefused, {Cp932ToUtf8(url)}), &frame);
        return;
    }
    const std::string command = CommandText(commandLine, url);
    // The failure comes later, from the main loop: the box goes over the
    // window active then, if any.
    const LaunchResult result = StartBrowserCommand(commandLine, url, [command](const BrowserExit& exit) {
        if (exit.failed && exit.early)
            ShowMessageBox(TextOf(TextId::BrowserFailed, {command, exit.reason}));
    });
    if (!result.Started())
        ShowMessageBox(TextOf(TextId::CannotStart, {command, result.reason}), &frame);
}

}  // namespace

void FollowLink(MainWindow& frame, const LinkSpan& span, const std::function<void()>& rememberBookmark)
{
    TextBodyView& view = frame.TextView();
    Document* document = frame.CurrentDocument();
    const ContentsEntry* entry = view.ShownEntry();
    if (!entry)
        return;
    // Titles are UTF-8 as the hot text is; link names as the text stores them.
    const std::string name = StoredForm(entry, span.Target);

    TitlePane& treeView = frame.TreeView();
    treeView.FlushInsertions();  // what the loader has found is in the tree
    if (TitleNode* note = FindNoteItem(treeView.Model(), entry->m_parser, span.Target)) {
        rememberBookmark();
        treeView.Tree().SelectNode(note);
        return;
    }

    LinkRecord record;
    if (FindLinkDefinition(entry->m_parser, name, record)) {
        // The first definition of the name decides, whatever its kind.
        if (record.m_kind == LinkKind::File) {
            const LaunchResult result = OpenWithDesktop(record.m_target, entry->m_parser->Folder());
            if (!result.Started())
                ShowMessageBox(TextOf(TextId::CannotOpen, {Cp932ToUtf8(record.m_target), result.reason}), &frame);
        } else if (record.m_kind == LinkKind::Url) {
            StartBrowser(frame, view.ShownSettings().CommandLine, record.m_target);
        }
        return;
    }
    ShowMessageBox(TextOf(document->m_loader.IsRunning() ? TextId::StillLoading : TextId::NotFound), &frame);
}

}  // namespace orvex
