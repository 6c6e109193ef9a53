#include "layout/RunList.h"

#include "layout/DisplaySettings.h"
#include "platform/Utf8.h"

namespace orvex {

void RunList::AddRun(std::unique_ptr<BodyRun> run, int advance)
{
    run->Advance = advance;
    m_runs.push_back(std::move(run));
    Advance += advance;
}

void RunList::Append(RunList&& other)
{
    for (auto& run : other.m_runs)
        m_runs.push_back(std::move(run));
    Advance += other.Advance;
    other.m_runs.clear();
    other.Advance = 0;
}

void RunList::AddCharRun(RunStyle style, const Byte* bytes, int length, int advance)
{
    AddRun(std::make_unique<TextRun>(style, bytes, bytes + length), advance);
}

void RunList::DrawRuns(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                       int y) const
{
    for (const auto& run : m_runs) {
        const int advance = run->Draw(painter, rules, settings, x, y);
        if (settings.Vertical)
            y += advance;
        else
            x += advance;
    }
}

namespace {

// The last run when it is a TextRun, else null.
TextRun* LastTextRun(const RunList::Runs& runs)
{
    if (runs.empty() || !runs.back()->IsText())
        return nullptr;
    return static_cast<TextRun*>(runs.back().get());
}

}  // namespace

const Byte* RunList::LastChar() const
{
    const TextRun* run = LastTextRun(m_runs);
    if (run == nullptr || run->Start >= run->End)
        return nullptr;
    return Utf8CharPrev(run->Start, run->End);
}

RunStyle RunList::LastRunStyle() const
{
    const TextRun* run = LastTextRun(m_runs);
    return run == nullptr ? 0 : run->Style;
}

bool RunList::DropLastChar()
{
    TextRun* run = LastTextRun(m_runs);
    if (run == nullptr)
        return false;
    const Byte* p = Utf8CharPrev(run->Start, run->End);
    if (p == run->Start && m_runs.size() == 1)
        return false;
    run->End = p;
    if (run->Start >= run->End)
        m_runs.pop_back();
    return true;
}

}  // namespace orvex
