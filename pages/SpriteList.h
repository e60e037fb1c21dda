#pragma once

#include "graphics/Sprite.h"
#include "pages/DirtyRectTarget.h"

#include <cstdint>
#include <deque>
#include <memory>

class CSpriteList;

// The observer of every sprite in a list: a change of layer restacks the
// sprite, and every reported rectangle goes to the dirty-rectangle target.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): final, so never deleted as anything else
class CSpriteListObserver final : public CSpriteObserver
{
public:
    explicit CSpriteListObserver(CSpriteList& list) : m_list(list) {}

    void SetTarget(CDirtyRectTarget* target) { m_pTarget = target; }
    CDirtyRectTarget* GetTarget() const { return m_pTarget; }

    void SpriteChanged(CSprite* sprite, int changeFlags, const RECT& first, const RECT* second) override;

private:
    void AddDirtyRect(const RECT& rect);

    CSpriteList& m_list;
    CDirtyRectTarget* m_pTarget = nullptr;
};

// Every sprite on the page, stickers and corner pieces, in stacking order:
// sorted by layer, smallest first, the front being the top of the stack,
// drawn last and hit first. The list owns its sprites and is their observer
// while they are in it.
//
// After every Insert the corner pieces keep their layers 1 to 4 and the
// stickers (every layer of 10 or more) are numbered 11, 12, ... from the top
// without gaps, so a sprite inserted with layer 10 becomes the top sticker.
class CSpriteList
{
public:
    static constexpr int32_t kFirstStickerLayer = 11;

    CSpriteList();
    virtual ~CSpriteList();
    CSpriteList(const CSpriteList&) = delete;
    CSpriteList& operator=(const CSpriteList&) = delete;

    // Where the rectangles that sprites report go; none to drop them.
    void SetDirtyRectTarget(CDirtyRectTarget* target) { m_observer.SetTarget(target); }

    // Takes ownership and puts the sprite in its place. Always true.
    bool Insert(CSprite* sprite);
    // While one of these lives, inserted sprites are put in their places and
    // numbered only when it ends, once for all of them: a page file's
    // thousands of records are read in a time that grows with their number,
    // not with its square. The order comes out as if each had been inserted
    // alone, for sprites new on top (of layer CSprite::kNewLayer) as a page's
    // stickers are; nothing may read the list until the batch ends.
    class CInsertBatch
    {
    public:
        explicit CInsertBatch(CSpriteList& list) : m_list(list) { ++m_list.m_batchDepth; }
        ~CInsertBatch()
        {
            if (--m_list.m_batchDepth == 0 && m_list.m_unsorted)
                m_list.SortAndRenumber();
        }
        CInsertBatch(const CInsertBatch&) = delete;
        CInsertBatch& operator=(const CInsertBatch&) = delete;

    private:
        CSpriteList& m_list;
    };
    // Deletes every sticker (every sprite of layer 10 or more) at once,
    // keeping the others as they stand.
    void DeleteStickers();
    // Gives the sprite back to the caller, who then owns it; none when it
    // is not in the list. The others' layers are left as they are.
    CSprite* Remove(CSprite* sprite);
    // Puts a sprite whose layer changed in its new place.
    void Reorder(CSprite* sprite);
    void Clear();
    int32_t Count() const;
    // The top-most sprite that is opaque at the page point, or none.
    CSprite* HitTest(int32_t x, int32_t y) const;
    CSprite* First();
    // The walk from the bottom-most sprite up to the top-most: Last starts
    // it, each Previous gives the next one up and none after the top-most.
    // One walk at a time.
    CSprite* Last();
    CSprite* Previous();
    // The same walk for the page's compose, which takes it at every paint:
    // inline, without a call per sprite. The visit must not change the list.
    template <typename Visit>
    void ForEachFromBottom(Visit visit) const
    {
        for (auto sprite = m_sprites.rbegin(); sprite != m_sprites.rend(); ++sprite)
            visit(**sprite);
    }

    void SpriteChanged(CSprite* sprite, int changeFlags, const RECT& first, const RECT* second)
    {
        m_observer.SpriteChanged(sprite, changeFlags, first, second);
    }

private:
    void SortAndRenumber();

    std::deque<std::unique_ptr<CSprite>> m_sprites;
    CSpriteListObserver m_observer;
    int m_batchDepth = 0;
    bool m_unsorted = false;
    // Index of the sprite the walk returned last; -1 when it is over.
    std::ptrdiff_t m_walkPosition = -1;
};
