// Arbitrary bytes through the document parser: as a setext text from a disk
// file, as the same text from a pipe, and as the list of a contents file
// (the bytes after "Title:") whose listed names may name the other inputs,
// itself included.
#include "document/Document.h"
#include "platform/FileHandle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using namespace orvex;

// Reads every entry's title and body as the list tells of it, so the
// sanitizers see bad ranges; checks that each parent came earlier.
class CheckingObserver : public ContentsObserver {
public:
    void EntriesAdded(const ContentsList& list, int first, int end) override
    {
        for (int serial = first; serial < end; ++serial) {
            const ContentsEntry* entry = list.FindBySerial(serial);
            if (!entry || entry->m_serial != serial || entry->m_length < 0 || (entry->m_length > 0 && !entry->m_text) ||
                entry->m_parent >= serial || entry->m_parent < -1 || entry->m_title.data()[entry->m_title.size()] != 0)
                std::abort();
            unsigned sum = 0;
            for (int i = 0; i < entry->m_length; ++i)
                sum += entry->m_text[i];
            for (char c : entry->m_title)
                sum += static_cast<unsigned char>(c);
            m_sum += sum;
        }
    }
    unsigned m_sum = 0;
};

std::string g_folder;  // ours, ending in "/": the inputs lie here, listed names resolve here

bool WriteFile(const std::string& name, const std::string& bytes)
{
    std::FILE* f = std::fopen((g_folder + name).c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void ParseOne(int file, const char* name)
{
    if (file < 0)
        return;
    CheckingObserver observer;
    Document document;
    document.m_contents.AddObserver(observer);
    document.m_loader.RunNested(file, name, g_folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static char dir[] = "/tmp/orvex-fuzz-XXXXXX";
    if (!::mkdtemp(dir))
        std::abort();
    g_folder = std::string(dir) + "/";
    WriteFile("a.etx", "A\n=\n.. _n Note: x\n");
    WriteFile("b.ctt", "Title: B\na.etx; A\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!WriteFile("input.etx", bytes) || !WriteFile("input.ctt", "Title: " + bytes))
        return 0;
    ParseOne(OpenFileForRead(g_folder + "input.etx"), "input.etx");
    ParseOne(OpenFileForRead(g_folder + "input.ctt"), "input.ctt");

    // A pipe large enough to hold the whole input, closed by its writer.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 0;
    ::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(size + 4096));
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = ::write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fds[1]);
    if (written == size)
        ParseOne(fds[0], "stdin:");
    else
        ::close(fds[0]);
    return 0;
}
