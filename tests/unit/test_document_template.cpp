/*
 * Opens lists, texts and blank documents through the two document templates and checks what
 * reaches the tree, frame, messages and recent files. An open goes through the manager, or
 * straight to a template, which calls the fixture's factories for a document and a frame. Loading
 * runs on after the open returns, so a test waits for the loader before it reads rows. The only
 * document, the main window and the hooks are static, so each test builds its own Application,
 * whose destructor clears them for the next.
 */
#include "DocumentTestSupport.h"
#include "app/CMySingleDocTemplate.h"
#include "document/Document.h"
#include "app/CDocManager.h"
#include "app/CFrameWnd.h"
#include "app/UserMessage.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

struct FakeFrame : CFrameWnd {
    int updates = 0, destroyed = 0, activated = 0;
    void InitialUpdateFrame(CDocument*, bool) override { ++updates; }
    void DestroyWindow() override { ++destroyed; }
    void ActivateFrame() override { ++activated; }
};

// The two templates of the program, sharing one document, with a frame
// factory and a message hook that record what they are asked.
struct Application {
    // The document, the factories and the hooks hold pointers into this object, so it must stay
    // where it was built. The destructor body deletes the document while tree and frame still
    // exist.
    test::RecordingTree tree;
    FakeFrame frame;
    int framesMade = 0;
    // Read when the factory runs, not when it is installed, so a test can set it after
    // construction but before the first open.
    bool frameFails = false;
    std::vector<std::string> messages;
    std::vector<std::string> recentFiles;
    CDocManager manager;
    CMySingleDocTemplate* setext;
    CMySingleDocTemplate* contents;

    Application()
    {
        auto makeDocument = [this]() -> CDocument* {
            auto* doc = new Document;
            doc->m_contents.m_treeView = &tree;
            doc->m_loader.m_treeView = &tree;
            return doc;
        };
        // The raw pointer is taken before the move, which leaves owned null and free for the
        // second template. The manager owns both templates; setext and contents only borrow them.
        auto owned = std::make_unique<CMySingleDocTemplate>(IDS_SETEXT_TEMPLATE, makeDocument);
        setext = owned.get();
        manager.AddDocTemplate(std::move(owned));
        owned = std::make_unique<CMySingleDocTemplate>(IDS_CONTENTS_TEMPLATE, makeDocument);
        contents = owned.get();
        manager.AddDocTemplate(std::move(owned));
        auto makeFrame = [this](CDocument*, CFrameWnd*) -> CFrameWnd* {
            ++framesMade;
            return frameFails ? nullptr : &frame;
        };
        setext->SetFrameFactory(makeFrame);
        contents->SetFrameFactory(makeFrame);
        SetUserMessageHook([this](const std::string& text) { messages.push_back(text); });
        CDocument::SetRecentFileHook([this](const std::string& path) { recentFiles.push_back(path); });
    }
    ~Application()
    {
        // The document is detached while its template pointer can still be read, then deleted
        // through the local copy. A test that ended without a document skips this.
        if (CDocument* doc = CMySingleDocTemplate::s_pOnlyDoc) {
            doc->m_docTemplate->RemoveDocument(doc);
            delete doc;
        }
        CFrameWnd::SetMainWnd(nullptr);
        // Both hooks capture this, so leaving them installed would let a later test call into a
        // destroyed object.
        SetUserMessageHook(nullptr);
        CDocument::SetRecentFileHook(nullptr);
    }
    // The cast holds because makeDocument creates nothing but Document. The result is null until
    // an open has succeeded in making one.
    Document* Doc() { return static_cast<Document*>(CMySingleDocTemplate::s_pOnlyDoc); }
    void WaitForLoad() { Doc()->m_loader.WaitForEnd(); }
};

TEST(CMySingleDocTemplate, BothKindsShareOneDocumentAndOneFrame)
{
    test::TempDir dir;
    dir.Write("a.etx", "A\n=\nx\n");
    std::string ctt = dir.Write("list.CTT", "Title: L\na.etx; G\n");
    std::string etx = dir.Write("b.etx", "B\n=\ny\n");
    Application app;
    EXPECT_EQ(app.manager.TemplateFor(ctt), app.contents);
    EXPECT_EQ(app.manager.TemplateFor(etx), app.setext);
    EXPECT_EQ(app.manager.TemplateFor(dir.Path() + "/noextension"), app.setext);

    CDocument* first = app.manager.OpenDocumentFile(ctt);
    ASSERT_NE(first, nullptr);
    app.WaitForLoad();
    // The group G comes from the list itself and A from the title inside a.etx, so the listed file
    // was read too.
    EXPECT_EQ(app.tree.Rows(), (std::vector<std::string>{"0 0 -1 0 G", "1 1 0 2 A"}));
    EXPECT_EQ(first->GetTitle(), "list.CTT");
    EXPECT_EQ(CFrameWnd::GetMainWnd(), &app.frame);

    CDocument* second = app.manager.OpenDocumentFile(etx);
    EXPECT_EQ(second, first);
    // The second open reuses the document, so its loader has to be waited for again before the
    // rows of b.etx replace those of the list.
    app.WaitForLoad();
    EXPECT_EQ(app.tree.Rows(), (std::vector<std::string>{"0 0 -1 7 (No Contents)", "1 1 0 2 B"}));
    EXPECT_EQ(app.framesMade, 1);
    EXPECT_EQ(app.frame.updates, 2);
    EXPECT_EQ(app.recentFiles, (std::vector<std::string>{ctt, etx}));
    EXPECT_EQ(app.manager.GetOpenDocument(), first);

    // The same path again only activates the frame.
    EXPECT_EQ(app.manager.OpenDocumentFile(etx), first);
    EXPECT_EQ(app.frame.activated, 1);
    EXPECT_EQ(app.frame.updates, 2);
}

TEST(CMySingleDocTemplate, FailedOpenLeavesAnEmptyDocument)
{
    test::TempDir dir;
    Application app;
    ASSERT_NE(app.setext->OpenDocumentFile(dir.Write("a.etx", "A\n=\nx\n").c_str()), nullptr);
    app.WaitForLoad();
    EXPECT_EQ(app.setext->OpenDocumentFile((dir.Path() + "/missing.etx").c_str()), nullptr);
    // The failed open returns null, yet the document survives and Doc() can still be used. It has
    // been emptied, so the row A from the first open is gone.
    EXPECT_EQ(app.Doc()->m_contents.Count(), 0);
    EXPECT_EQ(app.tree.Rows(), std::vector<std::string>{});
    EXPECT_EQ(app.Doc()->m_loader.Reason(),
              "cannot open " + dir.Path() + "/missing.etx: No such file or directory");
    // The one entry is a.etx; the missing path did not reach the hook.
    EXPECT_EQ(app.recentFiles.size(), 1u);
    EXPECT_EQ(app.frame.destroyed, 0);
}

TEST(CMySingleDocTemplate, NewDocumentIsUntitledAndEmpty)
{
    Application app;
    CDocument* doc = app.setext->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_EQ(app.Doc()->m_contents.Count(), 0);
    // With no path there is nothing to load, so no wait is needed before these checks.
    EXPECT_FALSE(app.Doc()->m_loader.IsRunning());
    EXPECT_EQ(app.frame.updates, 1);
}

TEST(CMySingleDocTemplate, FrameThatCannotBeMadeGivesTheMessageAndNoDocument)
{
    Application app;
    app.frameFails = true;
    EXPECT_EQ(app.setext->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(app.messages, std::vector<std::string>{"Failed to create empty document."});
    EXPECT_EQ(CMySingleDocTemplate::s_pOnlyDoc, nullptr);
}

}  // namespace
}  // namespace orvex
