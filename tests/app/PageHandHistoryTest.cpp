// The hand on the album's page document, as the program links them: every
// way a carry ends, what the page's history then holds and what a save
// writes.
#include "app/PageHand.h"

#include "controls/CursorSet.h"
#include "pages/PageDocFixture.h"
#include "support/Initialization.h"
#include "view/AnimView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace pagefixtures;

// Shows no dialog: a hint asked for is counted and its flag cleared, as
// the real one does once it is answered.
class QuietScreen : public CHandScreen
{
public:
    void ReleasePaletteButton(int) override {}
    void ReleaseToolButton(int) override {}
    void ShowToolButton(int) override {}
    void ShowHint(HWND, int& flag, const char* faceName) override
    {
        hints.push_back(faceName);
        flag = 0;
    }
    void ShowPageFull(HWND) override {}
    std::vector<std::string> hints;
};

// A 40 x 30 page window, the fixture's page size, for the whole suite: Wine
// takes seconds to map a new top-level window with no window manager.
HWND PageWindow()
{
    static HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 90, 90, 40, 30, nullptr, nullptr,
                                           ::GetModuleHandleA(nullptr), nullptr);
    return window;
}

class HandDocTest : public PageDocTest
{
protected:
    void LinkView() override
    {
        ConnectPage(m_doc, m_view, m_hand, m_screen, m_cursors);
        g_flipHint = g_removeHint = g_newStickerHint = g_moveHint = 0;
    }

    void TearDown() override
    {
        m_hand.EndCarry(CPageHand::kInterrupted);
        ::ReleaseCapture();
        ::ClipCursor(nullptr);
        PageDocTest::TearDown();
    }

    // A sticker taken from the palette with the mouse at x, y of the page
    // window, by a click or dragged out of its button.
    CSprite* Take(int number, int x, int y, bool dragged)
    {
        POINT at = {x, y};
        ::ClientToScreen(m_window, &at);
        ::SetCursorPos(at.x, at.y);
        m_hand.TakeFromPalette(m_window, IDM_PALETTE_1, StickerImageName(number), number, dragged);
        return m_hand.GetCarriedSprite();
    }

    CAnimView m_view;
    CPageHand m_hand;
    QuietScreen m_screen;
    CCursorSet m_cursors;
    HWND m_window = PageWindow();
};

using PageHandHistoryTest = PageHistoryFixture<HandDocTest>;

TEST_F(PageHandHistoryTest, APressAndReleaseOnEmptyPageMakesNoStep)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_doc.StickersChanged();
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(1u, History().UndoCount());
    m_hand.OnLButtonDown(m_window, 0, 30, 25);
    m_hand.OnLButtonUp(m_window, 0, 30, 25);
    EXPECT_EQ(1u, History().UndoCount());
}

TEST_F(PageHandHistoryTest, AClearUndoneBringsEveryStickerBackAndIsSavedAndRedoClearsAgain)
{
    Change([&] {
        Add(kSticker2, 3, 4);
        Add(kSticker29, 5, 6, true);
        Add(kSticker3, -2, 25);
    });
    // As the clear command does it: every sprite goes, the page is saved and
    // built again.
    m_hand.ClearPage(m_window);
    m_doc.SwitchPage(CAnimDoc::kSame);
    ASSERT_TRUE(Stickers().empty());

    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());
    m_doc.SavePage();
    EXPECT_EQ(PageFile({{2, 3, 4, 13, 0}, {29, 5, 6, 12, 1}, {3, -2, 25, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));

    ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104));
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(4, m_doc.GetSprites().Count());
}

TEST_F(PageHandHistoryTest, TheHandTellsEachFinishedChangeButNotAStickerStillCarried)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_hand.OnRButtonDown(m_window, 0, 12, 12);
    EXPECT_EQ(2u, History().UndoCount());
    m_hand.OnLButtonDown(m_window, 0, 12, 12);
    m_hand.OnMouseMove(m_window, MK_LBUTTON, 30, 20);
    m_hand.OnRButtonDown(m_window, MK_LBUTTON, 30, 20);
    EXPECT_EQ(2u, History().UndoCount());
    m_hand.OnLButtonUp(m_window, 0, 30, 20);
    EXPECT_EQ(3u, History().UndoCount());
}

// Every way a carry can end, for each place a sticker comes from: the
// sticker is stuck with its middle held on the page, as a step of its own,
// or, dragged from the palette and let go off the page, gone as if never
// taken. The page file then holds exactly that.
TEST_F(PageHandHistoryTest, EveryWayACarryEndsLeavesTheStickerOnThePageAsAStepOrGone)
{
    enum Start { kPaletteClick, kPaletteDrag, kPeel };
    enum How { kReleaseAt, kClickAt, kMouseTaken, kInterrupted, kFlipHint };
    struct Case
    {
        const char* what;
        Start start;
        int moveX, moveY;  // the last move before the end
        How how;
        int endX, endY;  // where the button goes up or down, for a release or click
        bool kept;
        int32_t x, y;  // where the 6 x 4 sticker ends, top-left
    };
    const Case cases[] = {
        // The drag from a palette button starts off the page window, on the button.
        {"drag, let go on the page", kPaletteDrag, 20, 15, kReleaseAt, 20, 15, true, 17, 13},
        {"drag, let go off the page", kPaletteDrag, -200, 15, kReleaseAt, -200, 15, false, 0, 0},
        {"drag off the page, switched away", kPaletteDrag, -200, 15, kMouseTaken, 0, 0, false, 0, 0},
        {"drag off the page, a key or the session's end", kPaletteDrag, -200, 15, kInterrupted, 0, 0, false, 0, 0},
        {"drag off the page, the first flip hint", kPaletteDrag, -200, 15, kFlipHint, 0, 0, false, 0, 0},
        {"drag on the page, a key or the session's end", kPaletteDrag, 30, 10, kInterrupted, 0, 0, true, 27, 8},
        {"drag on the page, switched away", kPaletteDrag, 30, 10, kMouseTaken, 0, 0, true, 27, 8},
        // The grip held on the page's last row, 29.
        {"click carry, clicked off the page", kPaletteClick, 20, 15, kClickAt, -75, 90, true, -3, 27},
        {"click carry, a key or the session's end", kPaletteClick, 20, 15, kInterrupted, 0, 0, true, 17, 13},
        {"click carry, switched away", kPaletteClick, 20, 15, kMouseTaken, 0, 0, true, 17, 13},
        {"click carry, the first flip hint", kPaletteClick, 20, 15, kFlipHint, 0, 0, true, 17, 13},
        {"peel, let go off the page", kPeel, 20, 15, kReleaseAt, 300, -40, true, 36, -2},
        {"peel, a key or the session's end", kPeel, 25, 5, kInterrupted, 0, 0, true, 22, 3},
        {"peel, switched away", kPeel, 25, 5, kMouseTaken, 0, 0, true, 22, 3},
    };
    const HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
    for (const Case& c : cases) {
        m_doc.GetSprites().Clear();
        BuildPage();
        m_doc.StickersChanged();
        if (c.start == kPeel) {
            Add(kSticker0, 4, 4);
            m_doc.StickersChanged();
        }
        const size_t stepsBefore = History().UndoCount();
        const size_t stickersBefore = Stickers().size();

        CSprite* sprite = nullptr;
        if (c.start == kPeel) {
            m_hand.OnLButtonDown(m_window, MK_LBUTTON, 6, 6);
            sprite = m_hand.GetCarriedSprite();
        } else {
            sprite = Take(kSticker0, c.start == kPaletteDrag ? -100 : 20, 15, c.start == kPaletteDrag);
        }
        ASSERT_NE(nullptr, sprite) << c.what;
        m_hand.OnMouseMove(m_window, c.start == kPaletteClick ? 0 : MK_LBUTTON, c.moveX, c.moveY);

        switch (c.how) {
        case kReleaseAt:
            m_hand.OnLButtonUp(m_window, 0, c.endX, c.endY);
            break;
        case kClickAt:
            m_hand.OnLButtonDown(m_window, MK_LBUTTON, c.endX, c.endY);
            break;
        case kMouseTaken:
            m_hand.OnCaptureChanged(m_window, other);
            break;
        case kInterrupted:
            m_hand.EndCarry(CPageHand::kInterrupted);
            break;
        case kFlipHint:
            g_flipHint = 1;
            m_hand.ArmTool(m_window, IDM_FLIP);
            EXPECT_EQ(std::vector<std::string>{"FlipStkrDialogBkg"}, m_screen.hints) << c.what;
            m_screen.hints.clear();
            m_hand.PutToolAway();
            break;
        }
        EXPECT_FALSE(m_hand.IsCarrying()) << c.what;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.what;

        const std::vector<Sticker> stickers = Stickers();
        if (!c.kept) {
            EXPECT_EQ(stickersBefore, stickers.size()) << c.what;
            EXPECT_EQ(stepsBefore, History().UndoCount()) << c.what << ": nothing happened to the page";
        } else {
            ASSERT_EQ(stickersBefore + (c.start == kPeel ? 0 : 1), stickers.size()) << c.what;
            EXPECT_EQ(c.x, stickers.front().x) << c.what;
            EXPECT_EQ(c.y, stickers.front().y) << c.what;
            EXPECT_EQ(stepsBefore + 1, History().UndoCount()) << c.what << ": the carry's end is a step";
        }
        m_doc.SavePage();
        Bytes expected = PageFile({});
        for (auto it = stickers.rbegin(); it != stickers.rend(); ++it)
            for (int32_t v : {it->number, it->x, it->y, it->layer, it->flipped ? 1 : 0})
                testfiles::AppendInt(expected, v);
        EXPECT_EQ(expected, TempFolder::ReadBytes(PagePath(1))) << c.what;
    }
    ::DestroyWindow(other);
}

// A carry ended without a click, then a second one undone: only the
// second goes, and a redo brings it back.
TEST_F(PageHandHistoryTest, UndoingASecondCarryKeepsTheStickerTheFirstLeftStuck)
{
    Take(kSticker0, 20, 15, false);
    m_hand.EndCarry(CPageHand::kInterrupted);
    ASSERT_EQ(1u, Stickers().size());

    Take(kSticker2, 10, 10, false);
    ASSERT_EQ(2u, Stickers().size());
    // What Ctrl+Z does while a sticker is carried.
    ASSERT_EQ(CPageHand::kStuck, m_hand.EndCarry(CPageHand::kInterrupted));
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(1u, Stickers().size());
    EXPECT_EQ(kSticker0, Stickers().front().number);
    EXPECT_EQ(1u, History().RedoCount());
    ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104));
    EXPECT_EQ(2u, Stickers().size());
}

TEST_F(PageHandHistoryTest, APeeledStickerPutDownWhereItLayMakesNoStep)
{
    Change([&] { Add(kSticker0, 4, 4); });
    // Its middle: peeled, it does not move.
    m_hand.OnLButtonDown(m_window, MK_LBUTTON, 7, 6);
    ASSERT_TRUE(m_hand.IsCarrying());
    EXPECT_EQ(CPageHand::kStuckUnchanged, m_hand.EndCarry(CPageHand::kInterrupted));
    EXPECT_EQ(m_states.back(), Stickers());
}

}  // namespace
