/*
 * Checks a sprite whose image is a grid of frames, of which one shows at a time: how the grid is
 * cut, how a frame is chosen and reported, and how its rectangle, hit test and drawing follow. The
 * tests share a builder that gives each frame its own colour, so a drawn pixel tells which frame
 * it came from. Choosing a frame returns false both for a refusal and for no change, and the log
 * tells the two apart.
 */
#include "graphics/FrameSprite.h"

#include "graphics/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

// Keeps the flags of every report in order but only the latest rectangle, so a test can count the
// reports and check where the last one was.
class CCountingObserver : public CSpriteObserver
{
public:
    void SpriteChanged(CSprite*, int flags, const RECT& first, const RECT*) override
    {
        flagsSeen.push_back(flags);
        lastRect = first;
    }
    std::vector<int> flagsSeen;
    RECT lastRect = {};
};

// A frame sprite whose image is `width` x `height` with frame (row, column)
// coloured FrameColour(row, column).
DWORD FrameColour(LONG row, LONG column) { return 0x00100000 * (row + 1) + 0x10 * (column + 1); }

std::unique_ptr<CFrameSprite> GridSprite(LONG width, LONG height, int rows, int columns)
{
    auto sprite = std::make_unique<CFrameSprite>(0, 0);
    sprite->Create(width, height);
    sprite->SetDefaultKey();
    // Rows and columns must be at least 1 and no more than the image's pixels that way, or the
    // divisions below would be by zero. Pixels left over by an uneven division take the colour of
    // the last frame.
    const LONG frameWidth = width / columns, frameHeight = height / rows;
    Fill(*sprite, [&](LONG x, LONG y) {
        return FrameColour(std::min<LONG>(y / frameHeight, rows - 1), std::min<LONG>(x / frameWidth, columns - 1));
    });
    // In the page document's order.
    sprite->SetColumns(columns);
    sprite->SetRows(rows);
    return sprite;
}

class FrameSpriteTest : public LoggedTest
{
};

TEST_F(FrameSpriteTest, FramesAreCutByIntegerDivisionAndRefusedBelowOnePixel)
{
    // Each case starts from a 12 x 8 image cut as one frame, so a refused call must leave the size
    // at 8 or 12 and the count at 1. Nine rows in 8 pixels would give frames 0 pixels high. Zero
    // columns are refused without a log line, unlike zero rows.
    const struct {
        bool rows;  // SetRows, else SetColumns
        int n;
        bool accepted;
        int frameSize;  // afterwards
        Strings lines;
    } cases[] = {
        {true, 3, true, 2, {}},  // 8 / 3: the image's last 2 rows are never shown
        {true, 8, true, 1, {}},
        {true, 9, false, 8, {"Can't make them that small"}},
        {true, 0, false, 8, {"Invalid number of rows"}},
        {true, -1, false, 8, {"Invalid number of rows"}},
        {false, 4, true, 3, {}},  // 12 / 4
        {false, 13, false, 12, {"Can't make them that small"}},
        {false, 0, false, 12, {}},
    };
    for (const auto& c : cases) {
        ClearLog();
        auto sprite = GridSprite(12, 8, 1, 1);
        const bool accepted = c.rows ? sprite->SetRows(c.n) : sprite->SetColumns(c.n);
        EXPECT_EQ(c.accepted, accepted) << (c.rows ? "rows " : "columns ") << c.n;
        EXPECT_EQ(c.frameSize, c.rows ? sprite->GetFrameHeight() : sprite->GetFrameWidth()) << c.n;
        EXPECT_EQ(c.accepted ? c.n : 1, c.rows ? sprite->GetRows() : sprite->GetColumns()) << c.n;
        EXPECT_EQ(c.lines, LogLines()) << (c.rows ? "rows " : "columns ") << c.n;
    }
}

TEST_F(FrameSpriteTest, ChoosingAFrameReportsOnlyARealChange)
{
    auto sprite = GridSprite(12, 8, 2, 4);
    // Moved before the observer is set, so that the move is not among the reports counted below.
    sprite->MoveTo(5, 6);
    CCountingObserver observer;
    sprite->SetObserver(&observer);

    EXPECT_FALSE(sprite->SetRow(0));  // already shown
    EXPECT_FALSE(sprite->SetColumn(0));
    EXPECT_TRUE(observer.flagsSeen.empty());
    EXPECT_TRUE(sprite->SetRow(1));
    EXPECT_TRUE(sprite->SetColumn(3));
    EXPECT_EQ((std::vector<int>{kSpriteFrameChanged, kSpriteFrameChanged}), observer.flagsSeen);
    EXPECT_EQ(5, observer.lastRect.left);
    // The rectangle reported is one frame high, 8 / 2 = 4, not the whole image's 8.
    EXPECT_EQ(6 + 4, observer.lastRect.bottom);

    EXPECT_FALSE(sprite->SetRow(2));
    EXPECT_FALSE(sprite->SetRow(-1));
    EXPECT_FALSE(sprite->SetColumn(4));
    EXPECT_EQ((Strings{"Invalid row", "Invalid row", "Invalid column"}), LogLines());
    // The refused calls leave row 1 and column 3 chosen and send no report.
    EXPECT_EQ(1, sprite->GetRow());
    EXPECT_EQ(3, sprite->GetColumn());
    EXPECT_EQ(2u, observer.flagsSeen.size());
}

TEST_F(FrameSpriteTest, TheRectangleIsOneFrameAtThePosition)
{
    auto sprite = GridSprite(12, 8, 1, 4);
    sprite->MoveTo(836, 580);
    const RECT rect = sprite->GetRect();
    EXPECT_EQ(836, rect.left);
    EXPECT_EQ(580, rect.top);
    // One frame is 12 / 4 = 3 wide and the full 8 high: 836 + 3 = 839 and 580 + 8 = 588.
    EXPECT_EQ(839, rect.right);
    EXPECT_EQ(588, rect.bottom);
}

TEST_F(FrameSpriteTest, AFrameNearTheEndOfTheCoordinateRangeStopsAtItsLargestValue)
{
    const LONG most = 2147483647;
    const std::unique_ptr<CFrameSprite> sprite = GridSprite(8, 8, 2, 2);
    // Frames are 4 x 4, so the right edge would lie 2 past the largest LONG and must stop there.
    // The top is the smallest LONG, where adding 4 is no trouble.
    sprite->MoveTo(most - 2, -most - 1);
    const RECT rect = sprite->GetRect();
    EXPECT_EQ(most - 2, rect.left);
    EXPECT_EQ(most, rect.right);
    EXPECT_EQ(-most + 3, rect.bottom);
    EXPECT_TRUE(sprite->HitTest(most - 1, -most + 1));
    // The opposite corner of the range. Its distance from the sprite does not fit in 32 bits, and
    // across it would wrap to 3, a column inside the frame.
    EXPECT_FALSE(sprite->HitTest(-most - 1, most));
}

TEST_F(FrameSpriteTest, AFrameSpriteHitTestsAgainstFrameZerosPixelsWhicheverFrameItShows)
{
    // Frame 0 is magenta at offset (1, 1) and frame 1 at offset (2, 2).
    auto sprite = GridSprite(8, 4, 1, 2);
    SetPixel(*sprite, 1, 1, kMagenta);
    SetPixel(*sprite, 4 + 2, 2, kMagenta);
    ASSERT_TRUE(sprite->SetColumn(1));
    sprite->MoveTo(10, 20);
    sprite->SetFlip(true);

    // Offset (1, 1) is magenta in frame 0, so it misses though frame 1 is showing. Mirrored, it
    // would read offset (2, 1), which is not magenta, so the flip plays no part either.
    EXPECT_FALSE(sprite->HitTest(11, 21));
    // Offset (2, 2) is magenta in the frame shown but not in frame 0, so it counts as a hit.
    EXPECT_TRUE(sprite->HitTest(12, 22));
    // Column 0 of the frame never counts as hit, whatever its colour, while the last column does,
    // as (13, 23) shows.
    EXPECT_FALSE(sprite->HitTest(10, 22));  // leftmost column
    EXPECT_FALSE(sprite->HitTest(14, 22));  // right of the frame, inside the image
    EXPECT_TRUE(sprite->HitTest(13, 23));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(FrameSpriteTest, DrawShowsTheChosenFrameUnmirroredEvenWhenHiddenOrFlipped)
{
    auto sprite = GridSprite(8, 4, 2, 4);  // frames of 2 x 2
    ASSERT_TRUE(sprite->SetColumn(2));
    ASSERT_TRUE(sprite->SetRow(1));
    // Column 2 and row 1 of the 2 x 2 frames start at image pixel (4, 2). The red pixel makes the
    // frame uneven, so a mirrored copy would show it on the left.
    SetPixel(*sprite, 5, 2, kRed);  // the frame's top-right pixel
    sprite->MoveTo(1, 1);
    sprite->Hide();
    sprite->SetFlip(true);

    CPackedDIB page(4, 4);
    Fill(page, [](LONG, LONG) { return kWhite; });
    sprite->Draw(page, nullptr);
    const DWORD f = FrameColour(1, 2), w = kWhite;
    EXPECT_EQ((std::vector<std::vector<DWORD>>{
                  {w, w, w, w},
                  {w, f, kRed, w},
                  {w, f, f, w},
                  {w, w, w, w},
              }),
              Rows(page));

    // Cut by the clip and by the page.
    Fill(page, [](LONG, LONG) { return kWhite; });
    // Only the frame's bottom-left pixel falls on the page, at (3, 0). The clip reaches far past
    // the page's right edge, so there it is the page that has to cut the frame.
    sprite->MoveTo(3, -1);
    const RECT clip = {0, 0, 100, 100};
    sprite->Draw(page, &clip);
    EXPECT_EQ((std::vector<DWORD>{w, w, w, f}), Rows(page)[0]);
    EXPECT_EQ((std::vector<DWORD>{w, w, w, w}), Rows(page)[1]);
}

}  // namespace
