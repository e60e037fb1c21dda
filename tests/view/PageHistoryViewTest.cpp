#include "view/AnimView.h"

#include "controls/CursorSet.h"
#include "pages/PageDocFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace pagefixtures;

// The page document with the real page view, as the program links them:
// changes come from the view's mouse handling.
class AnimViewDocTest : public PageDocTest
{
protected:
    void LinkView() override
    {
        m_view.SetDocument(&m_doc);
        m_view.SetCursorSet(&g_cursorSet);
        m_doc.SetView(&m_view);
    }

    CAnimView m_view;
};

using PageHistoryTest = PageHistoryFixture<AnimViewDocTest>;

TEST_F(PageHistoryTest, ATellingWithNothingChangedMakesNoStep)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_doc.StickersChanged();
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(1u, History().UndoCount());
    // A press and release on empty page through the view changes nothing.
    m_view.OnLButtonDown(nullptr, 0, 400, 300);
    m_view.OnLButtonUp(nullptr, 0, 400, 300);
    EXPECT_EQ(1u, History().UndoCount());
}

TEST_F(PageHistoryTest, AClearUndoneBringsEveryStickerBackAndIsSavedAndRedoClearsAgain)
{
    Change([&] {
        Add(kSticker2, 3, 4);
        Add(kSticker29, 5, 6, true);
        Add(kSticker3, -2, 25);
    });
    // As the clear command does it: every sprite goes, the page is saved and
    // built again.
    m_view.ClearAll();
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

TEST_F(PageHistoryTest, GoingBackToTheLastStepPutsACarriedStickerBackOrAway)
{
    Change([&] {
        Add(kSticker0, 10, 10);
        Add(kSticker29, 12, 10);
    });
    // Peeled from under the other sticker and dragged away.
    m_view.OnLButtonDown(nullptr, 0, 11, 12);
    ASSERT_TRUE(m_view.IsCarrying());
    m_view.OnMouseMove(nullptr, MK_LBUTTON, 300, 200);
    ASSERT_NE(m_states[1], Stickers());
    m_view.DropCarry();
    m_doc.RevertToLastStep();
    EXPECT_EQ(m_states[1], Stickers());

    // New from the palette and carried.
    const POINT at = {100, 100};
    m_view.BeginCarry(nullptr, at.x, at.y, m_doc.AddSprite(StickerImageName(kSticker3), kSticker3, &at));
    ASSERT_EQ(3u, Stickers().size());
    m_view.DropCarry();
    m_doc.RevertToLastStep();
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(1u, History().UndoCount());
    g_cursorSet.SetCursorState(CCursorSet::kArrow);
}

TEST_F(PageHistoryTest, TheViewTellsEachFinishedChangeButNotAStickerStillCarried)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_view.OnRButtonDown(nullptr, 0, 12, 12);
    EXPECT_EQ(2u, History().UndoCount());
    m_view.OnLButtonDown(nullptr, 0, 12, 12);
    m_view.OnMouseMove(nullptr, MK_LBUTTON, 300, 200);
    m_view.OnRButtonDown(nullptr, MK_LBUTTON, 300, 200);
    EXPECT_EQ(2u, History().UndoCount());
    m_view.OnLButtonUp(nullptr, 0, 300, 200);
    EXPECT_EQ(3u, History().UndoCount());
    g_cursorSet.SetCursorState(CCursorSet::kArrow);
}

}  // namespace
