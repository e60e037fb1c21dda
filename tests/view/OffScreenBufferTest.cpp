/*
 * Checks how a page view collects dirty rectangles, composes them into an off-screen buffer and
 * copies them to a window or a printer. The dirty list is tested alone through a view that records
 * what it is told to compose. The composing tests link a real document and view, set a background,
 * add stickers and compare the buffer pixel by pixel with a separate calculation of the page. Test
 * images carry their coordinates in their colours, so a shifted, mirrored or stale pixel shows up
 * as a wrong value. Flushing with a null window composes without copying, which lets most tests
 * work on the buffer alone.
 */
#include "view/AnimView.h"

#include "graphics/ImageFixtures.h"
#include "pages/AnimDocBase.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

#include <cstring>

// RECT lives in the global namespace, so its operators must too.
inline bool operator==(const RECT& a, const RECT& b)
{
    // All four edges count, so empty rectangles at different places are not equal.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline ::std::ostream& operator<<(::std::ostream& out, const RECT& r)
{
    return out << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace {

// Lets a rectangle be written inside the test macros, where the commas of a bare braced RECT would
// be taken as separating macro arguments.
RECT Rect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

// A view whose composing only counts: for the dirty list on its own.
class CountingView : public COffScreenBufferView
{
public:
    // Stores a copy, so the record outlasts the list being emptied. The pointer is read unchecked:
    // this view cannot be composed with null for the whole page.
    void Compose(const RECT* rect) override { composed.push_back(*rect); }
    bool NewBackground(HWND, CPackedDIB*) override { return false; }
    void OnSpriteAdded(CSprite*) override {}
    std::vector<RECT> composed;
};

TEST(DirtyListTest, OnlyTheNewestRectangleIsMergedAndOnlyWhenTheyOverlap)
{
    // In the drag row the first two become (0,0,12,10), which the third overlaps, giving
    // (0,0,14,11). In the third row (5,5,8,8) lies inside the oldest rectangle, but the newest is
    // (50,50,60,60), so it is put in front unmerged.
    const struct {
        const char* what;
        std::vector<RECT> added;
        std::vector<RECT> list;  // newest first
    } cases[] = {
        {"two overlapping become their union", {Rect(0, 0, 10, 10), Rect(5, 5, 20, 12)}, {Rect(0, 0, 20, 12)}},
        {"touching stay apart", {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}, {Rect(10, 0, 20, 10), Rect(0, 0, 10, 10)}},
        {"overlapping only an older one is new",
         {Rect(0, 0, 10, 10), Rect(50, 50, 60, 60), Rect(5, 5, 8, 8)},
         {Rect(5, 5, 8, 8), Rect(50, 50, 60, 60), Rect(0, 0, 10, 10)}},
        {"a drag grows one rectangle",
         {Rect(0, 0, 10, 10), Rect(2, 0, 12, 10), Rect(4, 1, 14, 11)},
         {Rect(0, 0, 14, 11)}},
        {"an empty rectangle overlaps nothing", {Rect(0, 0, 10, 10), Rect(3, 3, 3, 3)}, {Rect(3, 3, 3, 3), Rect(0, 0, 10, 10)}},
    };
    for (const auto& c : cases) {
        CountingView view;
        for (const RECT& r : c.added)
            view.AddDirtyRect(r);
        EXPECT_EQ(c.list, std::vector<RECT>(view.GetDirtyList().begin(), view.GetDirtyList().end())) << c.what;
    }
}

TEST(DirtyListTest, PastTheMostRectanglesTheyBecomeOneRoundThemAll)
{
    CountingView view;
    for (size_t i = 0; i < COffScreenBufferView::kMostDirtyRects; ++i) {
        // A grid of eight to a row, 20 apart, with rectangles 5 wide and 6 high, so no two overlap
        // and none merge early. For i = 9 the rectangle is (25,23,30,29).
        const LONG x = static_cast<LONG>(i % 8) * 20, y = static_cast<LONG>(i / 8) * 20;
        view.AddDirtyRect(Rect(x + 5, y + 3, x + 10, y + 9));
    }
    EXPECT_EQ(COffScreenBufferView::kMostDirtyRects, view.GetDirtyList().size());
    // One more than the list may hold. The union takes its left and top from the first grid
    // rectangle, (5,3), and its right and bottom from this one, (401,301).
    view.AddDirtyRect(Rect(400, 300, 401, 301));
    EXPECT_EQ((std::vector<RECT>{Rect(5, 3, 401, 301)}),
              std::vector<RECT>(view.GetDirtyList().begin(), view.GetDirtyList().end()));
    // The next ones merge with it or line up behind it as before.
    view.AddDirtyRect(Rect(600, 600, 610, 610));
    EXPECT_EQ(2u, view.GetDirtyList().size());
}

TEST(DirtyListTest, AFlushComposesEveryRectangleNewestFirstAndEmptiesTheList)
{
    CountingView view;
    // Flushing an empty list must compose nothing, rather than fall back to the whole page.
    view.FlushDirty(nullptr);
    EXPECT_TRUE(view.composed.empty());

    view.AddDirtyRect(Rect(0, 0, 1, 1));
    view.AddDirtyRect(Rect(5, 5, 6, 6));
    view.FlushDirty(nullptr);
    EXPECT_EQ((std::vector<RECT>{Rect(5, 5, 6, 6), Rect(0, 0, 1, 1)}), view.composed);
    EXPECT_TRUE(view.GetDirtyList().empty());
}

// A document and its view over a 40 x 30 background, with stickers made
// from image files in a program folder of the test's own.
class ComposeTest : public fixtures::LoggedTest
{
protected:
    // Puts y in the second byte and x in the lowest, so each pixel of the page is unique: (4,5)
    // gives 0x00300504.
    static DWORD Background(LONG x, LONG y) { return 0x00300000u | (static_cast<DWORD>(y) << 8) | static_cast<DWORD>(x); }

    void SetUp() override
    {
        LoggedTest::SetUp();
        // Must be set before the background is loaded, because the document is given names that
        // start below this folder.
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        TempFolder::WriteBytes(m_folder.PathOf("data2\\bg.dat"), fixtures::PackedFile(40, 30, Background));
        // Document and view are linked both ways before the background is set, since setting it is
        // what makes the view create its buffer.
        m_view.SetDocument(&m_doc);
        m_doc.SetView(&m_view);
        ASSERT_TRUE(m_doc.SetBackgroundFromFile(nullptr, "\\data2\\bg.dat"));
    }
    void TearDown() override
    {
        g_programFolder.clear();
        LoggedTest::TearDown();
    }

    // A sticker image: each pixel its own colour, magenta where hole(x, y).
    CSprite* Add(const char* name, LONG width, LONG height, DWORD tint, LONG x, LONG y,
                 bool (*hole)(LONG, LONG))
    {
        // The tint tells the stickers apart and the lower bytes give the place inside one: tint
        // 0x00800000 at (3,2) gives 0x00800203. The name begins with a backslash, so it can be
        // appended to the folder path directly.
        TempFolder::WriteBytes(m_folder.Path() + name, fixtures::PackedFile(width, height, [=](LONG sx, LONG sy) {
                                   return hole(sx, sy) ? fixtures::kMagenta : tint | (static_cast<DWORD>(sy) << 8) | sx;
                               }));
        const POINT at = {x, y};
        return m_doc.AddSprite(name, 0, &at);
    }

    // What the page must show: the background, then each sprite bottom to top
    // wherever its pixel is not the key, mirrored when flipped.
    DWORD Expected(LONG x, LONG y)
    {
        DWORD value = Background(x, y);
        CSpriteList& list = m_doc.GetSprites();
        // Runs from the last sprite to the first, so a sprite nearer the front of the list
        // overwrites those under it. The list itself keeps the place of the walk, so no other walk
        // may start inside this loop.
        for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
            const LONG sx = x - s->GetX();
            const LONG sy = y - s->GetY();
            // Keeps the coordinates passed to GetPixel inside the sprite, also for sprites partly
            // off the page.
            if (sx < 0 || sy < 0 || sx >= s->Width() || sy >= s->Height())
                continue;
            DWORD pixel = 0;
            // Mirrors columns but not rows: in a flipped sprite 10 wide, column 0 shows image
            // column 9.
            s->GetPixel(s->IsFlipped() ? s->Width() - 1 - sx : sx, sy, pixel);
            if (pixel != CSprite::kStickerKey)
                value = pixel;
        }
        return value;
    }

    void ExpectWholePage()
    {
        const CPackedDIB& buffer = *m_view.GetBuffer();
        int wrong = 0;
        for (LONG y = 0; y < buffer.Height(); ++y) {
            for (LONG x = 0; x < buffer.Width(); ++x) {
                // The count goes up just for a mismatch, and past the fifth the details are left
                // out, so a wholly wrong page does not flood the output.
                if (fixtures::PixelOf(buffer, x, y) != Expected(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << fixtures::PixelOf(buffer, x, y)
                                  << " instead of " << Expected(x, y);
            }
        }
        EXPECT_EQ(0, wrong);
    }

    CAnimDocBase m_doc;
    CAnimView m_view;
};

bool NoHole(LONG, LONG) { return false; }
// Cuts diagonal stripes of holes, so what lies beneath shows through all over the sticker.
bool Checker(LONG x, LONG y) { return (x + y) % 3 == 0; }
// A hole in one corner alone makes the image lopsided, so a missing flip is noticed.
bool Corner(LONG x, LONG y) { return x < 2 && y < 2; }

TEST_F(ComposeTest, TheNewBackgroundMakesABufferOfItsSizeAndMarksItAllDirty)
{
    ASSERT_NE(nullptr, m_view.GetBuffer());
    EXPECT_EQ(40, m_view.GetBuffer()->Width());
    EXPECT_EQ(30, m_view.GetBuffer()->Height());
    EXPECT_EQ(Rect(0, 0, 40, 30), m_view.GetDirtyList().front());
    RECT print;
    m_view.GetPrintRect(print);
    // The print area adds 2 pixels on each side: 40 + 4 by 30 + 4.
    EXPECT_EQ(Rect(0, 0, 44, 34), print);
}

TEST_F(ComposeTest, EachNewBackgroundIsComposedWholeIntoABufferOfItsOwnSize)
{
    // Pages of two sizes in turn, each of its own colours: a buffer kept
    // from the page before must neither keep that page's size nor show its
    // pixels.
    const struct {
        const char* name;
        LONG width, height;
        DWORD tint;
    } pages[] = {{"\\data2\\small.dat", 20, 10, 0x00100000}, {"\\data2\\other.dat", 40, 30, 0x00500000},
                 {"\\data2\\again.dat", 40, 30, 0x00700000}, {"\\data2\\small.dat", 20, 10, 0x00100000}};
    for (const auto& page : pages) {
        const auto colour = [&page](LONG x, LONG y) { return page.tint | (static_cast<DWORD>(y) << 8) | x; };
        TempFolder::WriteBytes(m_folder.Path() + page.name, fixtures::PackedFile(page.width, page.height, colour));
        ASSERT_TRUE(m_doc.SetBackgroundFromFile(nullptr, page.name)) << page.name;
        // Relies on the new background having marked the whole page dirty; without that this would
        // compose nothing.
        m_view.FlushDirty(nullptr);
        const CPackedDIB& buffer = *m_view.GetBuffer();
        ASSERT_EQ(page.width, buffer.Width()) << page.name;
        ASSERT_EQ(page.height, buffer.Height()) << page.name;
        int wrong = 0;
        for (LONG y = 0; y < page.height; ++y) {
            for (LONG x = 0; x < page.width; ++x)
                wrong += fixtures::PixelOf(buffer, x, y) != colour(x, y) ? 1 : 0;
        }
        EXPECT_EQ(0, wrong) << page.name;
    }
}

TEST_F(ComposeTest, OverlappingFlippedAndHalfOutsideStickersComposePixelForPixel)
{
    Add("\\data2\\a.dat", 12, 9, 0x00800000, 5, 4, Checker);
    // Overlaps the first sticker in columns 9 to 16 and rows 8 to 12. Once flipped, its hole lies
    // at page columns 17 and 18 instead of 9 and 10.
    CSprite* flipped = Add("\\data2\\b.dat", 10, 7, 0x00A00000, 9, 8, Corner);
    flipped->SetFlip(true);
    // Columns 0 to 8 and rows 26 to 29 remain on the page.
    Add("\\data2\\c.dat", 15, 6, 0x00C00000, -6, 26, Corner);   // out at the left and bottom
    // Columns 36 to 39 and rows 0 to 4 remain on the page.
    Add("\\data2\\d.dat", 8, 8, 0x00E00000, 36, -3, NoHole);    // out at the right and top
    m_view.Compose(nullptr);
    ExpectWholePage();
}

TEST_F(ComposeTest, ARectangleReachingOutsideIsComposedOnlyInsideThePage)
{
    Add("\\data2\\a.dat", 12, 9, 0x00800000, 0, 0, NoHole);
    CPackedDIB& buffer = *m_view.GetBuffer();
    // Zero occurs in neither the background nor the sticker, so it marks the pixels that composing
    // left alone.
    std::memset(buffer.GetPixels(), 0, buffer.GetByteSize());
    const RECT outside = Rect(-10, -10, 5, 4);
    m_view.Compose(&outside);
    for (LONG y = 0; y < 30; ++y) {
        for (LONG x = 0; x < 40; ++x) {
            // Clipped to the page the rectangle is (0,0,5,4), so 20 pixels are composed and the
            // rest stay zero.
            const DWORD expected = x < 5 && y < 4 ? Expected(x, y) : 0;
            ASSERT_EQ(expected, fixtures::PixelOf(buffer, x, y)) << x << "," << y;
        }
    }
}

TEST_F(ComposeTest, FlushingCopiesTheComposedRectanglesToTheWindowWithinTheBuffer)
{
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    Add("\\data2\\a.dat", 12, 9, 0x00800000, 3, 3, NoHole);
    m_view.AddDirtyRect(Rect(-5, -5, 100, 100));
    m_view.FlushDirty(window);
    EXPECT_TRUE(m_view.GetDirtyList().empty());

    HDC dc = ::GetDC(window);
    // Two opposite page corners and two points of the sticker, which covers columns 3 to 14 and
    // rows 3 to 11; (14,11) is its last pixel.
    for (POINT p : {POINT{0, 0}, POINT{4, 5}, POINT{39, 29}, POINT{14, 11}}) {
        const COLORREF shown = ::GetPixel(dc, p.x, p.y);
        // Compared without swapping bytes: the page values have the COLORREF layout, with red
        // lowest. The screen must show full colour for them to match exactly.
        EXPECT_EQ(Expected(p.x, p.y), static_cast<DWORD>(shown)) << p.x << "," << p.y;
    }
    ::ReleaseDC(window, dc);
    ::DestroyWindow(window);
}

TEST_F(ComposeTest, WithoutABackgroundComposingAndRepaintingDoNothing)
{
    // Linked to the view but given no background, so the view has no buffer to draw into.
    CAnimDocBase empty;
    CAnimView view;
    view.SetDocument(&empty);
    view.Compose(nullptr);
    view.Repaint(nullptr);
    EXPECT_TRUE(view.GetDirtyList().empty());
}

// One paint composes the page once: nothing is left for the next flush.
TEST_F(ComposeTest, RepaintShowsThePageNowAndLeavesNothingForTheNextFlush)
{
    Add("\\data2\\a.dat", 12, 9, 0x00800000, 3, 3, Checker);
    // Empties the list first. With the buffer then zeroed, a correct page can come only from
    // Repaint composing all of it, not from a rectangle still waiting.
    m_view.FlushDirty(nullptr);
    std::memset(m_view.GetBuffer()->GetPixels(), 0, m_view.GetBuffer()->GetByteSize());
    m_view.Repaint(nullptr);
    EXPECT_TRUE(m_view.GetDirtyList().empty());
    ExpectWholePage();
}

// Rectangles apart from each other, all copied in one flush; the window
// between them keeps what it showed.
TEST_F(ComposeTest, OneFlushCopiesEveryRectangleToTheWindowAndNothingElse)
{
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    HDC dc = ::GetDC(window);
    const RECT all = Rect(0, 0, 40, 30);
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    Add("\\data2\\a.dat", 12, 9, 0x00800000, 3, 3, NoHole);
    // Uses up the rectangles pending from the background and the sticker without touching the
    // black window. Left in the list, they would make the flush below copy the whole page.
    m_view.FlushDirty(nullptr);
    m_view.AddDirtyRect(Rect(0, 0, 5, 5));
    m_view.AddDirtyRect(Rect(30, 20, 40, 30));
    m_view.AddDirtyRect(Rect(10, 8, 14, 12));
    m_view.FlushDirty(window);

    // The first and last pixel of each rectangle. Right and bottom edges are exclusive, so
    // (0,0,5,5) ends at (4,4).
    for (POINT p : {POINT{0, 0}, POINT{4, 4}, POINT{39, 29}, POINT{30, 20}, POINT{10, 8}, POINT{13, 11}}) {
        const COLORREF shown = ::GetPixel(dc, p.x, p.y);
        EXPECT_EQ(Expected(p.x, p.y), static_cast<DWORD>(shown)) << p.x << "," << p.y;
    }
    // Points just past a rectangle's corner, such as (5,5), and one in the gap between them. They
    // must still be black.
    for (POINT p : {POINT{5, 5}, POINT{20, 15}, POINT{29, 19}, POINT{14, 12}})
        EXPECT_EQ(0u, static_cast<DWORD>(::GetPixel(dc, p.x, p.y))) << p.x << "," << p.y;
    ::ReleaseDC(window, dc);
    ::DestroyWindow(window);
}

TEST_F(ComposeTest, ABufferThatCannotBeMadeLeavesNoBufferAndLogsWhy)
{
    // A header claiming more pixels than a 32-bit program's DIB section can hold.
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    // At 3 bytes a pixel this is 26000 x 26000 x 3 = 2,028,000,000 bytes: still within a signed
    // 32-bit number, but too much for one block in a 32-bit program.
    header.biWidth = 26000;
    header.biHeight = 26000;
    header.biPlanes = 1;
    header.biBitCount = 24;
    // Stands in for the pixels the header promises. It works because making the buffer fails
    // before any of them are read.
    BYTE pixel[4] = {};
    auto huge = std::make_unique<CPackedDIB>(1, 1);
    ASSERT_TRUE(huge->Attach(&header, pixel));
    ClearLog();

    // The image stays the test's own after a failure, hence get() and not release().
    EXPECT_FALSE(m_doc.SetBackground(nullptr, huge.get()));
    // The fixture's 40 x 30 page is gone as well: a failed change does not keep the old buffer or
    // background.
    EXPECT_EQ(nullptr, m_view.GetBuffer());
    EXPECT_EQ(nullptr, m_doc.GetBackground());
    EXPECT_EQ((std::vector<std::string>{"Failed to create off screen dib", "CAnimView::NewBackground Create failed"}),
              LogLines());
    // Both must cope with having no buffer, whatever rectangles are still listed.
    m_view.FlushDirty(nullptr);
    m_view.Repaint(nullptr);
}

// The print image of an 844 x 588 page, read back from a 1:1 memory DC.
TEST(PrintImageTest, TheFramedPageHasRoundedCornersAndAWhitePaperEdge)
{
    CAnimDocBase doc;
    CAnimView view;
    view.SetDocument(&doc);
    doc.SetView(&view);
    auto page = std::make_unique<CPackedDIB>(844, 588);
    // Colours from 0x00102030 to 0x00102036, never black or white, so page pixels cannot be
    // mistaken for the frame or the paper.
    fixtures::Fill(*page, [](LONG x, LONG y) { return 0x00102030u + static_cast<DWORD>((x + y) % 7); });
    ASSERT_TRUE(doc.SetBackground(nullptr, page.get()));
    // Given up only after the document accepted the page; the plain pointer is kept for reading
    // its pixels below.
    CPackedDIB* kept = page.release();

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 848;
    info.bmiHeader.biHeight = 592;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HBITMAP target = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, target);
    // The old bitmap is remembered because GDI cannot delete one that is still selected into a
    // device context.
    HGDIOBJ old = ::SelectObject(memory, target);
    RECT print;
    view.GetPrintRect(print);
    ASSERT_EQ(Rect(0, 0, 848, 592), print);
    // Source and target have the same size, so nothing is scaled and pixels can be compared
    // exactly. GDI may batch its drawing, so the flush has to come before the bits are read.
    view.PrintTo(memory, Rect(0, 0, 848, 592));
    ::GdiFlush();

    CPackedDIB paper(1, 1);
    ASSERT_TRUE(paper.Attach(&info.bmiHeader, static_cast<BYTE*>(bits)));
    auto at = [&](LONG x, LONG y) { return fixtures::PixelOf(paper, x, y); };
    const DWORD white = 0x00FFFFFF;
    // Six white pixels at each end, 0 to 5 and 842 to 847, form the rounded corners; the black
    // frame line runs from 6 to 841.
    for (LONG x = 0; x < 848; ++x)
        ASSERT_EQ(x <= 5 || x >= 842 ? white : 0u, at(x, 0)) << "row 0, pixel " << x;
    EXPECT_EQ(white, at(0, 2));
    EXPECT_EQ(white, at(1, 2));
    // Two rows down the curve has moved outwards: the white ends after pixel 1, and the frame is
    // thicker here because of the corner.
    for (LONG x = 2; x <= 8; ++x)
        EXPECT_EQ(0u, at(x, 2)) << "row 2, pixel " << x;
    // The page starts 2 pixels in from the paper's edge, so paper pixel (9,2) is page pixel (7,0).
    for (LONG x = 9; x < 20; ++x)
        EXPECT_EQ(fixtures::PixelOf(*kept, x - 2, 0), at(x, 2)) << "row 2, pixel " << x;
    // The page's middle is the page itself; the bottom row mirrors the top.
    EXPECT_EQ(fixtures::PixelOf(*kept, 400, 300), at(402, 302));
    EXPECT_EQ(white, at(0, 591));
    EXPECT_EQ(0u, at(6, 591));
    EXPECT_EQ(0u, at(424, 591));

    ::SelectObject(memory, old);
    ::DeleteObject(target);
    ::DeleteDC(memory);
}

}  // namespace
