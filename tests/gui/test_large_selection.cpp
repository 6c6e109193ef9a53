// A long selection reaches other programs whole, in pieces, through either
// selection and each UTF-8 target; a receiver that goes away in the middle
// leaves nothing behind, and the next paste is whole again.
#include "GuiTestSupport.h"
#include "OtherProgramPaste.h"
#include "SpeedScenarios.h"

#include "ui/LargeSelectionServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace orvex::test {
namespace {

std::optional<std::string> Paste(const TempFolder& folder, const std::string& selection, const std::string& target)
{
    const std::string out = folder.Path() + "/pasted";
    std::optional<int> status;
    StartPaste(selection, target, out, [&](int exitStatus) { status = exitStatus; });
    if (!WaitUntil([&] { return status.has_value(); }, 30000) || *status != 0)
        return std::nullopt;
    return Glib::file_get_contents(out);
}

// The whole 1 MiB entry selected and its text offered on both selections.
std::string SelectTheLongEntry(const TempFolder& folder)
{
    OpenAndLoad(folder.Write("long.etx", LargeEntryText(1)));
    TextBodyView& view = CurrentWindow()->TextView();
    EXPECT_TRUE(WaitUntil([&] { return view.ShownEntry() && view.ShownEntry()->m_serial == 1 && view.IsLaidOut(); }));
    view.SelectAll();
    view.CopySelection();
    EXPECT_TRUE(WaitUntil([&] { return !view.IsBuildingText(); }));
    return view.SelectedText();
}

TEST(LargeSelection, ReachesAnotherProgramWholeInPieces)
{
    TempFolder folder;
    const std::string expected = SelectTheLongEntry(folder);
    // Several pieces, cut without regard to characters.
    ASSERT_GT(static_cast<long>(expected.size()), 3 * LargeSelectionServer::Default().PieceBytes());
    const struct {
        const char* selection;
        const char* target;
    } cases[] = {{"primary", "UTF8_STRING"},
                 {"clipboard", "UTF8_STRING"},
                 {"primary", "text/plain;charset=utf-8"},
                 {"clipboard", "text/plain;charset=utf-8"}};
    for (const auto& c : cases)
        EXPECT_EQ(Paste(folder, c.selection, c.target), expected) << c.selection << " " << c.target;
    EXPECT_EQ(LargeSelectionServer::Default().TransfersUnderWay(), 0u);
}

// Turns the window's main loop until the receiver's own connection has an
// event of `type` for `window`.
bool NextEvent(Display* display, Window window, int type, XEvent& event)
{
    return PumpUntil([&] {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        return false;
    });
}

TEST(LargeSelection, AReceiverGoneInTheMiddleLeavesNothingBehind)
{
    TempFolder folder;
    const std::string expected = SelectTheLongEntry(folder);

    // A receiver of its own: asks for the primary selection, takes the
    // first piece and closes its window.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    const Atom property = XInternAtom(display, "ORVEX_TEST_PASTE", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XConvertSelection(display, XA_PRIMARY, XInternAtom(display, "UTF8_STRING", False), property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    ASSERT_TRUE(NextEvent(display, window, SelectionNotify, event));
    ASSERT_EQ(event.xselection.property, property);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, 1, True, AnyPropertyType, &type, &format, &items, &left, &data);
    XFree(data);
    ASSERT_EQ(type, incr);
    EXPECT_EQ(LargeSelectionServer::Default().TransfersUnderWay(), 1u);
    // The INCR property deleted: the first piece comes.
    do {
        ASSERT_TRUE(NextEvent(display, window, PropertyNotify, event));
    } while (event.xproperty.state != PropertyNewValue);
    XDestroyWindow(display, window);
    XCloseDisplay(display);

    EXPECT_TRUE(WaitUntil([] { return LargeSelectionServer::Default().TransfersUnderWay() == 0; }));
    EXPECT_EQ(Paste(folder, "primary", "UTF8_STRING"), expected);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::StandardInput);
}
