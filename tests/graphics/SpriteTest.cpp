#include "graphics/Sprite.h"

#include "graphics/ImageFixtures.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

// What a sprite reported, one entry per call.
struct Report
{
    CSprite* sprite;
    int flags;
    RECT first;
    bool hasSecond;
    RECT second;
};

class CRecordingObserver : public CSpriteObserver
{
public:
    // The rectangles are copied because the references may not outlive the call. hasSecond keeps a
    // null pointer distinct from a real rectangle that happens to be all zeros.
    void SpriteChanged(CSprite* sprite, int flags, const RECT& first, const RECT* second) override
    {
        reports.push_back({sprite, flags, first, second != nullptr, second ? *second : RECT{}});
    }
    std::vector<Report> reports;
};

// RECT is a plain Windows structure with no equality operator, so the four edges are compared one
// by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A sprite of the given size at (x, y) with opaque red pixels.
std::unique_ptr<CSprite> RedSprite(LONG width, LONG height, LONG x, LONG y)
{
    const POINT at = {x, y};
    auto sprite = std::make_unique<CSprite>(0, 0, &at);
    sprite->Create(width, height);
    // A new sprite starts with kUnmatchedKey, and these sprites never go through LoadSprite, so
    // the key has to be set here for magenta to count as transparent.
    sprite->SetDefaultKey();
    Fill(*sprite, [](LONG, LONG) { return kRed; });
    return sprite;
}

class SpriteTest : public LoggedTest
{
};

// A 40 x 30 sticker at (100, 50) whose only magenta pixel is the one a point
// must read: the point misses exactly when it reads that pixel.
TEST_F(SpriteTest, HitTestReadsThePixelUnderThePointAndNeverTheFirstColumnOrRow)
{
    const struct {
        LONG px, py;
        bool flipped;
        bool inside;     // strictly inside the sprite's hit area
        // The pixel is the point minus the sprite's corner: (101, 60) gives 1, 10. When flipped, x
        // is counted from the other edge, so 40 - 1 - 1 = 38. Rows with inside false never use
        // these two values.
        LONG readX, readY;
    } cases[] = {
        {100, 60, false, false, 0, 10},  // leftmost column
        {120, 50, false, false, 20, 0},  // top row
        {140, 60, false, false, 0, 0},   // right of the sprite
        {120, 80, false, false, 0, 0},   // below it
        {101, 60, false, true, 1, 10},
        {139, 79, false, true, 39, 29},  // the bottom-right pixel
        {101, 60, true, true, 38, 10},   // flipped: counted from the right
        {139, 51, true, true, 0, 1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh sprite, so the magenta pixel painted for one case cannot cause
        // the miss expected in the next.
        auto sprite = RedSprite(40, 30, 100, 50);
        sprite->SetFlip(c.flipped);
        // The sprite is still wholly red here, so a miss can only come from the bounds, not from a
        // transparent pixel.
        EXPECT_EQ(c.inside, sprite->HitTest(c.px, c.py)) << c.px << "," << c.py;
        if (!c.inside)
            continue;
        SetPixel(*sprite, c.readX, c.readY, kMagenta);
        EXPECT_FALSE(sprite->HitTest(c.px, c.py)) << c.px << "," << c.py << " reads " << c.readX << "," << c.readY;
    }
    EXPECT_TRUE(LogLines().empty());
}

// Near the ends of the 32-bit range the far edges stop at the largest value
// a coordinate holds, and no point's distance from the sprite overflows.
TEST_F(SpriteTest, ASpriteAtTheEndsOfTheCoordinateRangeHasAnOrderedRectangleAndHitsOnlyItsOwnPixels)
{
    const LONG most = 2147483647;
    const LONG least = -most - 1;
    const struct {
        LONG x, y;
        RECT rect;
        POINT inside;  // none when no point can hit
        bool hits;
    } cases[] = {
        {most - 1, 5, {most - 1, 5, most, 9}, {0, 0}, false},
        {3, most - 2, {3, most - 2, 7, most}, {5, most - 1}, true},
        {least, least, {least, least, least + 4, least + 4}, {least + 2, least + 2}, true},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CSprite> sprite = RedSprite(4, 4, c.x, c.y);
        const RECT rect = sprite->GetRect();
        EXPECT_TRUE(SameRect(c.rect, rect)) << c.x << "," << c.y << ": " << rect.left << "," << rect.top << ","
                                            << rect.right << "," << rect.bottom;
        if (c.hits)
            EXPECT_TRUE(sprite->HitTest(c.inside.x, c.inside.y)) << c.x << "," << c.y;
        for (const POINT away : {POINT{least, least}, POINT{most, most}, POINT{least, most}, POINT{0, 0}})
            EXPECT_FALSE(sprite->HitTest(away.x, away.y)) << c.x << "," << c.y << " at " << away.x << "," << away.y;
        CPackedDIB page(20, 20);
        sprite->Draw(page, nullptr);
    }
}

TEST_F(SpriteTest, AMagentaPixelNeverHitsWhateverTheFlags)
{
    auto sprite = RedSprite(3, 3, 0, 0);
    Fill(*sprite, [](LONG, LONG) { return kMagenta; });
    for (bool flipped : {false, true}) {
        for (bool visible : {false, true}) {
            sprite->SetFlip(flipped);
            sprite->SetVisible(visible);
            // Both points lie within the 3 x 3 hit area, so only the pixel colour can make them
            // miss.
            EXPECT_FALSE(sprite->HitTest(1, 1)) << flipped << visible;
            EXPECT_FALSE(sprite->HitTest(2, 2)) << flipped << visible;
        }
    }
    // A hidden sprite is hit-tested like a visible one.
    SetPixel(*sprite, 1, 1, kRed);
    sprite->Hide();
    // The flip left on by the loop does not matter: in a sprite 3 wide, column 1 mirrors to 3 - 1
    // - 1 = 1, the pixel just painted red.
    EXPECT_TRUE(sprite->HitTest(1, 1));
}

TEST_F(SpriteTest, MoveToReportsTheRectanglesBeforeAndAfterEvenWhenItStaysPut)
{
    auto sprite = RedSprite(40, 30, 100, 50);
    CRecordingObserver observer;
    sprite->SetObserver(&observer);
    sprite->MoveTo(110, 45);
    // The second call moves to the same place on purpose: it must still report, with two equal
    // rectangles.
    sprite->MoveTo(110, 45);
    ASSERT_EQ(2u, observer.reports.size());
    EXPECT_EQ(kSpriteMoved, observer.reports[0].flags);
    EXPECT_EQ(sprite.get(), observer.reports[0].sprite);
    EXPECT_TRUE(SameRect(RECT{100, 50, 140, 80}, observer.reports[0].first));
    ASSERT_TRUE(observer.reports[0].hasSecond);
    EXPECT_TRUE(SameRect(RECT{110, 45, 150, 75}, observer.reports[0].second));
    EXPECT_EQ(kSpriteMoved, observer.reports[1].flags);
    EXPECT_TRUE(SameRect(observer.reports[1].first, observer.reports[1].second));
    EXPECT_EQ(110, sprite->GetX());
    EXPECT_EQ(45, sprite->GetY());
}

TEST_F(SpriteTest, SetLayerReportsOnlyARealChangeAndSetLayerValueNothing)
{
    auto sprite = RedSprite(4, 4, 1, 2);
    CRecordingObserver observer;
    sprite->SetObserver(&observer);
    // 10 is the layer a new sprite already has, so nothing changes and nothing is reported.
    sprite->SetLayer(10);
    EXPECT_TRUE(observer.reports.empty());
    sprite->SetLayerValue(14);
    EXPECT_TRUE(observer.reports.empty());
    // The layer goes from the silently stored 14 to 12, a real change. The report carries one
    // rectangle, (1, 2) plus 4 x 4, because the sprite has not moved.
    sprite->SetLayer(12);
    ASSERT_EQ(1u, observer.reports.size());
    EXPECT_EQ(kSpriteLayerChanged, observer.reports[0].flags);
    EXPECT_TRUE(SameRect(RECT{1, 2, 5, 6}, observer.reports[0].first));
    EXPECT_FALSE(observer.reports[0].hasSecond);
    EXPECT_EQ(12, sprite->GetLayer());
}

TEST_F(SpriteTest, InvalidateReportsTheRectangleGivenAndASpriteWithoutObserverReportsNothing)
{
    auto sprite = RedSprite(4, 4, 0, 0);
    // These three calls would each report something, and must simply do their work while no
    // observer is set.
    sprite->MoveTo(3, 3);
    sprite->SetLayer(20);
    sprite->Invalidate(RECT{0, 0, 1, 1});

    CRecordingObserver observer;
    sprite->SetObserver(&observer);
    sprite->Invalidate(RECT{7, 8, 9, 10});
    sprite->ToggleFlip();
    // One report for two calls: ToggleFlip changes the flag but tells the observer nothing, so a
    // caller that wants a redraw has to ask for it with Invalidate.
    ASSERT_EQ(1u, observer.reports.size());
    EXPECT_EQ(kSpriteInvalidated, observer.reports[0].flags);
    EXPECT_TRUE(SameRect(RECT{7, 8, 9, 10}, observer.reports[0].first));
    EXPECT_TRUE(sprite->IsFlipped());
}

TEST_F(SpriteTest, DrawCopiesTheOpaquePixelsInsideTheClipAtTheSpritesPlace)
{
    auto sprite = RedSprite(3, 2, 2, 1);
    SetPixel(*sprite, 0, 0, kMagenta);
    CPackedDIB page(6, 4);
    Fill(page, [](LONG, LONG) { return kWhite; });
    // The right edge of a RECT is exclusive. The sprite covers columns 2 to 4, and a clip ending
    // at 4 leaves only 2 and 3.
    const RECT clip = {0, 0, 4, 4};
    sprite->Draw(page, &clip);
    const DWORD w = kWhite, r = kRed;
    EXPECT_EQ((std::vector<std::vector<DWORD>>{
                  {w, w, w, w, w, w},
                  {w, w, w, r, w, w},  // (2, 1) is the magenta pixel; x 4 is outside the clip
                  {w, w, r, r, w, w},
                  {w, w, w, w, w, w},
              }),
              Rows(page));

    // Hidden, it draws nothing.
    Fill(page, [](LONG, LONG) { return kWhite; });
    sprite->Hide();
    // A null clip rules out clipping as the reason why the page stays white.
    sprite->Draw(page, nullptr);
    EXPECT_EQ(std::vector<std::vector<DWORD>>(4, std::vector<DWORD>(6, kWhite)), Rows(page));
}

TEST_F(SpriteTest, AFlippedSpriteHalfOutsideOnTheLeftShowsTheMatchingPartOfItsMirrorImage)
{
    const DWORD a = 0x000001, b = 0x000002, c = 0x000003, d = 0x000004;
    auto sprite = RedSprite(4, 1, -2, 0);
    // Every column gets its own colour, so the result shows which source column landed where. Page
    // x 0 is mirror column 2, which is source column 4 - 1 - 2 = 1, or b; page x 1 is source
    // column 0, or a.
    Fill(*sprite, [&](LONG x, LONG) { return x == 0 ? a : x == 1 ? b : x == 2 ? c : d; });
    sprite->SetFlip(true);
    CPackedDIB page(5, 1);
    Fill(page, [](LONG, LONG) { return kWhite; });
    const RECT dirty = {0, 0, 5, 1};
    sprite->Draw(page, &dirty);
    // The mirror image reads D, C, B, A from x -2; the page shows its last two.
    EXPECT_EQ((std::vector<DWORD>{b, a, kWhite, kWhite, kWhite}), Rows(page)[0]);
}

TEST_F(SpriteTest, DrawNeverWritesOutsideTheDestinationWhateverTheClip)
{
    // A destination attached to memory with guard bytes round it.
    const BITMAPINFOHEADER header = PackedHeader(2, 2);
    // The 16 bytes in the middle are the 2 x 2 page, with 64 guard bytes on either side that must
    // keep the value 0xCC.
    std::vector<BYTE> memory(64 + 16 + 64, 0xCC);
    CPackedDIB page(32, 32);
    ASSERT_TRUE(page.Attach(&header, memory.data() + 64));

    const RECT clips[] = {{-100, -100, 100, 100}, {1, 1, 50, 50}, {-5, 0, 1, 1}};
    for (bool flipped : {false, true}) {
        for (const RECT& clip : clips) {
            // A 5 x 5 sprite at -3 overhangs the page at the top left, at 0 it covers all of it
            // and runs past the far edges, and at 1 it touches only the last pixel.
            for (LONG at : {-3, 0, 1}) {
                auto sprite = RedSprite(5, 5, at, at);
                sprite->SetFlip(flipped);
                sprite->Draw(page, &clip);
                sprite->Draw(page, nullptr);
            }
        }
    }
    EXPECT_EQ(std::vector<BYTE>(64, 0xCC), std::vector<BYTE>(memory.begin(), memory.begin() + 64));
    EXPECT_EQ(std::vector<BYTE>(64, 0xCC), std::vector<BYTE>(memory.end() - 64, memory.end()));
    // Pixel (1, 1) is covered at each of the three places. Its being red shows that drawing took
    // place, so the guards are not intact merely because nothing was written.
    EXPECT_EQ(kRed, PixelOf(page, 1, 1));
}

class SpriteFileTest : public SpriteTest
{
protected:
    // The base class sets up first. The data2 folder has to exist before the image is written into
    // it, since writing a file does not create its folder.
    void SetUp() override
    {
        SpriteTest::SetUp();
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        TempFolder::WriteBytes(m_folder.PathOf("data2\\s0101.dat"), PackedFile(5, 4, Pattern));
    }
    // g_programFolder is global, so it is cleared to keep later tests from looking for files in
    // this test's folder.
    void TearDown() override
    {
        g_programFolder.clear();
        SpriteTest::TearDown();
    }
};

TEST_F(SpriteFileTest, LoadingTheImageMakesMagentaTransparent)
{
    const POINT at = {3, 4};
    CSprite sprite(7, 12, &at);
    EXPECT_EQ(CSprite::kUnmatchedKey, sprite.GetColourKey());
    ASSERT_TRUE(sprite.LoadSprite("\\data2\\s0101.dat"));
    EXPECT_EQ(CSprite::kStickerKey, sprite.GetColourKey());
    // The size comes from the 5 x 4 image and the place from the constructor: 3 + 5 = 8 and 4 + 4
    // = 8.
    EXPECT_TRUE(SameRect(RECT{3, 4, 8, 8}, sprite.GetRect()));
    EXPECT_EQ(10, sprite.GetLayer());
    EXPECT_EQ(7, sprite.GetSerial());
    EXPECT_EQ(12, sprite.GetNumber());
    EXPECT_TRUE(LogLines().empty());
}

// A loaded picture keeps only the part of each row its opaque pixels span:
// the sprite has its size and no pixels of its own, and the hit test, plain
// and flipped, and the drawing, plain and flipped, read the picture as its
// file had it, the key round each row and in the holes between its runs
// included. Pixels given to the sprite later are its own and drawn as such.
TEST_F(SpriteFileTest, ALoadedPictureIsHitAndDrawnAsItsFileHadItPlainAndFlipped)
{
    const LONG width = 7, height = 5;
    // Row 0 all key, row 1 one run, row 2 two runs with a hole, row 3 the
    // whole row, row 4 a single pixel at the right edge.
    auto colourAt = [](LONG x, LONG y) {
        const bool opaque = (y == 1 && x >= 2 && x <= 4) || (y == 2 && (x == 1 || (x >= 4 && x <= 5))) || y == 3 ||
                            (y == 4 && x == 6);
        return opaque ? Pattern(x, y) : kMagenta;
    };
    TempFolder::WriteBytes(m_folder.PathOf("data2\\s0102.dat"), PackedFile(width, height, colourAt));
    const POINT at = {10, 20};
    CSprite sprite(0, 0, &at);
    ASSERT_TRUE(sprite.LoadSprite("\\data2\\s0102.dat"));
    EXPECT_EQ(nullptr, sprite.GetPixels());
    EXPECT_EQ(width, sprite.Width());
    EXPECT_EQ(height, sprite.Height());

    for (bool flipped : {false, true}) {
        sprite.SetFlip(flipped);
        CPackedDIB page(width + 4, height + 2);
        Fill(page, [](LONG, LONG) { return kWhite; });
        sprite.MoveTo(2, 1);
        sprite.Draw(page, nullptr);
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x) {
                const DWORD picture = colourAt(flipped ? width - 1 - x : x, y);
                EXPECT_EQ(picture == kMagenta ? kWhite : picture, PixelOf(page, 2 + x, 1 + y))
                    << x << "," << y << (flipped ? " flipped" : "");
                // The first column and row never hit.
                const bool hit = x > 0 && y > 0 && picture != kMagenta;
                EXPECT_EQ(hit, sprite.HitTest(2 + x, 1 + y)) << x << "," << y << (flipped ? " flipped" : "");
            }
        }
    }

    // Pixels of its own from then on.
    ASSERT_TRUE(sprite.Create(2, 1));
    Fill(sprite, [](LONG, LONG) { return kRed; });
    sprite.SetFlip(false);
    CPackedDIB page(4, 2);
    Fill(page, [](LONG, LONG) { return kWhite; });
    sprite.MoveTo(1, 1);
    sprite.Draw(page, nullptr);
    EXPECT_EQ((std::vector<std::vector<DWORD>>{{kWhite, kWhite, kWhite, kWhite}, {kWhite, kRed, kRed, kWhite}}),
              Rows(page));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SpriteFileTest, AFailedLoadKeepsTheKeyAndLogsWhichLoadFailed)
{
    Bytes broken = PackedFile(5, 4, Pattern);
    broken[0] = 'B';
    CHeldFile file(broken);
    CSprite sprite(0, 0, nullptr);
    EXPECT_FALSE(sprite.LoadSprite(file));
    EXPECT_FALSE(sprite.LoadSprite("\\data2\\s0828.dat"));
    EXPECT_EQ(CSprite::kUnmatchedKey, sprite.GetColourKey());
    EXPECT_EQ((Strings{"Not a bitmap file", "Failed to load Sprite; CFile", "Failed to open file",
                       "Failed to load Sprite; LPSTR"}),
              LogLines());
}

TEST_F(SpriteFileTest, TheRecordIsNumberXYLayerAndFlippedAndReadsBackIntoTheSameFields)
{
    const POINT at = {-10, 40};
    CSprite sprite(3, 29, &at);
    sprite.SetLayerValue(12);
    sprite.SetFlip(true);
    const std::string path = m_folder.PathOf("record.bin");
    ASSERT_TRUE(sprite.SaveToFile(path));
    // Five 32-bit fields, low byte first, make 20 bytes: -10 is stored as F6 FF FF FF. The serial,
    // 3, is not part of the record.
    EXPECT_EQ((Bytes{29, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF, 40, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0}),
              TempFolder::ReadBytes(path));

    CSprite holder;
    ASSERT_TRUE(holder.LoadFromFile(path));
    EXPECT_EQ(29, holder.GetNumber());
    EXPECT_EQ(-10, holder.GetX());
    EXPECT_EQ(40, holder.GetY());
    EXPECT_EQ(12, holder.GetLayer());
    EXPECT_TRUE(holder.IsFlipped());
}

TEST_F(SpriteFileTest, AnyFlippedValueButZeroReadsAsFlippedAndACutRecordChangesNothing)
{
    const std::string path = m_folder.PathOf("record.bin");
    TempFolder::WriteBytes(path, {5, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 11, 0, 0, 0, 2, 0, 0, 0});
    CSprite holder;
    ASSERT_TRUE(holder.LoadFromFile(path));
    EXPECT_TRUE(holder.IsFlipped());

    // This record is 19 bytes long, one short in the last field. Its number 9 and flip 0 differ
    // from what the sprite holds, so a load that assigned fields as it read them would be caught.
    TempFolder::WriteBytes(path, {9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0});
    ClearLog();
    EXPECT_FALSE(holder.LoadFromFile(path));
    EXPECT_EQ(Strings{"unexpected end of file"}, LogLines());
    EXPECT_EQ(5, holder.GetNumber());
    EXPECT_TRUE(holder.IsFlipped());
}

}  // namespace
