// The name a kept picture of the page takes.
#include "app/PagePicture.h"

#include <gtest/gtest.h>

namespace {

TEST(PagePictureTest, ThePictureIsNamedByItsDateAndTimeEveryFieldAtItsFullWidth)
{
    // Year, month, day of the week, day, hour, minute, second, millisecond.
    const struct {
        SYSTEMTIME time;
        const char* stem;
    } cases[] = {
        {{2026, 12, 1, 21, 19, 30, 5, 0}, "Plakora 2 2026-12-21 19-30-05"},
        {{2027, 1, 6, 2, 3, 4, 5, 999}, "Plakora 2 2027-01-02 03-04-05"},
        {{2030, 6, 0, 30, 0, 0, 0, 500}, "Plakora 2 2030-06-30 00-00-00"},
        {{2031, 10, 5, 10, 23, 59, 59, 1}, "Plakora 2 2031-10-10 23-59-59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stem, PagePictureStem(c.time));
}

}  // namespace
