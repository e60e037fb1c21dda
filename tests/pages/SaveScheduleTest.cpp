#include "pages/SaveSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// At each time (ms) the change count the loop saw; whether a save was then
// due, and (when due) the loop saved.
struct Step
{
    uint32_t at;
    uint32_t changes;
    bool due;
};

void Follow(const std::vector<Step>& steps, uint32_t start)
{
    CSaveSchedule schedule;
    for (const Step& step : steps) {
        const uint32_t now = start + step.at;
        schedule.Note(step.changes, now);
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
        {0, 5, false},       // the page as it started: nothing to save
        {3000, 5, false},
        {4000, 6, false},    // a change
        {5999, 6, false},
        {6000, 6, true},
        {7000, 6, false},    // saved: nothing waits
        {7500, 7, false},    // the child keeps working...
        {8000, 8, false},
        {9000, 9, false},
        {9499, 10, false},
        {9500, 10, true},    // ...saved two seconds after the first change
        {9600, 11, false},
        {11600, 11, true},
    };
    // And the same across the wrap of the system's milliseconds.
    for (uint32_t start : {0u, 0xFFFFF000u})
        Follow(steps, start);
}

TEST(SaveScheduleTest, ASaveHeldUpPastItsTimeStaysDueAndTheNextChangeWaitsItsOwnTwoSeconds)
{
    CSaveSchedule schedule;
    EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(0));
    schedule.Note(0, 0);
    schedule.Note(1, 100);
    EXPECT_EQ(2000u, schedule.WaitMs(100));
    EXPECT_EQ(1500u, schedule.WaitMs(600));
    // Held up (the child carried a sticker) long past its time; a change
    // meanwhile does not put it off.
    schedule.Note(2, 4000);
    ASSERT_TRUE(schedule.IsDue(5000));
    schedule.Saved();
    EXPECT_EQ(CSaveSchedule::kNothingWaits, schedule.WaitMs(5000));
    schedule.Note(3, 5100);
    EXPECT_FALSE(schedule.IsDue(7099));
    EXPECT_TRUE(schedule.IsDue(7100));
}

}  // namespace
