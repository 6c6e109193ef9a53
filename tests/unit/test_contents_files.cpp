/*
 * Loads contents files, lists that name texts and further lists, and checks the entries they give,
 * the final result and the wording of the reason when loading stops. The files are written to a
 * temporary folder and loaded through test::LoadedText, which hands back the entries as rows of
 * text. A table of cases covers the rules for names, groups and failures. The tests after it hold
 * the cost down: processor time, resident memory, live mappings, stack and descriptors. Several of
 * these figures belong to the whole process, so they are compared with a reading taken just before
 * the load.
 */
#include "DocumentTestSupport.h"
#include "document/MappedFileSource.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace orvex {
namespace {

using Rows = std::vector<std::string>;

// One load: the files to write, then everything it must produce. The folder's path is known only
// when the test runs, hence the "@" in the expected texts.
struct ContentsCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::pair<const char*, std::string>> files;  // written into one folder; the first is opened
    // A row is serial, level, parent's serial (-1 for none), body length in bytes, title. "4 1 3 2
    // B" is entry 4 at level 1 under entry 3, with the two bytes "y\n" and the title B.
    Rows expected;                                           // "@" stands for the folder
    ParseResult result;
    // Compared in full, so a case that ends in Done needs "" here.
    const char* reason;  // "@" stands for the folder
};

// Puts the folder's path in place of each "@": with "/tmp/t", "@/sub/missing.etx" becomes
// "/tmp/t/sub/missing.etx". Every search starts again at the front, so the path itself must hold
// no "@", or the loop would not end.
std::string Expand(std::string text, const std::string& dir)
{
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, dir);
    return text;
}

// Carries only the parameter. The plain TEST cases below share the name but not this class: the
// table's tests run under the suite Cases/ContentsFiles.
class ContentsFiles : public testing::TestWithParam<ContentsCase> {};

// Writes all files before loading, since a list may name files that come after it in the table.
// Rows are compared for failing cases too: the entries made before the failure stay in the list.
TEST_P(ContentsFiles, LoadTheirListedFiles)
{
    test::TempDir dir;
    std::string first;
    for (const auto& [name, bytes] : GetParam().files) {
        std::string path = dir.Write(name, bytes);
        if (first.empty())
            first = path;
    }
    test::LoadedText text;
    Rows rows = text.Load(first);
    Rows expected;
    for (const std::string& row : GetParam().expected)
        expected.push_back(Expand(row, dir.Path()));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(text.result, GetParam().result);
    EXPECT_EQ(LoadProblemText(text.loader.Problem()), Expand(GetParam().reason, dir.Path()));
}

// Each text is a title underlined with "=" and a two-byte body, which is the 2 in the expected
// rows. The titles differ, so a row tells which file was read.
const std::pair<const char*, std::string> kA{"a.etx", "A\n=\nx\n"};
const std::pair<const char*, std::string> kB{"b.etx", "B\n=\ny\n"};
const std::pair<const char*, std::string> kC{"c.etx", "C\n=\nz\n"};

// Each listed line gives a group at level 0 and, below it, the entries of its file; an inner
// list's groups start at level 0 again. Some files exist only to be left out: b.etx after the
// missing file, c.etx after the empty line, and the outer b.etx, whose title would be B instead of
// Inner. A failing file still leaves its group row, because the group is added before the file is
// opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentsFiles,
    testing::Values(ContentsCase{"Nested",
                                 {{"top.ctt", "Title: Coll\na.etx; Group A\nsub.ctt;\tGroup S\n"},
                                  {"sub.ctt", "Title: Sub\nb.etx;Group B\n"},
                                  kA,
                                  kB},
                                 {"0 0 -1 0 Group A", "1 1 0 2 A", "2 0 -1 0 Group S", "3 0 -1 0 Group B", "4 1 3 2 B"},
                                 ParseResult::Done,
                                 ""},
                    ContentsCase{"MissingFileEndsTheList",
                                 {{"top.ctt", "Title: C\na.etx; G\nmissing.etx ; M\nb.etx; B\n"}, kA, kB},
                                 {"0 0 -1 0 G", "1 1 0 2 A", "2 0 -1 0 M", "3 1 2 0 File Not Found: @/missing.etx"},
                                 ParseResult::Failed,
                                 "cannot open missing.etx: No such file or directory"},
                    // The inner list's names are its own folder's, whatever the outer list's.
                    ContentsCase{"NamesResolveInTheFolderOfTheList",
                                 {{"top.ctt", "Title: T\nsub/inner.ctt; S\n"},
                                  {"sub/inner.ctt", "Title: I\nb.etx; B\nmissing.etx; M\n"},
                                  {"sub/b.etx", "Inner\n=====\ny\n"},
                                  kB},
                                 {"0 0 -1 0 S", "1 0 -1 0 B", "2 1 1 2 Inner", "3 0 -1 0 M",
                                  "4 1 3 0 File Not Found: @/sub/missing.etx"},
                                 ParseResult::Failed,
                                 "cannot open missing.etx: No such file or directory"},
                    ContentsCase{"QuotedSemicolonBelongsToTheName",
                                 {{"top.ctt", "Title: C\n\"x;y.etx\"; Q\n"}, {"x;y.etx", "Q\n=\nq\n"}},
                                 {"0 0 -1 0 Q", "1 1 0 2 Q"},
                                 ParseResult::Done,
                                 ""},
                    ContentsCase{"EmptyLineEndsTheList",
                                 {{"top.ctt", "Title: C\na.etx; A\r\nb.etx; B\r\n\r\nc.etx; C\r\n"}, kA, kB, kC},
                                 {"0 0 -1 0 A", "1 1 0 2 A", "2 0 -1 0 B", "3 1 2 2 B"},
                                 ParseResult::Done,
                                 ""},
                    ContentsCase{"TrailingBlanksAndFullStopsIgnored",
                                 {{"top.ctt", "Title: C\na.etx. . ;\n"}, kA},
                                 {"0 0 -1 7 (No Contents)", "1 1 0 2 A"},
                                 ParseResult::Done,
                                 ""},
                    ContentsCase{"ShiftJisNameOpensUtf8File",
                                 {{"top.ctt", "Title: C\n\x93\xfa\x96\x7b.etx; J\n"},
                                  {"\xe6\x97\xa5\xe6\x9c\xac.etx", "J\n=\nj\n"}},
                                 {"0 0 -1 0 J", "1 1 0 2 J"},
                                 ParseResult::Done,
                                 ""},
                    ContentsCase{"ListsItself",
                                 {{"self.ctt", "Title: S\nself.ctt; Again\na.etx; A\n"}, kA},
                                 {"0 0 -1 0 Again"},
                                 ParseResult::Failed,
                                 "self.ctt is already being read: a contents file lists itself"},
                    ContentsCase{"ListEachOther",
                                 {{"p.ctt", "Title: P\nq.ctt; Q\n"}, {"q.ctt", "Title: Q\np.ctt; P\n"}},
                                 {"0 0 -1 0 Q", "1 0 -1 0 P"},
                                 ParseResult::Failed,
                                 "p.ctt is already being read: a contents file lists itself"},
                    ContentsCase{"NothingAfterTitle",
                                 {{"top.ctt", "Title:  "}},
                                 {},
                                 ParseResult::Failed,
                                 "@/top.ctt has nothing after \"Title:\""},
                    ContentsCase{"EmptyListedFileFails",
                                 {{"top.ctt", "Title: C\ne.etx; E\na.etx; A\n"}, {"e.etx", ""}, kA},
                                 {"0 0 -1 0 E"},
                                 ParseResult::Failed,
                                 "e.etx is empty"}),
    [](const auto& info) { return info.param.name; });

TEST(ContentsFiles, ACollectionWrittenOnWindowsLoadsFully)
{
    // Backslashes, names in another case, CRLF line ends, and a Japanese
    // name stored in UTF-8 while the list has it in Shift-JIS.
    test::TempDir dir;
    ASSERT_EQ(::mkdir((dir.Path() + "/Part").c_str(), 0755), 0);
    dir.Write("Part/one.etx", "One\r\n===\r\nfirst\r\n");
    // The bytes E8 A1 A8 are 表 in UTF-8; the list below names it by its Shift-JIS bytes 95 5C.
    dir.Write("Part/\xe8\xa1\xa8.etx", "Two\r\n===\r\nsecond\r\n");
    dir.Write("THREE.etx", "Three\r\n=====\r\nthird\r\nSub\r\n---\r\nmore\r\n");
    // The second byte of 表 in Shift-JIS is 5C, the same as a backslash. Separators must therefore
    // be found character by character, or the name would be cut in two.
    const std::string list = dir.Write("win.ctt",
                                       "Title: Win\r\nPART\\ONE.ETX; G1\r\npart\\\x95\x5C.ETX; G2\r\n"
                                       "three.etx; G3\r\n");
    test::LoadedText text;
    // Lengths count the CRLF: "first\r\n" is 7 bytes and "second\r\n" is 8. The heading underlined
    // with "-" comes one level below Three, as entry 6 under entry 5.
    EXPECT_EQ(text.Load(list),
              (Rows{"0 0 -1 0 G1", "1 1 0 7 One", "2 0 -1 0 G2", "3 1 2 8 Two", "4 0 -1 0 G3", "5 1 4 7 Three",
                    "6 2 5 6 Sub"}));
    EXPECT_EQ(text.result, ParseResult::Done);
    EXPECT_EQ(LoadProblemText(text.loader.Problem()), "");
}

// The processor time of the whole process so far (every thread), in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // System time counts as well, since reading folders is largely work of the kernel.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// On a file system that tells case apart, no listed name matches its file directly, so each one
// needs the search that ignores case.
TEST(ContentsFiles, FiveThousandNamesInAnotherCaseReadTheirFolderOnce)
{
    // Each name once listed the whole folder again: 3.1 s for 5,000 names.
    test::TempDir dir;
    constexpr int kCount = 5000;
    std::string list = "Title: Many\n";
    // Counting from 10000 keeps every number at five digits, text10000 to text14999.
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "text" + std::to_string(10000 + i) + ".etx";
        dir.Write(name, "T\n=\nx\n");
        list += "TEXT" + std::to_string(10000 + i) + ".ETX; G\n";
    }
    test::LoadedText text;
    // Processor time, not elapsed time, so that waiting for the disk or for other programs does
    // not fail the test. The files are already written; only the list itself is written inside the
    // measured span.
    const double before = ProcessorSeconds();
    const Rows rows = text.Load(dir.Write("many.ctt", list));
    const double spent = ProcessorSeconds() - before;
    EXPECT_EQ(text.result, ParseResult::Done);
    EXPECT_EQ(LoadProblemText(text.loader.Problem()), "");
    // Each name gives a group and one text, so the last row is entry 9999 under group 9998.
    ASSERT_EQ(rows.size(), 2u * kCount);
    EXPECT_EQ(rows.back(), std::to_string(2 * kCount - 1) + " 1 " + std::to_string(2 * kCount - 2) + " 2 T");
    // Generous: it takes about 0.1 s now.
    EXPECT_LT(spent, 1.5);
}

// Resident memory of the process now, in bytes.
std::size_t ResidentBytes()
{
    // The first two numbers in statm are the total and the resident size, both in pages; the
    // return below turns pages into bytes. A failed read gives 0.
    std::size_t total = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu %zu", &total, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(ContentsFiles, ATextListedManyTimesIsReadOnceAndShared)
{
    // A 684-byte list naming one 20 MB text 40 times once took 1.4 GB. Here
    // 8 MB of UTF-8, which is converted into memory of the reader's own.
    test::TempDir dir;
    std::string text = "Big\n===\n";
    // A line is eight characters of three bytes and a line end, 25 bytes; the loop stops at the
    // first size of 8 MiB or more.
    while (text.size() < (8u << 20))
        text +=
            "\xe5\x90\xbe\xe8\xbc\xa9\xe3\x81\xaf\xe7\x8c\xab\xe3\x81\xa7\xe3\x81\x82\xe3\x82\x8b\xe3\x80\x82\n";  // 吾輩は猫である。
    dir.Write("big.etx", text);
    // What one listing of it takes, measured in this run (a sanitizer's
    // shadow memory grows both alike).
    std::size_t one = 0;
    {
        // Lives only in this block, so its memory is not in use by the loader when the forty
        // listings are measured.
        test::LoadedText single;
        const std::size_t before = ResidentBytes();
        ASSERT_EQ(single.Load(dir.Write("one.ctt", "Title: One\nbig.etx; G\n")).size(), 2u);
        one = ResidentBytes() - before;
    }
    std::string list = "Title: Forty\n";
    // The two spellings alternate, so sharing has to recognise the file and not merely the same
    // name.
    for (int i = 0; i < 40; ++i)
        list += (i % 2 ? "BIG.ETX; G\n" : "big.etx; G\n");
    test::LoadedText loaded;
    const std::size_t before = ResidentBytes();
    const Rows rows = loaded.Load(dir.Write("forty.ctt", list));
    const std::size_t grown = ResidentBytes() - before;
    EXPECT_EQ(loaded.result, ParseResult::Done);
    EXPECT_EQ(LoadProblemText(loaded.loader.Problem()), "");
    ASSERT_EQ(rows.size(), 80u);
    // Confirms that the text was taken for UTF-8, so the measured load went through the
    // conversion.
    EXPECT_EQ(loaded.loader.m_parsers.back().Facts().encoding, TextEncoding::Utf8);
    // Every listing shows the same bytes: those of the first reading.
    const ContentsEntry* first = loaded.list.FindBySerial(1);
    // Groups have the even serials and texts the odd ones, 1 to 79.
    for (int i = 1; i < 80; i += 2) {
        const ContentsEntry* entry = loaded.list.FindBySerial(i);
        ASSERT_NE(entry, nullptr);
        // Compares addresses, not contents: equal bytes in a second copy would fail.
        EXPECT_EQ(entry->m_text, first->m_text) << i;
        EXPECT_EQ(entry->m_length, first->m_length) << i;
    }
    // In Shift-JIS a line takes 17 bytes instead of 25, so 8 MiB shrinks to about 5.7 million
    // bytes, still above the 5,242,880 asked for here.
    EXPECT_GT(first->m_length, 5 << 20);
    // Makes sure the single load was really measured; with a figure near zero the next limit would
    // mean nothing. Forty separate copies would come to about 40 times it, far over the 3 allowed.
    EXPECT_GT(one, text.size() / 2);
    EXPECT_LT(grown, 3 * one) << grown << " for 40 listings, " << one << " for one";
}

TEST(ContentsFiles, ACollectionPastItsMemoryBudgetStopsWithTheReason)
{
    test::TempDir dir;
    const std::string body(60000, 'x');
    dir.Write("a.etx", "A\n=\n" + body);
    dir.Write("b.etx", "B\n=\n" + body);
    // The opened file is always read; a file listed again costs nothing.
    const std::string list = dir.Write("list.ctt", "Title: L\na.etx; A\na.etx; Again\nb.etx; B\n");
    test::LoadedText loaded;
    // Each file is 60,004 bytes: a.etx fits in 100,000, but b.etx would bring the sum to 120,008.
    // The second listing of a.etx adds nothing, so loading stops only at b.etx, after its group
    // row.
    loaded.loader.SetMemoryBudget(100000);
    EXPECT_EQ(loaded.Load(list),
              (Rows{"0 0 -1 0 A", "1 1 0 60000 A", "2 0 -1 0 Again", "3 1 2 60000 A", "4 0 -1 0 B"}));
    EXPECT_EQ(loaded.result, ParseResult::Failed);
    EXPECT_EQ(LoadProblemText(loaded.loader.Problem()),
              "b.etx is not read: the texts of the collection would take more than half of the memory");
    EXPECT_GE(LoaderThread::DefaultMemoryBudget(), std::uint64_t{1} << 30);
}

TEST(ContentsFiles, TextsPastTheMappingBudgetAreReadSoACollectionOfAnyCountLoads)
{
    // More than about 65,500 listed texts over 64 KiB once failed: "cannot
    // be mapped: Cannot allocate memory". A budget of three mappings stands
    // for the system's here.
    test::TempDir dir;
    constexpr int kCount = 12;
    std::string list = "Title: Many\n";
    for (int i = 0; i < kCount; ++i) {
        const std::string title = "T" + std::to_string(10 + i);
        // The padding takes each file past 64 KiB, and the title in the body shows later that
        // every entry points at its own text.
        dir.Write(title + ".etx", title + "\n===\nbody " + title + "\n" + std::string(70000, 'x') + "\n");
        list += title + ".etx; G\n";
    }
    // The count covers the whole process, so the budget and the checks below are relative to it.
    const int before = MappedFileSource::Live();
    test::LoadedText loaded;
    loaded.loader.SetMappingBudget(before + 3);
    const Rows rows = loaded.Load(dir.Write("many.ctt", list));
    EXPECT_EQ(loaded.result, ParseResult::Done);
    EXPECT_EQ(LoadProblemText(loaded.loader.Problem()), "");
    ASSERT_EQ(rows.size(), 2u * kCount);
    // Three of the twelve texts are mapped and the other nine were read into memory, yet all have
    // their rows.
    EXPECT_EQ(MappedFileSource::Live(), before + 3);
    for (int i = 0; i < kCount; ++i) {
        const ContentsEntry* entry = loaded.list.FindBySerial(2 * i + 1);
        ASSERT_NE(entry, nullptr);
        // The text is taken by length: "body T10" is 8 bytes. With its line end, the padding and
        // the last line end, the entry is 70,010 bytes long.
        const std::string body(reinterpret_cast<const char*>(entry->m_text), 8);
        EXPECT_EQ(body, "body T" + std::to_string(10 + i)) << i;
        EXPECT_EQ(entry->m_length, 8 + 1 + 70000 + 1) << i;
    }
    // Clearing the document ends the mappings while the loader still exists, so the entries' texts
    // have to be checked before this.
    loaded.document.Clear();
    EXPECT_EQ(MappedFileSource::Live(), before);
}

TEST(ContentsFiles, FiveThousandNestedContentsFilesLoadWithoutExhaustingTheStack)
{
    // Each level once took a few kilobytes of the loader thread's stack:
    // about 1,700 levels filled it.
    test::TempDir dir;
    constexpr int kDepth = 5000;
    // Each file lists only the next one, d0 to d4999, which makes a chain as deep as the count.
    for (int i = 0; i < kDepth; ++i)
        dir.Write("d" + std::to_string(i) + ".ctt",
                  "Title: D\nd" + std::to_string(i + 1) + ".ctt; L" + std::to_string(i) + "\n");
    // A plain text despite its .ctt name: it has no "Title:" line, so it ends the chain.
    dir.Write("d" + std::to_string(kDepth) + ".ctt", "Leaf\n====\nx\n");
    test::LoadedText text;
    const Rows rows = text.Load(dir.Path() + "/d0.ctt");
    EXPECT_EQ(text.result, ParseResult::Done);
    EXPECT_EQ(LoadProblemText(text.loader.Problem()), "");
    ASSERT_EQ(rows.size(), kDepth + 1u);
    // Groups stay at level 0 however deep their list is; only the leaf has a parent, the last
    // group.
    EXPECT_EQ(rows[kDepth - 1], "4999 0 -1 0 L4999");
    EXPECT_EQ(rows[kDepth], "5000 1 4999 2 Leaf");
    EXPECT_EQ(text.loader.m_parsers.size(), kDepth + 1u);
}

TEST(ContentsFiles, OneParserPerFileAndTheCollectionTitle)
{
    test::TempDir dir;
    dir.Write("a.etx", "A\n=\nx\n");
    dir.Write("b.etx", "B\n=\ny\n");
    test::LoadedText text;
    // The tab and the space after "Title:" are not part of the collection's title.
    text.Load(dir.Write("top.ctt", "Title:\t My books\na.etx; A\nb.etx; B\n"));
    EXPECT_EQ(text.result, ParseResult::Done);
    EXPECT_EQ(text.loader.m_parsers.size(), 3u);
    EXPECT_EQ(text.list.m_title, "My books");
    // Group entries have no parser; a file's entries have their own.
    EXPECT_EQ(text.list.FindBySerial(0)->m_parser, nullptr);
    // The first parser is the list's own and the second is that of a.etx. Entries are tied to
    // parsers by address, so the container must not move its elements as it grows.
    EXPECT_EQ(text.list.FindBySerial(1)->m_parser, &*std::next(text.loader.m_parsers.begin()));
    EXPECT_EQ(text.list.FindBySerial(3)->m_parser, &text.loader.m_parsers.back());
}

TEST(ContentsFiles, NoDescriptorLeftIsReportedAsItselfNotAsAMissingFile)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers probe memory through a pipe of their own (UBSan's type
    // check among them): with no descriptor left they take every object for
    // a bad one.
    GTEST_SKIP() << "the sanitizers need free descriptors of their own";
#endif
    // The list comes through a pipe, which holds its descriptor to the end;
    // every other descriptor is taken, so the listed file cannot be opened.
    test::TempDir dir;
    // Listed by its full path, because a list from a pipe gives no folder to look in.
    const std::string listed = dir.Write("a.etx", "A\n=\nx\n");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string list = "Title: C\n" + listed + "; G\n";
    // Written whole before anything reads, which works because the few bytes fit in the pipe's
    // buffer. The writing end is then closed so that the reader meets the end of the list.
    ASSERT_EQ(::write(fds[1], list.data(), list.size()), static_cast<ssize_t>(list.size()));
    ::close(fds[1]);
    test::LoadedText text;
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // Only the soft limit is lowered; the hard one stays, so the saved value can be set again.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    // Opens until the limit refuses another, which leaves no descriptor free below 64.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    ASSERT_TRUE(text.loader.Begin(fds[0], {}));
    // The descriptors are given back only after loading has ended; freed earlier, one could let
    // the listed file open.
    text.loader.WaitForEnd();
    for (int fd : taken)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    text.result = text.loader.Result();
    EXPECT_EQ(text.tree.Rows(), Rows{"0 0 -1 0 G"});
    // The system's own reason must come through, not the "File Not Found" row that a missing file
    // gets.
    EXPECT_EQ(LoadProblemText(text.loader.Problem()), "cannot open " + listed + ": Too many open files");
}

}  // namespace
}  // namespace orvex
