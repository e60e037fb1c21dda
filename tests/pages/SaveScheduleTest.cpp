#include "pages/SaveSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// At each time (ms) the change count and on-disk count the loop saw, and
// whether a save was then due; when due, the loop saved, which brings the
// on-disk count up to the changes from the next step on.
struct Step
{
    uint32_t at;
    uint32_t changes;
    uint32_t saved;
    bool due;
};

void Follow(const std::vector<Step>& steps, uint32_t start)
{
    CSaveSchedule schedule;
    for (const Step& step : steps) {
        const uint32_t now = start + step.at;
        schedule.Note(step.changes, step.saved, now);
        EXPECT_EQ(step.due, schedule.IsDue(now)) << "at " << step.at;
        if (schedule.IsDue(now)) {
            EXPECT_EQ(0u, schedule.WaitMs(now));
            schedule.Saved();
        }
    }
}

TEST(SaveScheduleTest, ASaveComesTwoSecondsAfterAChangeAndAChildAtWorkIsSavedEveryTwoSeconds)
{
    const std::vector<Step> steps = {
        {0, 0, 0, false},      // the page as it was read
        {3000, 0, 0, false},
        {4000, 1, 0, false},   // a change
        {5999, 1, 0, false},
        {6000, 1, 0, true},
        {6001, 1, 1, false},   // saved: nothing waits
        {7500, 2, 1, false},   // the child keeps working...
        {8000, 3, 1, false},
        {9000, 4, 1, false},
        {9499, 5, 1, false},
        {9500, 5, 1, true},    // ...saved two seconds after the first change
        {9600, 6, 5, false},
        {11600, 6, 5, true},
    };
    // And the same across the wrap of the system's milliseconds.
    for (uint32_t start : {0u, 0xFFFFF000u})
        Follow(steps, start);
}

TEST(SaveScheduleTest, ASaveMomentTakesWhatWaitedAndAChangeAfterItWaitsItsOwnTwoSeconds)
{
    const std::vector<Step> steps = {
        {0, 0, 0, false},
        {100, 1, 0, false},    // a change: due at 2100
        {1500, 2, 2, false},   // a page turn saved it: nothing waits
        {2100, 2, 2, false},
        {3000, 3, 2, false},   // a change: due at 5000; then a clear that
        {3100, 6, 5, false},   // saved the page and a sticker stuck right
        {5000, 6, 5, false},   // after it, seen in one idle step: its own
        {5099, 6, 5, false},   // two seconds from then
        {5100, 6, 5, true},
        {6000, 7, 6, false},   // undone back to the page on disk
        {8000, 7, 6, true},    // is saved too, and finds nothing to write
    };
    Follow(steps, 0);
}

TEST(SaveScheduleTest, ASaveHeldUpPastItsTimeStaysDueAndChangesMeanwhileDoNotPutItOff)
{
    CSaveSchedule schedule;
    EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(0));
    schedule.Note(1, 0, 100);
    EXPECT_EQ(2000u, schedule.WaitMs(100));
    EXPECT_EQ(1500u, schedule.WaitMs(600));
    // Held up (the child carried a sticker) long past its time.
    schedule.Note(2, 0, 4000);
    EXPECT_TRUE(schedule.IsDue(5000));
    schedule.Saved();
    schedule.Note(2, 2, 5000);
    EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(5000));
    // A save that finds nothing to write asks for no other until the next
    // change.
    schedule.Note(3, 2, 5100);
    EXPECT_TRUE(schedule.IsDue(7100));
    schedule.Saved();
    schedule.Note(3, 2, 7200);
    EXPECT_FALSE(schedule.IsDue(20000));
    schedule.Note(4, 2, 20000);
    EXPECT_TRUE(schedule.IsDue(22000));
}

TEST(SaveScheduleTest, AFailedSaveIsTriedAgainAfterTwoFourAndEightSecondsThenEveryTenUntilOneSucceeds)
{
    for (uint32_t start : {0u, 0xFFFFF000u}) {
        CSaveSchedule schedule;
        uint32_t now = start;
        schedule.Note(1, 0, now);
        now += 2000;
        ASSERT_TRUE(schedule.IsDue(now));
        // Each failure, with nothing else changing, waits the next pause.
        for (uint32_t pause : {2000u, 4000u, 8000u, 10000u, 10000u, 10000u}) {
            schedule.Failed(now);
            schedule.Note(1, 0, now + 1);
            EXPECT_EQ(pause, schedule.WaitMs(now)) << "start " << start;
            EXPECT_FALSE(schedule.IsDue(now + pause - 1));
            now += pause;
            EXPECT_TRUE(schedule.IsDue(now));
        }
        // A change meanwhile does not put the retry off.
        schedule.Failed(now);
        schedule.Note(2, 0, now + 500);
        EXPECT_TRUE(schedule.IsDue(now + 10000));
        now += 10000;
        // Once one succeeds, the next failure starts again at two seconds.
        schedule.Saved();
        schedule.Note(2, 2, now);
        EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(now));
        schedule.Note(3, 2, now);
        now += 2000;
        ASSERT_TRUE(schedule.IsDue(now));
        schedule.Failed(now);
        EXPECT_EQ(2000u, schedule.WaitMs(now));
        // A page turn that writes everything ends the retries.
        schedule.Note(4, 4, now + 100);
        EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(now + 100));
        schedule.Note(5, 4, now + 200);
        schedule.Failed(now + 2200);
        EXPECT_EQ(2000u, schedule.WaitMs(now + 2200));
    }
}

}  // namespace
