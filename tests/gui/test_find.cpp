// The find bar in the reader window: a search across entries while the text
// still loads, next and previous round the document, "Not found", full- and
// half-width forms alike, and the match marked in both writing directions.
#include "GuiTestSupport.h"

namespace orvex::test {
namespace {

// Types `text` into the bar (opened with Ctrl+F) and waits for the search.
void Search(const std::string& text)
{
    SendKey(*CurrentWindow(), GDK_KEY_f, GDK_CONTROL_MASK);
    FindBar& bar = CurrentWindow()->Finder();
    ASSERT_TRUE(bar.get_search_mode());
    ASSERT_TRUE(PumpUntil([&] { return bar.Entry().has_focus(); }));
    bar.Entry().set_text(text);
    // The entry tells of a change after a short pause.
    ASSERT_TRUE(PumpUntil(
        [&] { return bar.IsSearching() || !bar.StatusText().empty() || CurrentWindow()->TextView().HasMatch(); }));
    ASSERT_TRUE(PumpUntil([&] { return !bar.IsSearching(); }));
    WaitUntil([] { return CurrentWindow()->TextView().IsLaidOut(); });
}

// Waits until the search has ended.
void Settle()
{
    ASSERT_TRUE(PumpUntil([] { return !CurrentWindow()->Finder().IsSearching(); }));
    WaitUntil([] { return CurrentWindow()->TextView().IsLaidOut(); });
}

class Find : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CurrentWindow())
            CurrentWindow()->Finder().WidthCheck().set_active(false);
    }
    TempFolder m_folder;
};

TEST_F(Find, FindsAcrossEntriesWhileTheTextLoadsAndMarksTheMatch)
{
    HeldPipe pipe(m_folder, "long.etx");
    ASSERT_TRUE(pipe.IsOpen());
    pipe.Feed(SetextText(3000, 3, "Early"));
    ASSERT_TRUE(StartAsStandardInput(pipe.Path()));
    ASSERT_TRUE(PumpUntil([] { return Document()->m_contents.Count() > 100; }));
    SendKey(*CurrentWindow(), GDK_KEY_f, GDK_CONTROL_MASK);
    CurrentWindow()->Finder().Entry().set_text("needle");
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->Finder().IsSearching(); }));
    Pump(100);  // a negative check: a search that did not wait would have ended by now
    // Nothing yet, and the load goes on: the search waits for more.
    EXPECT_TRUE(Document()->m_loader.IsRunning());
    EXPECT_TRUE(CurrentWindow()->Finder().IsSearching());
    EXPECT_EQ(CurrentWindow()->Finder().StatusText(), "Searching\u2026");
    pipe.Feed("Late\n====\nA needle in the hay, and another needle.\n\nLast\n====\nno match\n");
    pipe.End();
    Settle();
    ASSERT_NE(CurrentWindow()->TextView().ShownEntry(), nullptr);
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Late");
    // Counted over the whole document once the load has ended.
    EXPECT_TRUE(PumpUntil([] { return CurrentWindow()->Finder().StatusText() == "1 of 2"; }))
        << CurrentWindow()->Finder().StatusText();
    EXPECT_TRUE(CurrentWindow()->TextView().HasMatch());
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().MarkedInLastPaint() > 0; }));
    EXPECT_EQ(CurrentWindow()->TreeView().Tree().SelectedNode(),
              TreeItem(CurrentWindow()->TextView().ShownEntry()->m_serial));
}

// A closed bar gives the keyboard back to the text: the window's keys work
// again, and none goes to the hidden entry (GTK warned of an event for a
// widget off screen, and the key was lost).
TEST_F(Find, ClosingTheBarGivesTheKeyboardBackToTheText)
{
    OpenAndLoad(m_folder.Write("keys.etx", SetextText(3, 5, "Keys")));
    Search("Body");
    FindBar& bar = CurrentWindow()->Finder();
    ASSERT_TRUE(bar.Entry().is_focus());
    bar.set_search_mode(false);
    EXPECT_TRUE(WaitUntil([] { return CurrentWindow()->TextView().Area().is_focus(); }));
    SendKey(*CurrentWindow(), GDK_KEY_F1);
    EXPECT_TRUE(WaitUntil(
        [] { return CurrentWindow()->ShortcutsWindow() && CurrentWindow()->ShortcutsWindow()->get_visible(); }));
    if (CurrentWindow()->ShortcutsWindow())
        CurrentWindow()->ShortcutsWindow()->hide();
}

TEST_F(Find, NextAndPreviousGoAcrossEntriesAndRoundTheDocument)
{
    OpenAndLoad(
        m_folder.Write("a.etx", "One\n===\nfind me here\n\nTwo\n===\nnothing\n\nThree\n=====\nfind me, find me\n\n"));
    Search("find me");
    const int one = ShownSerial();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "One");
    // Enter in the entry finds the next one (it does not page the text).
    SendKey(*CurrentWindow(), GDK_KEY_Return);
    Settle();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Three");
    CurrentWindow()->activate_action("find-next");  // F3: the second in the same entry
    Settle();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Three");
    CurrentWindow()->activate_action("find-next");  // round the end
    Settle();
    EXPECT_EQ(ShownSerial(), one);
    SendKey(*CurrentWindow(), GDK_KEY_Return, GDK_SHIFT_MASK);  // back round the start
    Settle();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Three");
    CurrentWindow()->activate_action("find-previous");
    Settle();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Three");
    CurrentWindow()->activate_action("find-previous");
    Settle();
    EXPECT_EQ(ShownSerial(), one);
}

TEST_F(Find, NotFoundAndWidthFormsInBothDirections)
{
    OpenAndLoad(m_folder.Write("w.etx",
                               SetextText(4, 3) +
                                   "Kana\n====\n\x83\x4a\x83\x5e "
                                   "\xb6\xc0\xb6\xc5\n\n"));
    Search("\xe3\x82\xab\xe3\x82\xbf\xe3\x82\xab\xe3\x83\x8a");  // カタカナ; only ｶﾀｶﾅ is there
    EXPECT_EQ(CurrentWindow()->Finder().StatusText(), "Not found");
    EXPECT_FALSE(CurrentWindow()->TextView().HasMatch());
    CurrentWindow()->Finder().WidthCheck().set_active(true);
    Settle();
    EXPECT_TRUE(PumpUntil([] { return CurrentWindow()->Finder().StatusText() == "1 of 1"; }))
        << CurrentWindow()->Finder().StatusText();
    EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "Kana");
    ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().MarkedInLastPaint() > 0; }));

    // Vertical writing marks the match too.
    TextBodyView& view = CurrentWindow()->TextView();
    view.ShownSettings().Vertical = true;
    view.ShowEntry(nullptr);
    CurrentWindow()->activate_action("find-next");
    Settle();
    ASSERT_TRUE(view.HasMatch());
    ASSERT_TRUE(PumpUntil([&] { return view.MarkedInLastPaint() > 0; }));
    view.ShownSettings().Vertical = false;
    view.ShowEntry(nullptr);
}

TEST_F(Find, TitlesAndSubheadsOnThePageAreSearchedToo)
{
    // "needle" in titles, a subhead and bodies: each entry's title line
    // comes before its body, as the page shows them.
    std::string filler;
    for (int line = 0; line < 200; ++line)
        filler += "filler line\n";
    OpenAndLoad(m_folder.Write("t.etx",
                               "One\n===\nfirst body\n\nA needle\n========\n" + filler +
                                   "body with a needle\n\nThree\n=====\nnothing\n\n"
                                   "Sub needle\n----------\nplain\n\n"));
    struct Stop {
        const char* title;
        bool inTitle;
        const char* count;  // what the bar says
    };
    const Stop forward[] = {{"A needle", true, "1 of 3"},
                            {"A needle", false, "2 of 3"},
                            {"Sub needle", true, "3 of 3"},
                            {"A needle", true, "1 of 3"}};
    Search("needle");
    FindBar& bar = CurrentWindow()->Finder();
    for (const Stop& stop : forward) {
        SCOPED_TRACE(stop.title);
        EXPECT_TRUE(PumpUntil([&] { return bar.StatusText() == stop.count; })) << bar.StatusText();
        ASSERT_NE(CurrentWindow()->TextView().ShownEntry(), nullptr);
        EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, stop.title);
        EXPECT_EQ(bar.MatchPlace() < 0, stop.inTitle);
        EXPECT_TRUE(CurrentWindow()->TextView().HasMatch());
        ASSERT_TRUE(PumpUntil([] { return CurrentWindow()->TextView().MarkedInLastPaint() > 0; }));
        CurrentWindow()->activate_action("find-next");
        Settle();
    }
    // Back again: from "A needle"'s body (the next match after its title)
    // to its title, round the start to the subhead.
    ASSERT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, "A needle");
    ASSERT_FALSE(bar.MatchPlace() < 0);
    const Stop backward[] = {
        {"A needle", true, "1 of 3"}, {"Sub needle", true, "3 of 3"}, {"A needle", false, "2 of 3"}};
    for (const Stop& stop : backward) {
        SCOPED_TRACE(stop.title);
        CurrentWindow()->activate_action("find-previous");
        Settle();
        ASSERT_NE(CurrentWindow()->TextView().ShownEntry(), nullptr);
        EXPECT_EQ(CurrentWindow()->TextView().ShownEntry()->m_title, stop.title);
        EXPECT_EQ(bar.MatchPlace() < 0, stop.inTitle);
        EXPECT_TRUE(PumpUntil([&] { return bar.StatusText() == stop.count; })) << bar.StatusText();
    }
    // From the body's match far down, back to the title at the page's top.
    ASSERT_GT(ScrollY(), 0);
    CurrentWindow()->activate_action("find-previous");
    Settle();
    EXPECT_LT(bar.MatchPlace(), 0);
    EXPECT_EQ(ScrollY(), 0);
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
