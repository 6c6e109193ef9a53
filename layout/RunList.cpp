/*
 * Stores a line's runs in one of two forms and hides the choice behind Items, which drawing and
 * the last-run queries read. Push moves a single run into a vector when a second arrives, and the
 * vector then stays in use even if runs are popped. Text runs point into bytes held elsewhere,
 * which must outlive them.
 */
#include "layout/RunList.h"

#include "layout/DisplaySettings.h"
#include "platform/Utf8.h"

namespace orvex {

void RunList::Push(std::unique_ptr<BodyRun> run)
{
    // Once m_more exists, even empty, a run put in m_first would be hidden, because Items shows
    // only the vector.
    if (!m_first && !m_more) {
        m_first = std::move(run);
        return;
    }
    if (!m_more) {
        m_more = std::make_unique<std::vector<std::unique_ptr<BodyRun>>>();
        m_more->reserve(2);
        m_more->push_back(std::move(m_first));
    }
    m_more->push_back(std::move(run));
}

void RunList::PopBack()
{
    if (m_more)
        m_more->pop_back();
    else
        m_first.reset();
}

void RunList::AddRun(std::unique_ptr<BodyRun> run, int advance)
{
    run->Advance = advance;
    Push(std::move(run));
    Advance += advance;
}

void RunList::Append(RunList&& other)
{
    if (other.m_first)
        Push(std::move(other.m_first));
    if (other.m_more)
        for (auto& run : *other.m_more)
            Push(std::move(run));
    Advance += other.Advance;
    // The loop left only null pointers in this vector, so it must go for `other` to be an empty
    // list.
    other.m_more.reset();
    other.Advance = 0;
}

void RunList::AddCharRun(RunStyle style, const Byte* bytes, int length, int advance)
{
    AddRun(std::make_unique<TextRun>(style, bytes, bytes + length), advance);
}

void RunList::DrawRuns(TextPainter& painter, const TypesettingRules& rules, const DisplaySettings& settings, int x,
                       int y) const
{
    for (const auto& run : Items()) {
        const int advance = run->Draw(painter, rules, settings, x, y);
        if (settings.Vertical)
            y += advance;
        else
            x += advance;
    }
}

namespace {

// The last run when it is a TextRun, else null.
TextRun* LastTextRun(RunList::Runs runs)
{
    if (runs.empty() || !runs.back()->IsText())
        return nullptr;
    // Items is const but the runs it points to are not, so DropLastChar can shorten the run in
    // place.
    return static_cast<TextRun*>(runs.back().get());
}

}  // namespace

const Byte* RunList::LastChar() const
{
    const TextRun* run = LastTextRun(Items());
    if (run == nullptr || run->Start >= run->End)
        return nullptr;
    return Utf8CharPrev(run->Start, run->End);
}

RunStyle RunList::LastRunStyle() const
{
    const TextRun* run = LastTextRun(Items());
    return run == nullptr ? 0 : run->Style;
}

bool RunList::DropLastChar()
{
    TextRun* run = LastTextRun(Items());
    if (run == nullptr)
        return false;
    const Byte* p = Utf8CharPrev(run->Start, run->End);
    // A lone run of two characters gives up one and then refuses; with another run before it, it
    // can be emptied.
    if (p == run->Start && Count() == 1)
        return false;
    run->End = p;
    if (run->Start >= run->End)
        PopBack();
    return true;
}

}  // namespace orvex
