#include "app/HeadlessToc.h"

#include "app/HeadlessOutput.h"
#include "ui/TextFactsText.h"

#include "document/Document.h"
#include "document/NotationSource.h"
#include "document/SetextParser.h"
#include "resources/LoadProblemText.h"
#include "platform/TextFormat.h"

#include "platform/HeapTuning.h"

#include <charconv>
#include <glib/gi18n.h>

namespace orvex {

namespace {

// Printed lines are gathered up to this size before they are written.
constexpr std::size_t kOutputChunk = 256 * 1024;

// Prints each entry as the list adds it, on the thread that loads (this
// one): "SERIAL\tKIND\tPARENT\tLENGTH\tTITLE". Placeholders print their
// English titles under every locale.
class PrintingObserver : public ContentsObserver {
public:
    explicit PrintingObserver(HeadlessOutput& out) : m_out(out) { m_lines.reserve(kOutputChunk + 4096); }

    void EntriesAdded(const ContentsList& list, int first, int end) override
    {
        for (int serial = first; serial < end; ++serial)
            Print(*list.FindBySerial(serial));
        if (m_lines.size() >= kOutputChunk)
            Flush();
    }

    // Writes the lines gathered so far.
    void Flush()
    {
        m_out.Write(m_lines);
        m_lines.clear();
    }

private:
    void Print(const ContentsEntry& entry)
    {
        // The four numbers and their tabs go in at once: a million entries
        // make this the listing's inner loop.
        char head[4 * 12 + 4];
        char* at = head;
        for (const long value :
             {long{entry.m_serial}, static_cast<long>(entry.m_kind), long{entry.m_parent}, StoredLength(entry)}) {
            at = std::to_chars(at, head + sizeof head - 1, value).ptr;
            *at++ = '\t';
        }
        m_lines.append(head, static_cast<std::size_t>(at - head));
        // The title as the listing has always printed it: UTF-8, up to a NUL.
        const std::size_t title = m_lines.size();
        m_lines += entry.m_title;
        if (const std::size_t nul = m_lines.find('\0', title); nul != std::string::npos)
            m_lines.resize(nul);
        m_lines += '\n';
    }

    // LENGTH: the bytes the body takes in the file or stream as stored. A
    // translated e-text's entries give their length as the Shift-JIS
    // translation did.
    static long StoredLength(const ContentsEntry& entry)
    {
        if (entry.m_parser && entry.m_parser->IsTranslated() && entry.m_text)
            return static_cast<long>(
                entry.m_parser->Text()->TranslatedLength(entry.m_text, static_cast<std::size_t>(entry.m_length)));
        const TextSource* text = entry.m_parser ? entry.m_parser->Text() : nullptr;
        return text ? static_cast<long>(text->StoredLength(entry.m_text, static_cast<std::size_t>(entry.m_length)))
                    : long{entry.m_length};
    }

    HeadlessOutput& m_out;
    std::string m_lines;
};

}  // namespace

int RunHeadlessToc(const std::string& path, std::FILE* out, std::FILE* errors, const TextOptions& options)
{
    KeepOneHeap();
    HeadlessOutput output(out);
    PrintingObserver printer(output);
    Document document;
    // Each entry is printed as it comes and never looked at again.
    document.m_contents.SetKeepOnlyNewest(true);
    document.m_contents.AddObserver(printer);
    LoaderThread& loader = document.m_loader;
    loader.m_options = options;
    loader.m_options.keepWholeText = false;

    ParseResult result = ParseResult::Failed;
    document.Read(path, result);
    printer.Flush();
    const bool written = output.Finish(errors);
    if (result != ParseResult::Failed) {
        const std::string note = UnshownNote(loader.Facts().unshown);
        if (!note.empty())
            std::fprintf(errors, "orvex: %s\n", note.c_str());
    }
    std::string reason = LoadProblemText(document.Problem());
    if (result == ParseResult::Done && reason.empty())
        return written ? 0 : 1;
    if (reason.empty())
        reason = FormatText(result == ParseResult::Stopped ? _("%s was not read to its end: stopped")
                                                           : _("%s cannot be loaded"),
                            path.c_str());
    std::fprintf(errors, "orvex: %s\n", reason.c_str());
    return 1;
}

}  // namespace orvex
