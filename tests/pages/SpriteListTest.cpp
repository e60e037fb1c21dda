/*
 * Checks how the page's sprite list stacks its sprites, marks dirty rectangles, finds the sprite
 * under a point and hands sprites over. A lower layer is nearer the top: a sticker comes in at
 * layer 10 and is renumbered from 11 on, while corner pieces stay above it on 1 to 4. Tests read
 * the whole order back as one string, top first. A sprite in the list reports its changes to the
 * list, which marks rectangles in a recording target; tests that count them empty the target just
 * before the change they look at.
 */
#include "pages/SpriteList.h"

#include "graphics/FrameSprite.h"
#include "graphics/ImageFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

class CRecordingTarget : public CDirtyRectTarget
{
public:
    void AddDirtyRect(const RECT& rect) override { rects.push_back(rect); }
    std::vector<RECT> rects;
};

// RECT has no comparison of its own, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Sprites made with a name, so the stacking order reads as a word: every
// test sprite is a 10 x 10 red square, with layer 10 as the page document
// makes stickers.
class SpriteListTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_list.SetDirtyRectTarget(&m_target);
    }

    // The test owns the sprite until it is inserted, and again once it is removed from the list.
    CSprite* Sticker(const std::string& name, LONG x = 0, LONG y = 0)
    {
        const POINT at = {x, y};
        auto* sprite = new CSprite(static_cast<int32_t>(m_names.size()), 0, &at);
        sprite->Create(10, 10);
        sprite->SetDefaultKey();
        Fill(*sprite, [](LONG, LONG) { return kRed; });
        // Names go by address and are not erased with their sprite; a later sprite at the same
        // address simply takes the entry over.
        m_names[sprite] = name;
        return sprite;
    }

    // The four corner pieces with their layers 1 to 4, named 1 to 4.
    void InsertCornerPieces()
    {
        for (int layer = 1; layer <= 4; ++layer) {
            auto* piece = new CFrameSprite(0, 0);
            // Set before the insert, so that the list places the piece by its own layer.
            piece->SetLayer(layer);
            m_names[piece] = std::to_string(layer);
            m_list.Insert(piece);
        }
    }

    // The list from the top, each sprite as name(layer).
    std::string Stack()
    {
        std::string text;
        // The walk starts at the bottom, so each sprite is put in front of the text to make it
        // read from the top.
        for (CSprite* sprite = m_list.Last(); sprite != nullptr; sprite = m_list.Previous())
            text = m_names[sprite] + "(" + std::to_string(sprite->GetLayer()) + ")" + (text.empty() ? "" : " ") + text;
        return text;
    }

    CSpriteList m_list;
    CRecordingTarget m_target;
    std::map<const CSprite*, std::string> m_names;
};

TEST_F(SpriteListTest, EachInsertedStickerBecomesTheTopStickerBelowTheCornerPieces)
{
    CSprite* x = Sticker("X");
    CSprite* y = Sticker("Y");
    CSprite* z = Sticker("Z");
    EXPECT_TRUE(m_list.Insert(x));
    EXPECT_TRUE(m_list.Insert(y));
    EXPECT_TRUE(m_list.Insert(z));
    // X comes in and gets 11; Y takes 11 and pushes X to 12; Z takes 11 and pushes them to 12 and
    // 13.
    EXPECT_EQ("Z(11) Y(12) X(13)", Stack());

    InsertCornerPieces();
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) Z(11) Y(12) X(13)", Stack());
    EXPECT_EQ(7, m_list.Count());
    EXPECT_EQ("1", m_names[m_list.First()]);
}

TEST_F(SpriteListTest, StickersInsertedInABatchStackAsInsertedOneByOne)
{
    // A page already holding stickers (with a gap left by a removal) and its
    // corner pieces, then three more in one batch, as a page file's records
    // are read.
    InsertCornerPieces();
    m_list.Insert(Sticker("A"));
    CSprite* gone = Sticker("G");
    m_list.Insert(gone);
    m_list.Insert(Sticker("B"));
    // G had layer 12 between B and A. Removing it renumbers nothing, so the batch starts from a
    // list with a gap.
    delete m_list.Remove(gone);
    ASSERT_EQ("1(1) 2(2) 3(3) 4(4) B(11) A(13)", Stack());
    {
        // The batch ends with this block, and the stack is read only after that.
        const CSpriteList::CInsertBatch batch(m_list);
        m_list.Insert(Sticker("X"));
        m_list.Insert(Sticker("Y"));
        m_list.Insert(Sticker("Z"));
    }
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) Z(11) Y(12) X(13) B(14) A(15)", Stack());

    // An empty batch changes nothing; one after it behaves as the first.
    { const CSpriteList::CInsertBatch batch(m_list); }
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) Z(11) Y(12) X(13) B(14) A(15)", Stack());
    m_list.Insert(Sticker("W"));
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) W(11) Z(12) Y(13) X(14) B(15) A(16)", Stack());
}

TEST_F(SpriteListTest, DeletingTheStickersKeepsTheCornerPieces)
{
    m_list.Insert(Sticker("X"));
    InsertCornerPieces();
    // One sticker went in before the corner pieces and one after, so the order of inserting cannot
    // decide what is deleted.
    m_list.Insert(Sticker("Y"));
    m_list.DeleteStickers();
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4)", Stack());
    m_list.Insert(Sticker("Z"));
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) Z(11)", Stack());
}

TEST_F(SpriteListTest, PickingUpAStickerPutsItOnTopOfTheStickersAndMarksItsRectangle)
{
    InsertCornerPieces();
    CSprite* x = Sticker("X", 5, 6);
    m_list.Insert(x);
    m_list.Insert(Sticker("Y"));
    m_list.Insert(Sticker("Z"));
    m_target.rects.clear();

    // X lies at the bottom with layer 13. At layer 10 it comes before the other stickers, and the
    // renumbering gives it 11, Z 12 and Y 13.
    x->SetLayer(CSprite::kNewLayer);
    EXPECT_EQ("1(1) 2(2) 3(3) 4(4) X(11) Z(12) Y(13)", Stack());
    ASSERT_EQ(1u, m_target.rects.size());
    EXPECT_TRUE(SameRect(RECT{5, 6, 15, 16}, m_target.rects[0]));
    EXPECT_NE(nullptr, x->GetObserver());
    EXPECT_EQ(m_list.First()->GetObserver(), x->GetObserver());
}

TEST_F(SpriteListTest, RemoveLeavesAGapInTheLayersUntilTheNextInsert)
{
    CSprite* x = Sticker("X");
    CSprite* y = Sticker("Y");
    m_list.Insert(x);
    m_list.Insert(y);
    m_list.Insert(Sticker("Z"));

    // Remove() hands the sprite over, and keeping it alive here lets the test ask for its removal
    // a second time and change it outside the list.
    std::unique_ptr<CSprite> removed(m_list.Remove(y));
    ASSERT_EQ(y, removed.get());
    EXPECT_EQ(nullptr, y->GetObserver());
    EXPECT_EQ("Z(11) X(13)", Stack());
    EXPECT_EQ(nullptr, m_list.Remove(y));

    // The next insert closes the gap.
    m_list.Insert(Sticker("W"));
    // W takes 11 and Z moves to 12; X keeps 13 because the gap at 12 has been filled.
    EXPECT_EQ("W(11) Z(12) X(13)", Stack());
    // A sprite out of the list reports to nobody.
    removed->MoveTo(50, 50);
    removed->SetLayer(3);
    EXPECT_EQ("W(11) Z(12) X(13)", Stack());
}

TEST_F(SpriteListTest, ReorderOfASpriteNotInTheListLogsAndChangesNothing)
{
    m_list.Insert(Sticker("X"));
    m_list.Insert(Sticker("Y"));
    std::unique_ptr<CSprite> stranger(Sticker("S"));
    // Layer 1 would put the stranger at the top if Reorder() took it in.
    stranger->SetLayerValue(1);
    m_list.Reorder(stranger.get());
    EXPECT_EQ("Y(11) X(12)", Stack());
    EXPECT_EQ(Strings{"CSpriteList::Reorder(): Unable to find sprite"}, LogLines());
}

TEST_F(SpriteListTest, EachReportedChangeMarksItsRectanglesAndOnlyTheFirstFlagActs)
{
    CSprite* x = Sticker("X");
    CSprite* y = Sticker("Y");
    m_list.Insert(x);
    m_list.Insert(y);
    const RECT a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
    const struct {
        int flags;
        const RECT* second;
        std::vector<RECT> marked;
        const char* stack;
    } cases[] = {
        {kSpriteMoved, &b, {a, b}, "Y(11) X(12)"},
        {kSpriteFrameChanged, nullptr, {a}, "Y(11) X(12)"},
        {kSpriteInvalidated, nullptr, {a}, "Y(11) X(12)"},
        {kSpriteLayerChanged | kSpriteMoved, &b, {a}, "X(11) Y(12)"},  // restacked, second ignored
        {kSpriteMoved | kSpriteInvalidated, &b, {a, b}, "X(11) Y(12)"},
        {16, &b, {}, "X(11) Y(12)"},
        {0, &b, {}, "X(11) Y(12)"},
    };
    // The cases share one list and run in order: the fourth brings X to the top, and the stacks
    // expected after it build on that.
    for (const auto& c : cases) {
        m_target.rects.clear();
        // SetLayerValue() changes the number alone; the restacking is left to the report made by
        // hand below.
        if (c.flags & kSpriteLayerChanged)
            x->SetLayerValue(CSprite::kNewLayer);
        m_list.SpriteChanged(x, c.flags, a, c.second);
        ASSERT_EQ(c.marked.size(), m_target.rects.size()) << c.flags;
        for (size_t i = 0; i < c.marked.size(); ++i)
            EXPECT_TRUE(SameRect(c.marked[i], m_target.rects[i])) << c.flags;
        EXPECT_EQ(c.stack, Stack()) << c.flags;
    }
}

TEST_F(SpriteListTest, AMovedSpriteMarksWhereItWasAndWhereItIs)
{
    CSprite* x = Sticker("X", 0, 0);
    m_list.Insert(x);
    m_target.rects.clear();
    x->MoveTo(20, 30);
    ASSERT_EQ(2u, m_target.rects.size());
    EXPECT_TRUE(SameRect(RECT{0, 0, 10, 10}, m_target.rects[0]));
    EXPECT_TRUE(SameRect(RECT{20, 30, 30, 40}, m_target.rects[1]));
}

TEST_F(SpriteListTest, HitTestFindsTheTopMostOpaqueSpriteUnderThePoint)
{
    CSprite* lower = Sticker("lower", 4, 4);
    CSprite* upper = Sticker("upper", 5, 5);
    m_list.Insert(lower);
    m_list.Insert(upper);
    SetPixel(*upper, 2, 2, kMagenta);  // page (7, 7)

    // The upper sprite starts at (5, 5), so this is its pixel (1, 1), the first that can hit.
    EXPECT_EQ(upper, m_list.HitTest(6, 6));
    EXPECT_EQ(lower, m_list.HitTest(7, 7));  // through the upper one's transparent pixel
    EXPECT_EQ(lower, m_list.HitTest(5, 6));  // the upper one's leftmost column never hits
    EXPECT_EQ(lower, m_list.HitTest(6, 5));  // nor its top row
    EXPECT_EQ(nullptr, m_list.HitTest(0, 3));
    EXPECT_EQ(nullptr, m_list.HitTest(16, 16));

    // A flipped sprite hits where its mirror image is opaque.
    upper->SetFlip(true);
    // Mirrored over a width of 10, column 2 reads column 9 - 2 = 7, which is opaque; the
    // transparent pixel now shows at column 7, page x 12.
    EXPECT_EQ(upper, m_list.HitTest(7, 7));
    EXPECT_EQ(lower, m_list.HitTest(12, 7));  // reads the upper one's pixel (2, 2)
}

TEST_F(SpriteListTest, TheWalkGoesFromTheBottomMostToTheTopMostThenGivesNone)
{
    std::vector<CSprite*> inserted;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        inserted.push_back(Sticker(name));
        m_list.Insert(inserted.back());
    }
    std::vector<CSprite*> walked;
    for (CSprite* sprite = m_list.Last(); sprite != nullptr; sprite = m_list.Previous())
        walked.push_back(sprite);
    // Each insert goes on top of the stickers before it, so from the bottom up the walk repeats
    // the order of inserting.
    EXPECT_EQ(inserted, walked);
    EXPECT_EQ(nullptr, m_list.Previous());
}

TEST_F(SpriteListTest, AnEmptyListHasNoSpritesToGive)
{
    EXPECT_EQ(0, m_list.Count());
    EXPECT_EQ(nullptr, m_list.First());
    EXPECT_EQ(nullptr, m_list.Last());
    // Asked without a walk begun by Last(), it still gives null.
    EXPECT_EQ(nullptr, m_list.Previous());
    EXPECT_EQ(nullptr, m_list.HitTest(1, 1));
}

TEST_F(SpriteListTest, ClearDeletesEverySpriteAndTakingTheFirstEmptiesTheList)
{
    InsertCornerPieces();
    EXPECT_EQ(4, m_list.Count());
    m_list.Insert(Sticker("X"));
    m_list.Insert(Sticker("Y"));
    // First() is the topmost sprite, so the four corner pieces go before either sticker.
    while (m_list.Count() > 2)
        delete m_list.Remove(m_list.First());
    EXPECT_EQ("Y(11) X(12)", Stack());
    m_list.Clear();
    EXPECT_EQ(0, m_list.Count());
    EXPECT_EQ(nullptr, m_list.First());
}

}  // namespace
