#include "layout/LineText.h"

#include "layout/DrawnText.h"
#include "layout/FontTypes.h"
#include "layout/LayoutLine.h"

namespace orvex {

namespace {

void AppendText(std::string& out, const Byte* p, const Byte* end)
{
    const Byte* start = p;
    for (; p < end; ++p) {
        if (*p == '\n' || *p == '\r') {
            out += DrawnTextUtf8(start, p - start);
            start = p + 1;
        }
    }
    out += DrawnTextUtf8(start, end - start);
}

}  // namespace

std::string ShownTextUtf8(const std::string& text)
{
    std::string out;
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    AppendText(out, p, p + text.size());
    return out;
}

std::string LineTextUtf8(const LayoutLine& line)
{
    std::string out;
    if (line.Image) {
        int width = 0;
        int height = 0;
        line.Image->Size(width, height);
        out += "[image " + std::to_string(width) + "x" + std::to_string(height) + "]";
    }
    for (const auto& run : line.Runs.Items()) {
        if (run->IsText()) {
            const auto& text = static_cast<const TextRun&>(*run);
            const int kind = StyleKindOf(text.Style);
            if (kind == BulletSymbol || kind == MonoSymbol)
                out += SymbolTextUtf8(text.Start, static_cast<int>(text.End - text.Start));
            else
                AppendText(out, text.Start, text.End);
        } else if (const auto* ruby = dynamic_cast<const RubyRun*>(run.get())) {
            out += ruby->Base;
            out += "\u300A";  // 《
            out += ruby->Ruby;
            out += "\u300B";  // 》
        }
    }
    return out;
}

}  // namespace orvex
