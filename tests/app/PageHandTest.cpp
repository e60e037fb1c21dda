// The hand on a page: what the mouse on the page window, the palette and
// the tools do to the stickers, the cursor and the buttons.
#include "app/PageHand.h"

#include "base/FileManager.h"
#include "controls/CursorSet.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDocBase.h"
#include "support/Initialization.h"
#include "view/AnimView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ShowCursor returns the count after its change. From a count of 0 the first call returns 1, the
// second puts it back to 0, and 1 - 1 gives the 0 that stood before.
int DisplayCount()
{
    const int count = ::ShowCursor(TRUE);
    ::ShowCursor(FALSE);
    return count - 1;
}

// Counts what the hand asks of the screen and shows nothing, so a test never waits for a dialog to
// be answered.
class RecordingScreen : public CHandScreen
{
public:
    void ReleasePaletteButton(int) override { ++paletteReleases; }
    void ReleaseToolButton(int) override { ++toolReleases; }
    void ShowToolButton(int) override {}
    void ShowHint(HWND owner, int& flag, const char* faceName) override
    {
        // Only the move hint is counted, told apart by its face name; another hint just leaves its
        // owner and clears its flag.
        if (std::string(faceName) == "MoveStkrDialogBkg")
            ++moveHints;
        lastOwner = owner;
        // Non-zero means still to be shown, so a hint answered here does not come up again in the
        // same test.
        flag = 0;
    }
    void ShowPageFull(HWND) override { ++pageFullNotices; }
    int paletteReleases = 0;
    int toolReleases = 0;
    int moveHints = 0;
    int pageFullNotices = 0;
    HWND lastOwner = nullptr;
};

// A page window at the page's place, a document with a background and
// stickers made from image files of the test's own, the view that shows it
// and the hand on it, as the program has them.
class PageHandTest : public fixtures::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        g_cursorSet.SetCursorState(CCursorSet::kArrow);
        // With these three at 0 a tool is armed or a sticker taken with no hint in between; the
        // move hint stays on because several tests count it.
        g_flipHint = g_removeHint = g_newStickerHint = 0;
        g_moveHint = 1;
        // Taken after the arrow is set, so the baseline is the count with the cursor shown. The
        // tests compare against it and not against a fixed number.
        m_displayCount = DisplayCount();

        // Must be set before the document loads anything, since the image names handed to it are
        // relative to the program folder.
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        TempFolder::WriteBytes(m_folder.PathOf("data2\\bg.dat"),
                               fixtures::PackedFile(844, 588, [](LONG, LONG) { return 0x00808080u; }));
        // 40 x 30, opaque but for its middle pixel.
        TempFolder::WriteBytes(m_folder.PathOf("data2\\st.dat"), fixtures::PackedFile(40, 30, [](LONG x, LONG y) {
                                   // The clear pixel sits exactly where the mouse holds a carried
                                   // sticker, so a click there can reach what lies beneath.
                                   return x == 20 && y == 15 ? fixtures::kMagenta : 0x00123456u;
                               }));
        if (s_window == nullptr) {
            // One window for the whole suite: Wine takes seconds to map a
            // new top-level window on a display with no window manager.
            s_window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 90, 90, 844, 588, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
        }
        m_window = s_window;
        ASSERT_NE(nullptr, m_window);
        // The cursor is confined only for the application in front.
        ::SetForegroundWindow(m_window);
        // The hand gets the global cursor set, the same one that State() reads.
        ConnectPage(m_doc, m_view, m_hand, m_screen, g_cursorSet);
        // Comes after ConnectPage, because the view has to be there to take the new background.
        ASSERT_TRUE(m_doc.SetBackgroundFromFile(m_window, "\\data2\\bg.dat"));
    }

    void TearDown() override
    {
        // A test may stop in mid-carry. The window and the cursor set are shared by the whole
        // suite, so a carry left open would pass its capture, clip or hidden cursor on to the next
        // test.
        m_hand.EndCarry(CPageHand::kInterrupted);
        ::ReleaseCapture();
        ::ClipCursor(nullptr);
        g_cursorSet.SetCursorState(CCursorSet::kArrow);
        g_programFolder.clear();
        LoggedTest::TearDown();
    }

    // Puts the sticker's top-left corner at x, y of the page. Each one added becomes the top
    // sticker, with layer 11, and moves the earlier ones down.
    CSprite* Add(LONG x, LONG y)
    {
        const POINT at = {x, y};
        return m_doc.AddSprite("\\data2\\st.dat", 5, &at);
    }

    // A sticker taken from the palette by a click, with the mouse at x, y.
    CSprite* Take(LONG x, LONG y, bool dragged = false)
    {
        // The program asks where the mouse is once any hint is answered.
        POINT at = {x, y};
        ::ClientToScreen(m_window, &at);
        ::SetCursorPos(at.x, at.y);
        m_hand.TakeFromPalette(m_window, IDM_PALETTE_1 + 2, "\\data2\\st.dat", 5, dragged);
        // Null when the hand took nothing, as happens on a full page.
        return m_hand.GetCarriedSprite();
    }

    int State() const { return g_cursorSet.GetCursorState(); }
    int Count() { return m_doc.GetSprites().Count(); }
    // An unconfined cursor has the whole screen as its clip rectangle, so the cursor counts as
    // free when the clip runs from 0, 0 to the screen's width and height.
    bool CursorFree() const
    {
        RECT clip;
        ::GetClipCursor(&clip);
        return clip.left == 0 && clip.top == 0 && clip.right == ::GetSystemMetrics(SM_CXSCREEN) &&
               clip.bottom == ::GetSystemMetrics(SM_CYSCREEN);
    }

    // Declared before the view and the hand, so it is destroyed after both of them.
    CAnimDocBase m_doc;
    CAnimView m_view;
    CPageHand m_hand;
    RecordingScreen m_screen;
    HWND m_window = nullptr;
    int m_displayCount = 0;
    static HWND s_window;
};

HWND PageHandTest::s_window = nullptr;

TEST_F(PageHandTest, APressPeelsTheStickerCentredUnderTheMouseAndOnTop)
{
    CSprite* sticker = Add(100, 50);
    CSprite* above = Add(110, 60);
    // The second sticker holds the top layer before the press, so finding the first one there
    // afterwards shows that the peel restacked it.
    ASSERT_EQ(CSpriteList::kFirstStickerLayer, above->GetLayer());

    // This is pixel 5, 5 of the first sticker; the second begins at 110, 60 and is not under the
    // mouse.
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 105, 55);
    EXPECT_TRUE(m_hand.IsCarrying());
    EXPECT_EQ(sticker, m_hand.GetCarriedSprite());
    // Peeling moves the middle of the 40 x 30 sticker under the mouse: 105 - 20 = 85 and 55 - 15 =
    // 40. The grab offset is that half size.
    EXPECT_EQ(85, sticker->GetX());
    EXPECT_EQ(40, sticker->GetY());
    EXPECT_EQ(20, m_hand.GetGrabOffset().x);
    EXPECT_EQ(15, m_hand.GetGrabOffset().y);
    EXPECT_EQ(CSpriteList::kFirstStickerLayer, sticker->GetLayer());
    EXPECT_EQ(CCursorSet::kGrabHand, State());
    EXPECT_EQ(m_window, ::GetCapture());
    // Wine on a display with no window manager takes the clip and reports
    // none, so the rectangle asked for is checked instead.
    const RECT confine = CPageHand::ConfiningRect(m_window);
    // Screen coordinates: the window lies at 90, 90 and is 844 x 588, so the far edges are 90 +
    // 844 = 934 and 90 + 588 = 678.
    EXPECT_EQ(90, confine.left);
    EXPECT_EQ(90, confine.top);
    EXPECT_EQ(934, confine.right);
    EXPECT_EQ(678, confine.bottom);

    m_hand.OnMouseMove(m_window, MK_LBUTTON, 300, 200);
    EXPECT_EQ(280, sticker->GetX());
    EXPECT_EQ(185, sticker->GetY());

    m_hand.OnLButtonUp(m_window, 0, 300, 200);
    EXPECT_FALSE(m_hand.IsCarrying());
    // The hand shows although the mouse is on the sticker's clear middle pixel, 300 - 280 = 20
    // across and 200 - 185 = 15 down.
    EXPECT_EQ(CCursorSet::kHand, State());
    EXPECT_EQ(280, sticker->GetX());
    EXPECT_EQ(CSpriteList::kFirstStickerLayer, sticker->GetLayer());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(CursorFree());
    // The move hint's flag is still set here, so the zero comes from the way the sticker was
    // taken.
    EXPECT_EQ(0, m_screen.moveHints) << "no move hint for a peeled sticker";
}

TEST_F(PageHandTest, APeeledCornerPieceMovesButStaysACornerPiece)
{
    CSprite* sticker = Add(300, 300);
    CSprite* corner = Add(100, 50);
    // Added second, the piece had layer 11 and the sticker 12. Layer 1 takes it out of the sticker
    // numbering and to the front of the list, and the sticker goes back to 11.
    corner->SetLayer(1);  // as the page's corner pieces are
    ASSERT_EQ(corner, m_doc.GetSprites().First());

    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 105, 55);
    ASSERT_TRUE(m_hand.IsCarrying());
    m_hand.OnMouseMove(m_window, MK_LBUTTON, 200, 200);
    m_hand.OnLButtonUp(m_window, 0, 200, 200);
    EXPECT_EQ(180, corner->GetX());
    // A peeled sticker would go to the top sticker layer; a corner piece has to keep its own
    // layer, below 10, which is what tells the two kinds apart.
    EXPECT_EQ(1, corner->GetLayer()) << "a corner piece must never be saved as a sticker";
    EXPECT_EQ(CSpriteList::kFirstStickerLayer, sticker->GetLayer());
}

TEST_F(PageHandTest, APressOnTheLeftmostColumnOrTopRowDoesNotPeel)
{
    Add(100, 50);
    // These are the sticker's pixels 0, 10 and 20, 0. Both are opaque, so it is their place on the
    // edge and not their colour that refuses the peel.
    for (POINT p : {POINT{100, 60}, POINT{120, 50}}) {
        m_hand.OnLButtonDown(m_window, MK_LBUTTON, p.x, p.y);
        EXPECT_FALSE(m_hand.IsCarrying()) << p.x << "," << p.y;
        EXPECT_EQ(m_window, ::GetCapture()) << "the mouse is captured all the same";
        m_hand.OnLButtonUp(m_window, 0, p.x, p.y);
    }
}

TEST_F(PageHandTest, ACarriedStickerMovesUnclampedAndTheCursorIsHeldOnThePage)
{
    CSprite* sticker = Add(100, 50);
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 105, 55);
    m_hand.OnMouseMove(m_window, MK_LBUTTON, -30, 70);
    EXPECT_EQ(-50, sticker->GetX());
    POINT cursor;
    ::GetCursorPos(&cursor);
    EXPECT_EQ(90, cursor.x);
    EXPECT_EQ(160, cursor.y);
    // Held on the page's last column and row, which the page still owns.
    m_hand.OnMouseMove(m_window, MK_LBUTTON, 900, 700);
    ::GetCursorPos(&cursor);
    EXPECT_EQ(933, cursor.x);
    EXPECT_EQ(677, cursor.y);
}

TEST_F(PageHandTest, APaletteStickerIsCarriedHiddenAndAClickSticksItWithTheMoveHint)
{
    CSprite* sticker = Take(400, 300);
    EXPECT_EQ(380, sticker->GetX());
    EXPECT_EQ(285, sticker->GetY());
    EXPECT_EQ(CCursorSet::kHidden, State());
    // Hiding takes exactly one from the display count; a second hide would need a second show to
    // bring the cursor back.
    EXPECT_EQ(m_displayCount - 1, DisplayCount());

    m_hand.OnMouseMove(m_window, 0, 410, 310);
    EXPECT_EQ(390, sticker->GetX());
    EXPECT_EQ(CCursorSet::kHidden, State());

    // The press itself sticks the sticker and brings the hint, because no button was down during
    // this carry.
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 410, 310);
    EXPECT_FALSE(m_hand.IsCarrying());
    EXPECT_EQ(CPageHand::kNothing, m_hand.GetOrigin());
    EXPECT_EQ(CCursorSet::kHand, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
    EXPECT_EQ(1, m_screen.moveHints);
    EXPECT_EQ(m_window, m_screen.lastOwner);
    // The release that belongs to the sticking click finds nothing carried and must not act a
    // second time.
    m_hand.OnLButtonUp(m_window, 0, 410, 310);
    EXPECT_EQ(1, m_screen.moveHints);
}

TEST_F(PageHandTest, ARightClickWhileCarryingSticksThenThrowsAwayTheStickerUnderTheMouse)
{
    Take(400, 300);
    // The carried sticker is already in the list and so is part of this count.
    const int before = Count();
    // Five pixels right of the middle on purpose: the sticker lies at 380, so this is its column
    // 25, which is opaque. The sticker just stuck is therefore the one thrown away.
    m_hand.OnRButtonDown(m_window, MK_RBUTTON, 405, 300);
    EXPECT_FALSE(m_hand.IsCarrying());
    EXPECT_EQ(before - 1, Count());
    EXPECT_EQ(CCursorSet::kArrow, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
    EXPECT_EQ(1, m_screen.paletteReleases);
    EXPECT_TRUE(LogLines().back() == "CAnimView::OnRButtonDown");
}

TEST_F(PageHandTest, WhereTheCarriedStickersMiddleIsClearTheOneBelowIsThrownAway)
{
    // Its opaque pixel (30, 15) lies under the carried sticker's clear middle.
    CSprite* below = Add(370, 285);
    // Its left edge is at 380, so a click at 400, 300 falls on its clear pixel 20, 15 and the hit
    // test goes on to the sticker below.
    CSprite* carried = Take(400, 300);
    m_hand.OnRButtonDown(m_window, MK_RBUTTON, 400, 300);
    CSpriteList& list = m_doc.GetSprites();
    EXPECT_EQ(1, list.Count());
    // The sticker that was carried stays on the page; sticking it and throwing one away are
    // separate steps of the same click.
    EXPECT_EQ(carried, list.First());
    (void)below;
}

TEST_F(PageHandTest, ARightClickWhileDraggingWithTheLeftButtonDownIsIgnored)
{
    Add(100, 50);
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 105, 55);
    // The flags say the left button is still down. The right clicks that end a palette carry come
    // with MK_RBUTTON alone.
    m_hand.OnRButtonDown(m_window, MK_LBUTTON | MK_RBUTTON, 105, 55);
    EXPECT_TRUE(m_hand.IsCarrying());
    EXPECT_EQ(1, Count());
    EXPECT_EQ(CCursorSet::kGrabHand, State());
}

TEST_F(PageHandTest, TheToolsActOnOneClickAsTheirTableSays)
{
    const struct {
        const char* what;
        int tool;
        bool right;
        bool onSticker;
        int state;          // afterwards
        bool removed;
        bool flipped;
        int toolReleases;  // the tool's button let go by the program
    } cases[] = {
        {"remove, left on a sticker", CCursorSet::kRemoveTool, false, true, CCursorSet::kArrow, true, false, 1},
        {"remove, left on empty page", CCursorSet::kRemoveTool, false, false, CCursorSet::kArrow, false, false, 1},
        {"remove, right on a sticker stays armed", CCursorSet::kRemoveTool, true, true, CCursorSet::kRemoveTool, true, false, 0},
        {"remove, right on empty page disarms", CCursorSet::kRemoveTool, true, false, CCursorSet::kArrow, false, false, 1},
        {"flip, left on a sticker", CCursorSet::kFlipTool, false, true, CCursorSet::kHand, false, true, 1},
        {"flip, left on empty page", CCursorSet::kFlipTool, false, false, CCursorSet::kHand, false, false, 1},
        {"flip, right on a sticker stays armed", CCursorSet::kFlipTool, true, true, CCursorSet::kFlipTool, false, true, 0},
        {"flip, right on empty page disarms", CCursorSet::kFlipTool, true, false, CCursorSet::kArrow, false, false, 1},
        {"idle, right on a sticker flips", CCursorSet::kArrow, true, true, CCursorSet::kHand, false, true, 0},
        {"idle, right on empty page", CCursorSet::kArrow, true, false, CCursorSet::kArrow, false, false, 0},
    };
    for (const auto& c : cases) {
        m_doc.GetSprites().Clear();
        m_hand.PutToolAway();
        CSprite* sticker = Add(100, 50);
        if (c.tool != CCursorSet::kArrow)
            m_hand.ArmTool(m_window, c.tool == CCursorSet::kRemoveTool ? IDM_REMOVE : IDM_FLIP);
        m_screen.toolReleases = 0;
        const int x = c.onSticker ? 110 : 500;
        if (c.right) {
            m_hand.OnRButtonDown(m_window, MK_RBUTTON, x, 60);
        } else {
            m_hand.OnLButtonDown(m_window, MK_LBUTTON, x, 60);
            m_hand.OnLButtonUp(m_window, 0, x, 60);
        }
        EXPECT_EQ(c.state, State()) << c.what;
        EXPECT_EQ(c.removed ? 0 : 1, Count()) << c.what;
        if (!c.removed) {
            EXPECT_EQ(c.flipped, sticker->IsFlipped()) << c.what;
        }
        EXPECT_FALSE(m_hand.IsCarrying()) << c.what;
        EXPECT_EQ(c.toolReleases, m_screen.toolReleases) << c.what;
        EXPECT_EQ(c.state == CCursorSet::kRemoveTool || c.state == CCursorSet::kFlipTool, m_hand.GetChosenToolButton() != kNoIdentifier) << c.what;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.what << ": capture left after the release";
    }
}

// Escape and a press on the frame put the tool away: the next click on a
// sticker peels it as if no tool had been chosen.
TEST_F(PageHandTest, APutAwayToolLetsItsButtonRiseAndTheNextClickPeelsTheSticker)
{
    const struct {
        const char* what;
        int tool;
        bool clearedFirst;  // the clear already let the button rise
        int toolReleases;
    } cases[] = {
        {"remove", IDM_REMOVE, false, 1},
        {"flip", IDM_FLIP, false, 1},
        {"remove after a clear", IDM_REMOVE, true, 0},
        {"flip after a clear", IDM_FLIP, true, 0},
    };
    for (const auto& c : cases) {
        m_doc.GetSprites().Clear();
        m_hand.ArmTool(m_window, c.tool);
        if (c.clearedFirst)
            m_hand.ClearPage(m_window);
        CSprite* sticker = Add(100, 50);
        m_screen.toolReleases = 0;

        m_hand.PutToolAway();
        EXPECT_EQ(kNoIdentifier, m_hand.GetArmedTool()) << c.what;
        EXPECT_EQ(kNoIdentifier, m_hand.GetChosenToolButton()) << c.what;
        EXPECT_EQ(c.toolReleases, m_screen.toolReleases) << c.what;
        EXPECT_EQ(CCursorSet::kArrow, State()) << c.what;

        m_hand.OnLButtonDown(m_window, MK_LBUTTON, 110, 60);
        EXPECT_EQ(sticker, m_hand.GetCarriedSprite()) << c.what;
        m_hand.OnLButtonUp(m_window, 0, 110, 60);
        EXPECT_EQ(1, Count()) << c.what;
        EXPECT_FALSE(sticker->IsFlipped()) << c.what;
    }
}

TEST_F(PageHandTest, MovingTheMouseShowsTheHandOverAStickerUnlessAToolIsArmed)
{
    Add(100, 50);
    m_hand.OnMouseMove(m_window, 0, 110, 60);
    EXPECT_EQ(CCursorSet::kHand, State());
    m_hand.OnMouseMove(m_window, 0, 500, 60);
    EXPECT_EQ(CCursorSet::kArrow, State());
    m_hand.ArmTool(m_window, IDM_REMOVE);
    // The same point gave the hand before the tool was armed, so an armed tool comes before what
    // lies under the mouse.
    m_hand.OnMouseMove(m_window, 0, 110, 60);
    EXPECT_EQ(CCursorSet::kRemoveTool, State());
}

TEST_F(PageHandTest, ClearAllRemovesEverySprite)
{
    Add(1, 1);
    Add(2, 2);
    m_hand.ClearPage(m_window);
    EXPECT_EQ(0, Count());
}

TEST_F(PageHandTest, ANewPageWhileCarryingEndsTheCarryAndShowsTheCursor)
{
    Take(400, 300);
    // Loading the same file again still counts as a new background, so the carry has to be over
    // when this returns.
    ASSERT_TRUE(m_doc.SetBackgroundFromFile(m_window, "\\data2\\bg.dat"));
    EXPECT_FALSE(m_hand.IsCarrying());
    // The hand must let go of the pointer as well, or the next mouse move would still reach for
    // the old sprite.
    EXPECT_EQ(nullptr, m_hand.GetCarriedSprite());
    EXPECT_EQ(m_displayCount, DisplayCount());
    EXPECT_EQ(CPageHand::kNothing, m_hand.GetOrigin());
    EXPECT_EQ(nullptr, ::GetCapture());
    // Nothing follows the mouse any more.
    m_hand.OnMouseMove(m_window, 0, 10, 10);
    EXPECT_EQ(CCursorSet::kArrow, State());
}

TEST_F(PageHandTest, ClearingWhileCarryingEndsTheCarryAndShowsTheCursor)
{
    Take(400, 300);
    m_hand.ClearPage(m_window);
    EXPECT_FALSE(m_hand.IsCarrying());
    // The count has to come back to the baseline, or the cursor would stay hidden with nothing in
    // the hand.
    EXPECT_EQ(m_displayCount, DisplayCount());
    EXPECT_TRUE(CursorFree());
}

TEST_F(PageHandTest, AClickOrReleaseOutsideThePageSticksTheStickerWithItsMiddleOnThePage)
{
    struct Case
    {
        const char* what;
        bool fromPalette;
        int x, y;        // where the button goes down or up, page pixels
        LONG left, top;  // where the 40 x 30 sticker lands
    };
    const Case cases[] = {
        {"palette, left", true, -75, 300, -20, 285},     {"palette, above", true, 400, -92, 380, -15},
        // The grip stays on the page's last pixel, (843, 587), not beside it.
        {"palette, below right", true, 2000, 900, 823, 572}, {"palette, just past the corner", true, 844, 588, 823, 572},
        {"drag, left", false, -40, 100, -20, 85},            {"drag, below", false, 300, 700, 280, 572},
    };
    for (const Case& c : cases) {
        CSprite* sticker = Add(100, 50);
        if (c.fromPalette) {
            m_doc.GetSprites().Clear();
            sticker = Take(400, 300);
            m_hand.OnLButtonDown(m_window, MK_LBUTTON, c.x, c.y);
        } else {
            m_hand.OnLButtonDown(m_window, MK_LBUTTON, 110, 60);
            m_hand.OnLButtonUp(m_window, 0, c.x, c.y);
        }
        EXPECT_FALSE(m_hand.IsCarrying()) << c.what;
        EXPECT_EQ(c.left, sticker->GetX()) << c.what;
        EXPECT_EQ(c.top, sticker->GetY()) << c.what;
        m_hand.ClearPage(m_window);
    }
}

TEST_F(PageHandTest, TheMouseTakenByAnotherWindowEndsTheCarryAsADialogWouldAndReleasesThePalette)
{
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, other);
    CSprite* sticker = Take(400, 300);
    // Taken again by the page window itself: the carry goes on.
    m_hand.OnCaptureChanged(m_window, m_window);
    EXPECT_TRUE(m_hand.IsCarrying());

    // Losing the capture to a different window ends the carry, while getting it back for the page
    // window did not.
    m_hand.OnCaptureChanged(m_window, other);
    EXPECT_FALSE(m_hand.IsCarrying());
    // The sticker stays where it was last carried, 400 - 20 = 380, and is kept on the page.
    EXPECT_EQ(380, sticker->GetX());
    EXPECT_EQ(1, Count());
    EXPECT_EQ(CCursorSet::kArrow, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
    EXPECT_EQ(CPageHand::kNothing, m_hand.GetOrigin());
    EXPECT_TRUE(CursorFree());
    EXPECT_EQ(1, m_screen.paletteReleases);
    // No click stuck the sticker, so the hint does not come although its flag is still set.
    EXPECT_EQ(0, m_screen.moveHints);
    ::DestroyWindow(other);
}

TEST_F(PageHandTest, EveryCarryThatEndsWithoutAClickReleasesThePaletteChoiceOnce)
{
    Take(400, 300);
    m_hand.EndCarry(CPageHand::kInterrupted);
    // The second call finds nothing carried, so the palette button is not released again.
    m_hand.EndCarry(CPageHand::kInterrupted);
    EXPECT_EQ(1, m_screen.paletteReleases);
    // A dialog with nothing carried releases nothing.
    m_hand.EndCarry(CPageHand::kInterrupted);
    EXPECT_EQ(1, m_screen.paletteReleases);
}

TEST_F(PageHandTest, TheCursorIsWorkedOutFromWhatTheHandHolds)
{
    // A sticker clicked out of the palette hides the cursor, however the
    // mouse moves; one dragged out shows the grab hand; stuck, the hand.
    Take(400, 300);
    EXPECT_EQ(CCursorSet::kHidden, State());
    EXPECT_EQ(m_displayCount - 1, DisplayCount());
    m_hand.OnMouseMove(m_window, 0, 420, 320);
    EXPECT_EQ(CCursorSet::kHidden, State());
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 420, 320);
    EXPECT_EQ(CCursorSet::kHand, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
    m_hand.OnLButtonUp(m_window, 0, 420, 320);

    // Client x -30 is screen x 60, left of the page window, as when a sticker is dragged out of
    // its palette button.
    Take(-30, 300, true);
    EXPECT_EQ(CPageHand::kPaletteDrag, m_hand.GetOrigin());
    EXPECT_EQ(CCursorSet::kGrabHand, State());
    m_hand.OnMouseMove(m_window, MK_LBUTTON, -60, 300);
    POINT cursor;
    ::GetCursorPos(&cursor);
    // A cursor held to the page would have been moved to its left edge, screen x 90.
    EXPECT_NE(90, cursor.x) << "a drag from the palette is not held to the page";
    m_hand.OnLButtonUp(m_window, 0, 200, 300);
    EXPECT_EQ(CCursorSet::kHand, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
}

TEST_F(PageHandTest, AToolAskedForWhileCarryingIsIgnoredUnlessItsHintEndsTheCarryFirst)
{
    CSprite* sticker = Take(400, 300);
    // The remove hint is off, so no dialog interrupts the carry and the request is dropped: the
    // sticker stays in the hand and no tool is armed.
    m_hand.ArmTool(m_window, IDM_REMOVE);
    EXPECT_TRUE(m_hand.IsCarrying());
    EXPECT_EQ(kNoIdentifier, m_hand.GetArmedTool());
    EXPECT_EQ(CCursorSet::kHidden, State());

    // With its hint still to be shown, the flip tool first ends the carry, leaving the sticker
    // stuck at 380, and can then be armed with empty hands.
    g_flipHint = 1;
    m_hand.ArmTool(m_window, IDM_FLIP);
    EXPECT_FALSE(m_hand.IsCarrying());
    EXPECT_EQ(380, sticker->GetX());
    EXPECT_EQ(IDM_FLIP, m_hand.GetArmedTool());
    EXPECT_EQ(CCursorSet::kFlipTool, State());
    EXPECT_EQ(m_displayCount, DisplayCount());
}

TEST_F(PageHandTest, AClearLetsTheToolsButtonRiseButTheToolStaysArmed)
{
    CSprite* below = Add(100, 50);
    (void)below;
    m_hand.ArmTool(m_window, IDM_REMOVE);
    ASSERT_EQ(IDM_REMOVE, m_hand.GetChosenToolButton());
    m_hand.ClearPage(m_window);
    EXPECT_EQ(1, m_screen.toolReleases);
    // The raised button and the armed tool are kept apart: the clear resets the chosen button
    // alone.
    EXPECT_EQ(kNoIdentifier, m_hand.GetChosenToolButton());
    EXPECT_EQ(IDM_REMOVE, m_hand.GetArmedTool());
    // Asks the hand itself which cursor its state calls for, not the cursor set that State()
    // reads.
    EXPECT_EQ(CCursorSet::kRemoveTool, m_hand.CursorState());

    Add(100, 50);
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 110, 60);
    m_hand.OnLButtonUp(m_window, 0, 110, 60);
    EXPECT_EQ(0, Count()) << "the armed tool still removes";
    // The one left click used the tool up, as it does when the button is still down.
    EXPECT_EQ(kNoIdentifier, m_hand.GetArmedTool());
}

TEST_F(PageHandTest, AFullPageRefusesThePaletteWithItsNoticeAndTakesNothing)
{
    // Lays the stickers out in rows of 80, ten pixels apart: number 85 would go to 50, 10.
    for (int i = 0; i < CPageHand::kPageSpriteLimit; ++i)
        Add(10 * (i % 80), 10 * (i / 80));
    EXPECT_EQ(nullptr, Take(400, 300));
    EXPECT_EQ(1, m_screen.pageFullNotices);
    // The limit is compared with the whole sprite list, and the refused sticker never entered it.
    EXPECT_EQ(CPageHand::kPageSpriteLimit, Count());
    // The refusal must not leave a palette button chosen, since no carry follows that would
    // release it.
    EXPECT_EQ(kNoIdentifier, m_hand.GetChosenPalette());
}

// The page window as the album has it: a child of the main window, with
// palette buttons beside it. The main window stays hidden (Wine takes
// seconds to map one); its children are visible in it.
class PalettePressTest : public PageHandTest
{
protected:
    static constexpr int kCarriedButton = IDM_PALETTE_1 + 2;  // the one Take presses
    static constexpr int kOtherButton = IDM_PALETTE_1 + 5;

    void SetUp() override
    {
        PageHandTest::SetUp();
        if (s_main == nullptr) {
            s_main = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr);
            s_page = Child("STATIC", 0, 90, 90, 844, 588);
            // Left of the page: x -80 to -16 of the page window, y 10 to 74
            // and 110 to 174.
            Child("BUTTON", kCarriedButton, 10, 100, 64, 64);
            s_other = Child("BUTTON", kOtherButton, 10, 200, 64, 64);
        }
        ASSERT_NE(nullptr, s_page);
        m_window = s_page;
    }

    static HWND Child(const char* className, int identifier, int x, int y, int width, int height)
    {
        return ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, s_main,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(identifier)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    }

    static HWND s_main;
    static HWND s_page;
    static HWND s_other;
};

HWND PalettePressTest::s_main = nullptr;
HWND PalettePressTest::s_page = nullptr;
HWND PalettePressTest::s_other = nullptr;

// A double click on a palette button: its second press reaches the page
// window, which holds the mouse for the carry begun by the first.
TEST_F(PalettePressTest, APressOnTheCarriedStickersOwnButtonKeepsTheCarry)
{
    CSprite* sticker = Take(-50, 30);
    ASSERT_NE(nullptr, sticker);
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, -50, 30);
    m_hand.OnLButtonUp(m_window, 0, -50, 30);
    EXPECT_TRUE(m_hand.IsCarrying());
    EXPECT_EQ(sticker, m_hand.GetCarriedSprite());
    EXPECT_EQ(CPageHand::kPaletteClick, m_hand.GetOrigin());
    EXPECT_EQ(kCarriedButton, m_hand.GetChosenPalette());
    EXPECT_EQ(0, m_screen.paletteReleases);
    EXPECT_EQ(CCursorSet::kHidden, State());
    EXPECT_EQ(0, m_screen.moveHints);

    // The next click on the page sticks it there, as always.
    m_hand.OnMouseMove(m_window, 0, 400, 300);
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 400, 300);
    m_hand.OnLButtonUp(m_window, 0, 400, 300);
    EXPECT_FALSE(m_hand.IsCarrying());
    EXPECT_EQ(380, sticker->GetX());
    EXPECT_EQ(285, sticker->GetY());
    EXPECT_EQ(1, Count());
}

// A hand that shakes between a double click's two presses: over the
// carried sticker's own button the cursor is left where it is, so the
// second press still lands on the button and not at the page's edge.
TEST_F(PalettePressTest, OverItsOwnButtonTheCursorIsFreeAndElsewhereOffThePageItIsHeldOnThePage)
{
    ASSERT_NE(nullptr, Take(-50, 30));
    const struct {
        const char* what;
        int x, y;    // the move, page pixels
        POINT held;  // where the cursor is afterwards, page pixels
    } cases[] = {
        {"a pixel aside on its own button", -49, 31, {-49, 31}},
        {"on the frame below it", -50, 90, {0, 90}},
        {"back on its own button", -60, 20, {-60, 20}},
    };
    for (const auto& c : cases) {
        POINT at = {c.x, c.y};
        ::ClientToScreen(m_window, &at);
        ::SetCursorPos(at.x, at.y);
        m_hand.OnMouseMove(m_window, 0, c.x, c.y);
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::ScreenToClient(m_window, &cursor);
        EXPECT_EQ(c.held.x, cursor.x) << c.what;
        EXPECT_EQ(c.held.y, cursor.y) << c.what;
    }
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, -60, 20);
    EXPECT_TRUE(m_hand.IsCarrying());
}

// A double click's second press that came to the button itself (the
// first's command ran only after it was queued), or a quick press on
// another button: the button holds the mouse, then its command takes again.
TEST_F(PalettePressTest, APaletteButtonTakingTheMouseKeepsTheCarryAndItsCommandPutsTheStickerBack)
{
    const struct {
        const char* what;
        HWND button;
        int identifier;
    } cases[] = {
        {"its own button", ::GetDlgItem(s_main, kCarriedButton), kCarriedButton},
        {"another button", s_other, kOtherButton},
    };
    for (const auto& c : cases) {
        const int hintsBefore = m_screen.moveHints;
        CSprite* first = Take(-50, 30);
        ASSERT_NE(nullptr, first) << c.what;
        m_hand.OnCaptureChanged(m_window, c.button);
        EXPECT_TRUE(m_hand.IsCarrying()) << c.what;
        EXPECT_EQ(1, Count()) << c.what;

        m_hand.TakeFromPalette(m_window, c.identifier, "\\data2\\st.dat", 5, false);
        ASSERT_TRUE(m_hand.IsCarrying()) << c.what;
        EXPECT_EQ(1, Count()) << c.what << ": the first went back, nothing was stuck";
        EXPECT_EQ(c.identifier, m_hand.GetChosenPalette()) << c.what;
        EXPECT_EQ(hintsBefore, m_screen.moveHints) << c.what << ": nothing was stuck";
        m_hand.OnLButtonDown(m_window, MK_LBUTTON, 400, 300);
        EXPECT_EQ(1, Count()) << c.what;
        m_hand.ClearPage(m_window);
    }
    // Any other window taking the mouse still ends the carry.
    Take(-50, 30);
    m_hand.OnCaptureChanged(m_window, s_main);
    EXPECT_FALSE(m_hand.IsCarrying());
}

TEST_F(PalettePressTest, APressOnAnotherPaletteButtonPutsTheCarriedStickerBackAndPressesThatOne)
{
    ASSERT_NE(nullptr, Take(-50, 30));
    MSG stale;
    while (::PeekMessageA(&stale, s_other, 0, 0, PM_REMOVE)) {
    }
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, -50, 130);
    EXPECT_FALSE(m_hand.IsCarrying());
    EXPECT_EQ(0, Count()) << "the first sticker goes back, as if never taken";
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(1, m_screen.paletteReleases);
    EXPECT_EQ(kNoIdentifier, m_hand.GetChosenPalette());
    EXPECT_EQ(0, m_screen.moveHints);
    // The press goes on to the other button, which takes its own sticker
    // when it is let go, as a click on it does.
    MSG press;
    ASSERT_TRUE(::PeekMessageA(&press, s_other, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), press.wParam);
    EXPECT_EQ(MAKELPARAM(30, 20), press.lParam);
    // Its release reaches that button, not the page.
    m_hand.OnLButtonUp(m_window, 0, -50, 130);
    EXPECT_EQ(0, Count());
}

}  // namespace
