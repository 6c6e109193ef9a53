#include "DocumentTestSupport.h"
#include "document/Document.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace orvex {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::string>;

std::string ManyHeadings(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Heading\n=======\nsome body text\nmore body text\n";
    return text;
}

// A worker whose Run waits until it is released.
struct GatedWorker : WorkerThread {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    unsigned Run() override
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return released; });
        return 7;
    }
    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(WorkerThread, StartRefusedWhileRunningAndStopWithoutThreadReturnsAtOnce)
{
    GatedWorker worker;
    EXPECT_FALSE(worker.ExitCode());
    auto start = Clock::now();
    EXPECT_TRUE(worker.Stop());
    EXPECT_LT(Clock::now() - start, 50ms);

    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start());
    worker.Release();
    EXPECT_TRUE(worker.WaitForEnd(5000));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.ExitCode(), 7u);
    EXPECT_TRUE(worker.Start());  // the ended thread is closed and a new one made
    worker.WaitForEnd();
}

// Runs with the nice value of its own thread as its exit code.
struct NiceLoader : LoaderThread {
    unsigned Run() override { return static_cast<unsigned>(::getpriority(PRIO_PROCESS, 0)); }
};

TEST(LoaderThread, RunsBelowNormalPriority)
{
    NiceLoader loader;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_TRUE(loader.Begin(-1, {}));
    loader.WaitForEnd();
    const std::optional<unsigned> code = loader.ExitCode();
    ASSERT_TRUE(code);
    EXPECT_EQ(static_cast<int>(*code), std::min(own + 1, 19));
}

// A tree whose insertion of one serial waits until it is released.
struct GatedTree : test::RecordingObserver {
    std::mutex mutex;
    std::condition_variable changed;
    int gate = -1;
    bool waiting = false, released = false;
    void Added(const ContentsEntry& entry) override
    {
        if (entry.m_serial == gate) {
            std::unique_lock lock(mutex);
            waiting = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        RecordingObserver::Added(entry);
    }
    void WaitUntilWaiting()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting; });
    }
    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST(LoaderThread, StopEndsTheParseAfterTheCurrentLine)
{
    test::TempDir dir;
    GatedTree tree;
    tree.gate = 5;
    Document document;
    document.m_contents.AddObserver(tree);
    LoaderThread& loader = document.m_loader;
    ASSERT_TRUE(loader.Open(dir.Write("long.etx", ManyHeadings(1000))));
    tree.WaitUntilWaiting();
    std::thread stopper([&] { loader.Stop(); });
    std::this_thread::sleep_for(20ms);
    tree.Release();
    stopper.join();
    EXPECT_EQ(loader.Result(), ParseResult::Stopped);
    EXPECT_EQ(tree.Rows().size(), 6u);  // the entries appended before the stop stay
    EXPECT_EQ(loader.m_stop.load(), 0);
}

// A stop lands within a fraction of a second wherever the load is: here
// inside one 96 MB line of the notation with a note every 18 bytes, and
// inside a setext text of 96 MB.
TEST(LoaderThread, AStopInsideALongLineOrALargeTextIsObeyedAtOnce)
{
    test::TempDir dir;
    const std::string unit = "\x8a\xbf\x8e\x9a\x81\x73\x82\xa9\x82\xf1\x82\xb6\x81\x74\x82\xc6";  // 漢字《かんじ》と
    std::string line;
    line.reserve(96u << 20);
    while (line.size() < (96u << 20))
        line += unit;
    const std::string notation = dir.Write("long.txt", line + "\r\n");
    line.clear();
    while (line.size() < (96u << 20))
        line += "Heading\n=======\nsome body text\n";
    const std::string setext = dir.Write("large.etx", line);
    for (const std::string& path : {notation, setext}) {
        test::LoadedText text;
        ASSERT_TRUE(text.loader.Open(path));
        std::this_thread::sleep_for(100ms);
        if (!text.loader.IsRunning())
            continue;  // a machine fast enough to read it all first
        const auto start = Clock::now();
        EXPECT_TRUE(text.loader.Stop());
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        std::printf("%s: stopped after %lld ms\n", path.c_str(), static_cast<long long>(took.count()));
        EXPECT_LT(took, 1s);
    }
}

// The window never waits on a load without a limit: one that does not obey
// a stop in time keeps the document as it is, and the open says why.
TEST(Document, AnOpenWaitsNoLongerThanTheStopLimitForALoadThatDoesNotStop)
{
    test::TempDir dir;
    const std::string first = dir.Write("first.etx", ManyHeadings(1000));
    const std::string second = dir.Write("second.etx", "Second\n======\nbody\n");
    GatedTree tree;
    tree.gate = 5;  // the loader waits there, deaf to stops, until released
    Document document;
    document.m_contents.AddObserver(tree);
    ASSERT_TRUE(document.Open(first));
    tree.WaitUntilWaiting();
    const auto start = Clock::now();
    EXPECT_FALSE(document.Open(second));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, WorkerThread::kStopLimit);
    EXPECT_LT(waited, WorkerThread::kStopLimit + 2s);
    EXPECT_EQ(LoadProblemText(document.Problem()),
              first + " is still being read and does not stop yet: try again in a moment");
    EXPECT_EQ(document.Path(), first);
    EXPECT_EQ(tree.m_clears, 1);  // the first open's only
    EXPECT_FALSE(document.Clear());
    EXPECT_EQ(document.Path(), first);
    tree.Release();
    ASSERT_TRUE(document.Open(second));
    document.m_loader.WaitForEnd();
    EXPECT_EQ(tree.Rows(), (Rows{"0 0 -1 7 (No Contents)", "1 1 0 5 Second"}));
}

// A tree that cuts the file being loaded to `size` bytes when it receives
// its first entry, as another program rewriting the file would.
struct CuttingTree : test::RecordingObserver {
    std::string path;
    off_t size = 0;
    void Added(const ContentsEntry& entry) override
    {
        if (entry.m_serial == 0 && ::truncate(path.c_str(), size) != 0)
            ADD_FAILURE() << "cannot truncate " << path;
        RecordingObserver::Added(entry);
    }
};

TEST(LoaderThread, AFileCutShortWhileItLoadsReadsAsZerosAndTheLoadSaysSo)
{
    // Large enough to be mapped, with the cut made when the parse is at the
    // second heading and the rest of the text still to read.
    test::TempDir dir;
    std::string text = "One\n===\nfirst body\nTwo\n===\n";
    text += std::string(4 << 20, 'x') + "\nThree\n=====\nend\n";
    for (off_t size : {off_t{0}, off_t{100}}) {
        CuttingTree tree;
        tree.path = dir.Write("text.etx", text);
        tree.size = size;
        Document document;
        document.m_contents.AddObserver(tree);
        LoaderThread& loader = document.m_loader;
        ASSERT_TRUE(loader.Open(tree.path));
        loader.WaitForEnd();
        EXPECT_EQ(loader.Result(), ParseResult::Done) << size;
        EXPECT_EQ(LoadProblemText(loader.Problem()), tree.path + " changed while it was read") << size;
        // "Three" lay past the cut: it was read as zeros, so never found.
        const Rows rows = tree.Rows();
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1], "1 1 0 11 One");
        EXPECT_EQ(rows.back().find("Three"), std::string::npos);
    }
}

// A FIFO in a temporary folder, with a writer that sends `text` and keeps
// the pipe open until Close.
struct IdleFifo {
    test::TempDir dir;
    std::string path = dir.Path() + "/fifo.etx";
    int writer = -1;
    IdleFifo() { ::mkfifo(path.c_str(), 0600); }
    // Its reading end, opened without waiting for a writer.
    int Reader() const { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    // Loads it in `loader` as standard input is read, with names resolving
    // in its folder.
    bool OpenAsInput(LoaderThread& loader) const { return loader.Load(kStandardInputPath, Reader(), dir.Path() + "/"); }
    void OpenWriter(const std::string& text)
    {
        // Without a reader yet the open fails: the loader opens it soon.
        for (int i = 0; i < 200 && writer < 0; ++i) {
            writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer < 0)
                std::this_thread::sleep_for(5ms);
        }
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    ~IdleFifo()
    {
        if (writer >= 0)
            ::close(writer);
    }
};

TEST(LoaderThread, StopReturnsPromptlyWhileAPipeNeitherDeliversNorCloses)
{
    for (const bool withWriter : {false, true}) {
        IdleFifo fifo;
        test::LoadedText text;
        ASSERT_TRUE(fifo.OpenAsInput(text.loader));
        if (withWriter)
            fifo.OpenWriter("Title\n=====\nbody\n");
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(text.loader.IsRunning());
        auto start = Clock::now();
        text.loader.Stop();
        EXPECT_LT(Clock::now() - start, 1s);
        EXPECT_EQ(text.loader.Result(), ParseResult::Stopped) << withWriter;
    }
}

// A listed name is read only when it is a regular file: a named pipe would
// keep the load waiting for a writer that may never come. The list ends
// there, with the reason.
TEST(LoaderThread, AListedNameThatIsNotARegularFileIsRefusedWithoutWaiting)
{
    IdleFifo fifo;
    fifo.dir.Write("one.etx", "One\n===\nx\n");
    fifo.dir.Write("sub/two.etx", "Two\n===\nx\n");
    struct Case {
        std::string path;
        Rows rows;
        std::string problem;
    } cases[] = {
        {fifo.dir.Write("list.ctt", "Title: L\none.etx; One\nfifo.etx; Pipe\n"),
         {"0 0 -1 0 One", "1 1 0 2 One", "2 0 -1 0 Pipe"},
         "fifo.etx is a named pipe: a pipe is read only as standard input (stdin:)"},
        {fifo.dir.Write("folder.ctt", "Title: L\nsub; Folder\n"), {"0 0 -1 0 Folder"}, "sub is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        test::LoadedText text;
        EXPECT_EQ(text.Load(c.path), c.rows);
        EXPECT_EQ(text.result, ParseResult::Failed);
        EXPECT_EQ(LoadProblemText(text.loader.Problem()), c.problem);
    }
}

TEST(LoaderThread, PipeResultDoesNotDependOnHowTheWriterCutsItsChunks)
{
    struct Case {
        std::vector<std::string> chunks;
        Rows expected;
    } cases[] = {
        {{"Ti", "tle: C\n", "a.etx; A\n"}, {"0 0 -1 0 A", "1 1 0 2 A"}},
        {{"Ab\n=", "=\nbody\n"}, {"0 0 -1 7 (No Contents)", "1 1 0 5 Ab"}},
        {{"x\n\x81", "\xa3N\n"}, {"0 0 -1 7 (No Contents)", "1 1 0 2 (Top)", "2 3 0 0 (Notes)", "3 5 2 0 N"}},
    };
    for (const Case& c : cases) {
        IdleFifo fifo;
        fifo.dir.Write("a.etx", "A\n=\nx\n");
        test::LoadedText text;
        ASSERT_TRUE(fifo.OpenAsInput(text.loader));
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            if (i == 0)
                fifo.OpenWriter(c.chunks[0]);
            else
                ASSERT_GT(::write(fifo.writer, c.chunks[i].data(), c.chunks[i].size()), 0);
            std::this_thread::sleep_for(30ms);
        }
        ::close(fifo.writer);
        fifo.writer = -1;
        text.loader.WaitForEnd();
        EXPECT_EQ(text.tree.Rows(), c.expected);
    }
}

TEST(Document, SecondOpenWhileTheFirstLoadsShowsOnlyTheSecond)
{
    test::TempDir dir;
    std::string second = dir.Write("second.etx", "Second\n======\nbody\n");
    // The first comes through a pipe whose writer stays: it loads until the
    // second open stops it.
    IdleFifo fifo;
    test::RecordingObserver tree;
    Document document;
    document.m_contents.AddObserver(tree);
    {
        test::StandardInputFrom input(fifo.Reader());
        ASSERT_TRUE(document.Open(kStandardInputPath));
    }
    fifo.OpenWriter(ManyHeadings(20));
    while (tree.Rows().size() < 10)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(document.IsLoading());
    ASSERT_TRUE(document.Open(second));
    EXPECT_EQ(tree.m_clears, 2);  // one per open
    document.m_loader.WaitForEnd();
    EXPECT_EQ(tree.Rows(), (Rows{"0 0 -1 7 (No Contents)", "1 1 0 5 Second"}));
    EXPECT_EQ(document.Path(), second);
    EXPECT_EQ(document.Title(), "second.etx");
    // The first load's parsers were freed with its entries.
    EXPECT_EQ(document.m_loader.m_parsers.size(), 1u);
}

// A tree that also notes the threads its entries arrive on.
struct ThreadNotingTree : test::RecordingObserver {
    void Added(const ContentsEntry& entry) override
    {
        threads.insert(std::this_thread::get_id());
        RecordingObserver::Added(entry);
    }
    std::set<std::thread::id> threads;
};

// Read, for the headless modes, parses a whole collection on the calling
// thread; what it cannot open changes nothing, as with Open.
TEST(Document, ReadLoadsToTheEndOnTheCallingThread)
{
    test::TempDir dir;
    dir.Write("one.etx", "One\n===\nbody\n");
    const std::string list = dir.Write("list.ctt", "Title: Shelf\none.etx; First\n");
    ThreadNotingTree tree;
    Document document;
    document.m_contents.AddObserver(tree);
    ParseResult result = ParseResult::Stopped;
    ASSERT_TRUE(document.Read(list, result));
    EXPECT_EQ(result, ParseResult::Done);
    EXPECT_FALSE(document.IsLoading());
    const Rows rows{"0 0 -1 0 First", "1 1 0 5 One"};
    EXPECT_EQ(tree.Rows(), rows);
    EXPECT_EQ(tree.threads, std::set<std::thread::id>{std::this_thread::get_id()});

    result = ParseResult::Stopped;
    EXPECT_FALSE(document.Read(dir.Path() + "/missing.etx", result));
    EXPECT_EQ(result, ParseResult::Stopped);
    EXPECT_EQ(LoadProblemText(document.Problem()),
              "cannot open " + dir.Path() + "/missing.etx: No such file or directory");
    EXPECT_EQ(tree.Rows(), rows);
    EXPECT_EQ(document.Path(), list);
}

// What cannot be opened leaves the shown document as it was, and it opens
// again afterwards.
TEST(Document, FailedOpenKeepsTheShownDocument)
{
    test::TempDir dir;
    const std::string shown = dir.Write("shown.etx", "Shown\n=====\nbody\n");
    dir.Write("empty.etx", "");
    const std::string fifo = dir.Path() + "/fifo.etx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Rows rows{"0 0 -1 7 (No Contents)", "1 1 0 5 Shown"};
    test::RecordingObserver tree;
    Document document;
    document.m_contents.AddObserver(tree);
    ASSERT_TRUE(document.Open(shown));
    document.m_loader.WaitForEnd();
    ASSERT_EQ(tree.Rows(), rows);
    struct {
        std::string path, reason;
    } cases[] = {
        {dir.Path() + "/missing.etx", "cannot open " + dir.Path() + "/missing.etx: No such file or directory"},
        {dir.Path() + "/empty.etx", dir.Path() + "/empty.etx is empty"},
        {dir.Path(), dir.Path() + " is not a regular file"},
        // Opened without waiting for a writer, and refused.
        {fifo, fifo + " is a named pipe: a pipe is read only as standard input (stdin:)"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(document.Open(c.path)) << c.path;
        EXPECT_EQ(LoadProblemText(document.Problem()), c.reason);
        EXPECT_EQ(tree.Rows(), rows) << c.path;
        EXPECT_EQ(tree.m_clears, 1) << c.path;
        EXPECT_EQ(document.Path(), shown);
        EXPECT_NE(document.m_contents.FindBySerial(1), nullptr);
    }
    ASSERT_TRUE(document.Open(shown));
    document.m_loader.WaitForEnd();
    EXPECT_EQ(tree.Rows(), rows);
    EXPECT_EQ(LoadProblemText(document.Problem()), "");

    document.Clear();
    EXPECT_EQ(tree.Rows(), Rows{});
    EXPECT_EQ(document.m_contents.Count(), 0);
    EXPECT_EQ(document.Path(), "");
}

}  // namespace
}  // namespace orvex
