// How far the reader is: places over the entries' bodies as a load adds
// them, the entry of a place (entries without text skipped), the pace
// measured from reading and not from jumps or breaks, and the readout.
#include "ui/ReadingProgress.h"

#include "document/ContentsList.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

constexpr std::int64_t kSecond = 1000000;

// Titles with bodies of the given lengths (0: none) under the "(No
// Contents)" group the list makes first, which has no text of its own.
void Add(ContentsList& list, const std::vector<int>& lengths)
{
    static const Byte body[4096] = {'x'};
    for (const int length : lengths)
        ASSERT_TRUE(list.Append(nullptr, {"T", EntryKind::Title, Placeholder::None, length ? body : nullptr, length}));
}

TEST(ReadingProgress, PlacesGrowWithTheLoadAndFindTheirEntries)
{
    ContentsList list;
    ReadingProgress progress;
    Add(list, {100, 0, 50});
    progress.Follow(list);
    ASSERT_EQ(progress.EntryCount(), 4);  // the group and three titles
    EXPECT_EQ(progress.Total(), 150);
    EXPECT_EQ(progress.StartOf(1), 0);
    EXPECT_EQ(progress.StartOf(3), 100);
    EXPECT_EQ(progress.LengthOf(0), 0);
    EXPECT_EQ(progress.LengthOf(2), 0);
    Add(list, {200});
    progress.Follow(list);
    EXPECT_EQ(progress.Total(), 350);
    EXPECT_EQ(progress.StartOf(4), 150);

    struct Case {
        long long place;
        int serial;
        long long offset;
    };
    // The empty group and title are never the entry of a place.
    for (const Case& c : {Case{0, 1, 0}, Case{99, 1, 99}, Case{100, 3, 0}, Case{149, 3, 49}, Case{150, 4, 0},
                          Case{349, 4, 199}, Case{5000, 4, 199}, Case{-5, 1, 0}}) {
        long long offset = -1;
        EXPECT_EQ(progress.Locate(c.place, offset), c.serial) << c.place;
        EXPECT_EQ(offset, c.offset) << c.place;
    }
    progress.Clear();
    long long offset = 0;
    EXPECT_EQ(progress.Locate(0, offset), -1);
    EXPECT_EQ(progress.Total(), 0);
}

TEST(ReadingProgress, PaceIsMeasuredFromReadingNotFromJumpsOrBreaks)
{
    ContentsList list;
    Add(list, {4000, 4000, 4000});
    ReadingProgress progress;
    progress.Follow(list);
    // Until a minute of reading is measured: the default pace.
    EXPECT_EQ(progress.MinutesLeft(0), 12);  // 12000 bytes at 1000 a minute
    std::int64_t now = 0;
    long long place = 0;
    progress.ReadAt(place, now);
    // Two pages of 1000 bytes in 30 s each: 2000 bytes a minute.
    for (int page = 0; page < 2; ++page) {
        now += 30 * kSecond;
        place += 1000;
        progress.ReadAt(place, now);
    }
    // A jump forward and a long break count for nothing; nor does going back.
    now += kSecond;
    place += ReadingProgress::kLongestStep + 1;
    progress.ReadAt(place, now);
    now += ReadingProgress::kLongestPause + kSecond;
    place += 10;
    progress.ReadAt(place, now);
    now += 10 * kSecond;
    place -= 500;
    progress.ReadAt(place, now);
    ASSERT_TRUE(progress.IsPaceMeasured());
    EXPECT_DOUBLE_EQ(progress.Pace(), 2000.0);
    EXPECT_EQ(progress.MinutesLeft(2000), 5);   // 10000 bytes left
    EXPECT_EQ(progress.MinutesLeft(11999), 1);  // rounded up
    EXPECT_EQ(progress.MinutesLeft(12000), 0);
}

TEST(ReadingProgress, ReadoutWordsPagePercentageAndTimeLeft)
{
    struct Case {
        int page, pages, percent;
        long long minutes;
        bool loading;
        const char* text;
    };
    for (const Case& c : {
             Case{3, 12, 27, 65, false, "Page 3 of 12 \u00B7 27% \u00B7 1 h 5 min left"},
             Case{1, 1, 0, 59, false, "Page 1 of 1 \u00B7 0% \u00B7 59 min left"},
             Case{4, 0, 100, 0, false, "Page 4 \u00B7 100% \u00B7 at the end"},
             Case{2, 9, 40, 120, true, "Page 2 of 9 \u00B7 40% of what is loaded \u00B7 2 h 0 min left"},
         })
        EXPECT_EQ(ProgressText(c.page, c.pages, c.percent, c.minutes, c.loading), c.text);
}

}  // namespace
}  // namespace orvex
