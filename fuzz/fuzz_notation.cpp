// Arbitrary bytes as a text in the e-text notation: translated as a whole
// and as a stream cut into small chunks (which must agree), then loaded as a
// document read in the notation, and each entry laid out in both writing
// directions, so the sanitizers see any bad range in the translation, the
// internal markers or their layout.
#include "document/Document.h"
#include "document/NotationSource.h"
#include "layout/BodyLayout.h"
#include "layout/DisplaySettings.h"
#include "render/FixedMetricsDevice.h"
#include "tests/unit/ChunkSource.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace orvex;

std::string Translated(const std::string& bytes, std::size_t chunk)
{
    NotationSource source(std::make_unique<test::ChunkSource>(bytes, chunk));
    while (source.ReadMore()) {
    }
    // Nothing short of 2 GiB is cut off, however much the notes add.
    if (source.IsTruncated())
        std::abort();
    return std::string(reinterpret_cast<const char*>(source.Data()), source.Size());
}

DisplaySettings* g_settings = nullptr;
std::string g_path;

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FixedMetricsDevice device;  // the settings measure their fonts on it
    g_settings = new DisplaySettings(device);
    g_path = "/tmp/orvex-fuzz-notation-" + std::to_string(::getpid()) + ".etx";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t chunk = 1 + data[0] % 7;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (Translated(text, text.size() + 1) != Translated(text, chunk))
        std::abort();

    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    Document document;
    ContentsList& list = document.m_contents;
    LoaderThread& loader = document.m_loader;
    loader.m_options.format = FormatChoice{false, TextFormat::Notation};
    if (!document.Open(g_path))
        return 0;
    loader.WaitForEnd();
    for (int serial = 0; serial < list.Count() && serial < 8; ++serial) {
        const ContentsEntry* entry = list.FindBySerial(serial);
        for (int vertical = 0; vertical < 2; ++vertical) {
            g_settings->Vertical = vertical;
            FixedMetricsDevice device;
            BodyLayout layout;
            layout.AttachSettings(g_settings);
            layout.LayOutEntry(*entry, device);
            for (const LayoutLine& line : layout.Lines())
                if (line.Offset < 0 || line.Offset > g_settings->WidthNormal + g_settings->WidthMax)
                    std::abort();
        }
    }
    return 0;
}
