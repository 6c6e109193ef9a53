// Links in the reader window: the hot zones at their exact boundaries in
// both writing directions, the link cursor, a note link jumping in the tree,
// a file opened by the desktop, a URL handed to the browser command (also a
// hostile one), and the messages when nothing matches.
#include "GuiTestSupport.h"
#include "tests/RecordingDesktop.h"

#include "ui/TextBodyView.h"
#include "document/LinkLookup.h"
#include "document/Document.h"
#include "ui/Cursors.h"
#include "ui/MessageBox.h"
#include "app/BookmarkReturn.h"
#include "ui/MainWindow.h"
#include "app/Application.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace orvex::test {
namespace {

RecordingDesktop* g_desktop = nullptr;  // stands in for the browser and the desktop

TextBodyView& View()
{
    return CurrentWindow()->TextView();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The runs of the recording program, each its list of arguments.
std::vector<std::vector<std::string>> RecordedRuns()
{
    return g_desktop->Runs([](int ms) { Pump(ms); });
}

const std::string kLinks =
    "Links\n"
    "=====\n"
    "\n"
    "Read the note_ first, then visit site_ or open doc_ or missing_ or nowhere_ or both_ today.\n"
    "\n"
    ".. _note Note: the note text\n"
    ".. _doc file:target.txt\n"
    ".. _missing file:missing.txt\n"
    ".. _both http://both.example/\n"
    "\n"
    "\x81\xa3"
    "both\n"  // "▲both": a note section with the same name
    "The note called both.\n";

// Client point of the hot zone named `target` on the shown page: the given
// offset along from its Begin (End when `fromEnd`), a pixel inside across.
struct Hit {
    const LinkSpan* span = nullptr;
    int x = 0;
    int y = 0;
};

Hit Locate(const std::string& target, int along, bool fromEnd = false)
{
    TextBodyView& view = View();
    const ScrollPoint scroll = view.ScrollPosition();
    const DisplaySettings& s = view.ShownSettings();
    const int total = view.Layout().TotalExtent();
    const int width = view.ViewSize().width;
    const int shift = s.Vertical && width >= total ? width - total : 0;
    for (const LayoutLine& line : view.Layout().Lines())
        for (const LinkSpan& span : line.Links())
            if (span.Target == target) {
                Hit hit;
                hit.span = &span;
                const int a = (fromEnd ? span.End : span.Begin) + along;
                if (s.Vertical) {
                    hit.x = line.Position + view.Layout().PositionShift() + shift - 2 - scroll.x;
                    hit.y = s.Top + a - scroll.y;
                } else {
                    hit.x = s.Left + a - scroll.x;
                    hit.y = line.Position + 2 - scroll.y;
                }
                return hit;
            }
    return {};
}

void Click(int x, int y)
{
    Gtk::DrawingArea& area = View().Area();
    SendButton(area, GDK_BUTTON_PRESS, x, y);
    SendButton(area, GDK_BUTTON_RELEASE, x, y);
}

void ClickLink(const std::string& target)
{
    Hit hit = Locate(target, 1);
    ASSERT_NE(hit.span, nullptr) << target;
    Click(hit.x, hit.y);
}

class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        g_desktop->ClearLog();
    }
    // Opens a text with the links above (and `more`) and shows "Links".
    void OpenLinks(const std::string& url, const std::string& more = {}, const std::string& name = "links.etx")
    {
        const std::string path = m_folder.Write(name, kLinks + ".. _site " + url + "\n" + more);
        m_folder.Write("target.txt", "a text file\n");
        OpenAndLoad(path);
        ContentsEntry* links = Document()->m_contents.FindBySerial(1);
        ASSERT_EQ(links->m_title, "Links");
        CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
        WaitUntil([&] { return View().ShownEntry() == links && View().IsLaidOut(); });
        ASSERT_EQ(View().ShownEntry(), links);
        View().ShownSettings().CommandLine = "'" + g_desktop->Program() + "' --url %";
    }
    TempFolder m_folder;
};

TEST_F(Links, HotZonesEndExactlyAtTheirBoundsInBothDirections)
{
    OpenLinks("http://x.example/");
    for (int vertical : {0, 1}) {
        View().ShownSettings().Vertical = vertical;
        ASSERT_TRUE(View().ShowEntry(nullptr));
        WaitUntil([] { return View().IsLaidOut(); });
        Hit begin = Locate("site", 0);
        ASSERT_NE(begin.span, nullptr);
        EXPECT_EQ(View().LinkAt(begin.x, begin.y), begin.span) << vertical;
        Hit before = Locate("site", -1);
        EXPECT_NE(View().LinkAt(before.x, before.y), begin.span) << vertical;
        Hit last = Locate("site", -1, true);
        EXPECT_EQ(View().LinkAt(last.x, last.y), begin.span) << vertical;
        Hit end = Locate("site", 0, true);
        EXPECT_NE(View().LinkAt(end.x, end.y), begin.span) << vertical;

        // The pointer turns into the hand over the link, and back; the status
        // bar says where the link goes meanwhile.
        Gtk::DrawingArea& area = View().Area();
        SendButton(area, GDK_MOTION_NOTIFY, begin.x, begin.y);
        EXPECT_EQ(area.get_window()->get_cursor(), Cursors::Link()) << vertical;
        EXPECT_EQ(CurrentWindow()->GetMessageText(), "http://x.example/") << vertical;
        SendButton(area, GDK_MOTION_NOTIFY, end.x + (vertical ? 0 : 400), end.y + (vertical ? 400 : 0));
        EXPECT_EQ(area.get_window()->get_cursor(), Cursors::Arrow()) << vertical;
        EXPECT_EQ(CurrentWindow()->GetMessageText(), "Ready") << vertical;
    }
    View().ShownSettings().Vertical = 0;
}

TEST_F(Links, NoteLinkRemembersThePlaceAndJumpsToTheNote)
{
    OpenLinks("http://x.example/");
    ContentsEntry* links = View().ShownEntry();
    ClickLink("note");
    ContentsEntry* shown = View().ShownEntry();
    ASSERT_NE(shown, links);
    EXPECT_EQ(shown->m_kind, EntryKind::NoteText);
    EXPECT_EQ(shown->m_title, "note");
    EXPECT_EQ(CurrentWindow()->TreeView().Tree().SelectedNode()->entry, shown);
    EXPECT_TRUE(g_messages.empty());
    // Ctrl+B goes back to where the link was.
    SendKey(*CurrentWindow(), GDK_KEY_b, GDK_CONTROL_MASK);
    ASSERT_TRUE(PumpUntil([] { return !g_app->Return().IsWaiting(); }));
    WaitUntil([&] { return View().ShownEntry() == links; });

    // A name that is a note and a defined URL: the note wins, nothing starts.
    ClickLink("both");
    EXPECT_EQ(View().ShownEntry()->m_kind, EntryKind::NoteSection);
    EXPECT_EQ(View().ShownEntry()->m_title, "both");
    EXPECT_FALSE(Exists(g_desktop->Log()));
}

TEST_F(Links, HostileUrlStartsOneProgramWithTheUrlAsOneArgument)
{
    const std::string p = m_folder.Path() + "/pwned";
    const std::string url = "http://x.example/?q=1;touch '" + p + "1' && touch \"" + p + "2\" $(touch " + p +
        "3) `touch " + p + "4` | touch " + p + "5";
    OpenLinks(url);
    LinkRecord record;
    ASSERT_TRUE(FindLinkDefinition(View().ShownEntry()->m_parser, "site", record));
    ASSERT_EQ(record.m_target, url);
    ClickLink("site");
    auto runs = RecordedRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"--url", url}));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(Exists(p + std::to_string(i))) << i;
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Links, FileLinkOpensWithTheDesktopAndFailuresAreReported)
{
    OpenLinks("http://x.example/");
    ClickLink("doc");
    auto runs = RecordedRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{m_folder.Path() + "/target.txt"});
    EXPECT_TRUE(g_messages.empty());

    ClickLink("missing");
    EXPECT_EQ(g_messages, std::vector<std::string>{"Cannot open missing.txt: No such file or directory"});

    // The spawn error's own text names the program and the cause.
    g_messages.clear();
    View().ShownSettings().CommandLine = m_folder.Path() + "/no-browser --new %";
    ClickLink("site");
    const std::string program = m_folder.Path() + "/no-browser";
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].rfind("Cannot start " + program + " --new http://x.example/: ", 0), 0u) << g_messages[0];
    EXPECT_NE(g_messages[0].find(program), g_messages[0].rfind(program)) << g_messages[0];
    EXPECT_NE(g_messages[0].find("No such file or directory"), std::string::npos) << g_messages[0];
}

TEST_F(Links, TargetsThatAreNoWebAddressReachNoBrowser)
{
    int text = 0;
    for (const char* target : {"--gpu-launcher=touch PWNED", "javascript:alert(1)", "-new-window"}) {
        g_messages.clear();
        OpenLinks(target, {}, "hostile" + std::to_string(++text) + ".etx");
        ClickLink("site");
        EXPECT_EQ(g_messages,
                  std::vector<std::string>{std::string("The link is not opened: ") + target +
                                           " is not a web address (http, https, ftp, mailto or file)."});
        // Refused before anything is started.
        EXPECT_FALSE(Exists(g_desktop->Log())) << target;
    }
}

TEST_F(Links, ABrowserCommandThatFailsAtOnceIsToldWithItsLastWords)
{
    OpenLinks("http://x.example/");
    const std::string commandLine = "sh -c 'echo trying >&2; echo no method available for opening $0 >&2; exit 3' %";
    View().ShownSettings().CommandLine = commandLine;
    ClickLink("site");  // started: the failure is told when the child has ended
    ASSERT_TRUE(PumpUntil([] { return !g_messages.empty(); }));
    EXPECT_EQ(g_messages,
              std::vector<std::string>{"The browser command sh -c 'echo trying >&2; echo no method available "
                                       "for opening $0 >&2; exit 3' http://x.example/ failed: no method "
                                       "available for opening http://x.example/"});
}

TEST_F(Links, UndefinedNameSaysWhetherTheFileIsStillLoading)
{
    // The text comes through a named pipe whose writer stays open, so the
    // loader is certainly still running at the click.
    const std::string path = m_folder.Path() + "/links.etx";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, kLinks.data(), kLinks.size()), static_cast<ssize_t>(kLinks.size()));
    ASSERT_TRUE(StartAsStandardInput(path));
    ASSERT_TRUE(PumpUntil([] { return Document()->m_contents.FindBySerial(1) != nullptr; }));
    CurrentWindow()->TreeView().FlushInsertions();
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
    ASSERT_TRUE(Document()->m_loader.IsRunning());
    Hit hit = Locate("nowhere", 1);
    ASSERT_NE(hit.span, nullptr);
    View().signal_follow_link().emit(*hit.span);  // the press, without waiting for the loop
    EXPECT_EQ(g_messages, std::vector<std::string>{"Not Found. File is still loading. Try again later."});

    close(writer);  // the end of the text
    ASSERT_TRUE(PumpUntil([] { return !Document()->m_loader.IsRunning(); }, 30000));
    g_messages.clear();
    ClickLink("nowhere");
    EXPECT_EQ(g_messages, std::vector<std::string>{"Not Found in the document(s)"});
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    std::unique_ptr<orvex::test::RecordingDesktop> desktop;
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles,
                                       [&](const orvex::test::TempFolder& home) {
                                           desktop = std::make_unique<orvex::test::RecordingDesktop>(home.Path());
                                           orvex::test::g_desktop = desktop.get();
                                       });
}
