// How the window tells what a load found (the encoding, characters it could
// not show, why a load failed) and reads a document again in the encoding
// or format the user chooses, at the same entry.
#include "GuiTestSupport.h"

#include "app/Application.h"
#include "document/Document.h"
#include "ui/MainWindow.h"
#include "ui/TextBodyView.h"

#include <gtest/gtest.h>

namespace orvex::test {
namespace {

unsigned Shown()
{
    return CurrentWindow() ? CurrentWindow()->LoadsShown() : 0;
}

// Waits until the window has shown the end of a load after `before` ones,
// and has gone back to its place.
void WaitForStatus(unsigned before)
{
    ASSERT_TRUE(PumpUntil([before] { return Loaded(*g_app.get()) && Shown() > before && !CurrentWindow()->IsBusy(); }));
    WaitUntil([] { return CurrentWindow()->TextView().IsLaidOut(); });
}

void OpenAndShow(const std::string& path)
{
    const unsigned before = Shown();
    OpenAndLoad(path);
    WaitForStatus(before);
}

// Chooses View > Encoding or View > Text Format > `target` (the window's
// actions "encoding" and "text-format"), and waits for the end of the load
// and for the return to the entry.
void Choose(const char* action, const char* target)
{
    const unsigned before = Shown();
    CurrentWindow()->activate_action(action, Glib::Variant<Glib::ustring>::create(target));
    WaitForStatus(before);
}

class ReadingChoices : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_app->ReadDocumentAs(TextOptions());
        CurrentWindow()->ShowTextOptions(TextOptions());
    }
    TempFolder m_folder;
};

TEST_F(ReadingChoices, TheStatusBarShowsTheEncodingAndCharactersNotShown)
{
    // A character outside Shift-JIS is shown as itself.
    OpenAndShow(m_folder.Write("u.etx", "One\n===\n\xE6\x9C\xAC\xE6\x96\x87 \xF0\x9F\x98\x80\n"));
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "UTF-8");
    EXPECT_EQ(CurrentWindow()->GetLoadMessageText(), "");
    // A byte that reads as no character is counted once its entry is shown:
    // a UTF-8 file is read where it lies and decoded as it is laid out.
    std::string text = "One\n===\n";
    for (int i = 0; i < 20; ++i)
        text += "本文の行です。";
    OpenAndShow(m_folder.Write("v.etx", text + " \xFF\n"));
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "UTF-8 \u2014 1 character could not be shown");
    // So is a character no installed face has (an Egyptian hieroglyph and
    // a Yi syllable), counted from the main loop after the entry is shown.
    OpenAndShow(m_folder.Write("w.etx", text + " \xFF\xF0\x93\x80\x80\xEA\x80\x80\n"));
    WaitUntil([] { return CurrentWindow()->GetLoadStatusText() != "UTF-8 \u2014 1 character could not be shown"; });
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "UTF-8 \u2014 3 characters could not be shown");
}

TEST_F(ReadingChoices, AnotherEncodingOrFormatReadsTheDocumentAgainAtTheSameEntry)
{
    // ASCII titles keep the entries whatever the encoding; the bodies are
    // Japanese in UTF-8.
    std::string text;
    for (const char* title : {"One", "Two", "Six"})
        text += std::string(title) +
            "\n===\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x9C\xAC\xE6\x96\x87\n";
    OpenAndShow(m_folder.Write("three.etx", text));
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(2));
    WaitUntil([] { return ShownSerial() == 2; });
    ASSERT_EQ(ShownSerial(), 2);

    Choose("encoding", "euc-jp");
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText().rfind("EUC-JP \u2014 ", 0), 0u)
        << CurrentWindow()->GetLoadStatusText();
    EXPECT_EQ(ShownSerial(), 2);
    Choose("encoding", "auto");
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "UTF-8");
    EXPECT_EQ(ShownSerial(), 2);

    // Read as the e-text notation, the first line is the top entry's title.
    Choose("text-format", "etext");
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "UTF-8, e-text notation");
    EXPECT_EQ(Document()->m_contents.FindBySerial(1)->m_title, "One");
}

TEST_F(ReadingChoices, ChangesInARowKeepThePlaceEvenThroughAChoiceThatLosesIt)
{
    // Read as UTF-16, the ASCII text has no titles at all: the place is not
    // there, and the choices after it go back to where the reader was.
    const std::vector<std::vector<std::pair<const char*, const char*>>> sequences = {
        {{"encoding", "utf-16"}, {"encoding", "auto"}},
        {{"encoding", "utf-16"}, {"encoding", "euc-jp"}, {"encoding", "utf-8"}},
        {{"encoding", "utf-16"}, {"text-format", "etext"}, {"text-format", "setext"}, {"encoding", "auto"}},
        {{"encoding", "shift-jis"}, {"encoding", "utf-16"}, {"encoding", "utf-16"}, {"encoding", "auto"}},
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        SCOPED_TRACE(i);
        OpenAndShow(m_folder.Write("place" + std::to_string(i) + ".etx", SetextText(4, 200)));
        CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(3));
        WaitUntil([] { return ShownSerial() == 3 && CurrentWindow()->TextView().IsLaidOut(); });
        CurrentWindow()->TextView().ScrollToPoint(0, 240);
        ASSERT_TRUE(PumpUntil([] { return ShownSerial() == 3 && ScrollY() == 240; }));
        for (const auto& [action, target] : sequences[i])
            Choose(action, target);
        EXPECT_EQ(ShownSerial(), 3);
        EXPECT_EQ(ScrollY(), 240);
        // A place the reader moves to after the choices is the one kept.
        CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(2));
        ASSERT_TRUE(PumpUntil([] { return ShownSerial() == 2; }));
        Choose("encoding", "euc-jp");
        EXPECT_EQ(ShownSerial(), 2);
        EXPECT_EQ(ScrollY(), 0);
        g_app->ReadDocumentAs(TextOptions());
        CurrentWindow()->ShowTextOptions(TextOptions());
    }
}

TEST_F(ReadingChoices, AFailedLoadTellsWhyInTheWindowAndWhatWasReadStays)
{
    m_folder.Write("a.etx", "A\n=\nfirst text\n");
    OpenAndShow(m_folder.Write("list.ctt", "Title: L\na.etx; A\nmissing.etx; M\n"));
    const std::string reason = "cannot open missing.etx: No such file or directory";
    EXPECT_NE(CurrentWindow()->GetLoadMessageText().find(reason), std::string::npos)
        << CurrentWindow()->GetLoadMessageText();
    EXPECT_NE(CurrentWindow()->GetLoadStatusText().find(reason), std::string::npos)
        << CurrentWindow()->GetLoadStatusText();
    ASSERT_NE(TreeItem(1), nullptr);
    CurrentWindow()->TreeView().Tree().SelectNode(TreeItem(1));
    WaitUntil([] { return ShownSerial() == 1; });

    // The next load that goes well takes the message away.
    OpenAndShow(m_folder.Path() + "/a.etx");
    EXPECT_EQ(CurrentWindow()->GetLoadMessageText(), "");
    EXPECT_EQ(CurrentWindow()->GetLoadStatusText(), "Shift-JIS");
}

}  // namespace
}  // namespace orvex::test

int main(int argc, char** argv)
{
    return orvex::test::RunWindowTests(argc, argv, orvex::StartupRequest::Kind::TooManyFiles);
}
