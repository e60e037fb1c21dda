/*
 * Holds the page's sprites in one deque sorted by layer and passes their change reports on as
 * dirty rectangles. A layer change comes in through the observer, which has the list take the
 * sprite out and insert it again. Insertion enters at the front and leaves the placing to a stable
 * sort, so the newest of equal layers lies on top. The bottom-up walk keeps its position in the
 * list itself, and deleting the stickers or clearing the list ends it.
 */
#include "pages/SpriteList.h"

#include "base/Log.h"

#include <algorithm>

void CSpriteListObserver::AddDirtyRect(const RECT& rect)
{
    if (m_pTarget != nullptr)
        m_pTarget->AddDirtyRect(rect);
}

void CSpriteListObserver::SpriteChanged(CSprite* sprite, int changeFlags, const RECT& first, const RECT* second)
{
    // Only the first flag that is set acts: a restack that also moved marks
    // only the first rectangle.
    if (changeFlags & kSpriteLayerChanged) {
        // The list is restacked before the rectangle is reported, so a repaint that follows finds
        // the new order.
        m_list.Reorder(sprite);
        AddDirtyRect(first);
    } else if (changeFlags & kSpriteMoved) {
        AddDirtyRect(first);
        if (second != nullptr)
            AddDirtyRect(*second);
    } else if (changeFlags & (kSpriteFrameChanged | kSpriteInvalidated)) {
        AddDirtyRect(first);
    }
}

CSpriteList::CSpriteList() : m_observer(*this) {}

CSpriteList::~CSpriteList()
{
    // Members are destroyed in reverse order, so m_observer would go before m_sprites. Clearing
    // here deletes the sprites while the observer they point to still exists.
    Clear();
}

bool CSpriteList::Insert(CSprite* sprite)
{
    if (sprite == nullptr)
        return true;
    sprite->SetObserver(&m_observer);
    m_sprites.emplace_front(sprite);
    if (m_batchDepth > 0)
        m_unsorted = true;
    else
        SortAndRenumber();
    return true;
}

void CSpriteList::DeleteStickers()
{
    m_sprites.erase(std::remove_if(m_sprites.begin(), m_sprites.end(),
                                   [](const std::unique_ptr<CSprite>& sprite) {
                                       return sprite->GetLayer() >= CSprite::kNewLayer;
                                   }),
                    m_sprites.end());
    m_walkPosition = -1;
}

void CSpriteList::SortAndRenumber()
{
    // The sort must be stable: two sprites inserted with layer 10 in one batch stand with the
    // later one in front, and it has to stay there. Layers 1, 10, 11, 12 are then renumbered to 1,
    // 11, 12, 13.
    std::stable_sort(m_sprites.begin(), m_sprites.end(),
                     [](const std::unique_ptr<CSprite>& a, const std::unique_ptr<CSprite>& b) {
                         return a->GetLayer() < b->GetLayer();
                     });
    m_unsorted = false;
    // SetLayerValue tells nobody, so renumbering never restacks again.
    int32_t layer = kFirstStickerLayer;
    for (const auto& sprite : m_sprites) {
        if (sprite->GetLayer() >= CSprite::kNewLayer)
            sprite->SetLayerValue(layer++);
    }
}

CSprite* CSpriteList::Remove(CSprite* sprite)
{
    const auto found = std::find_if(m_sprites.begin(), m_sprites.end(),
                                    [sprite](const std::unique_ptr<CSprite>& entry) { return entry.get() == sprite; });
    if (found == m_sprites.end())
        return nullptr;
    // Released before the erase, which would otherwise delete the sprite the caller is about to
    // own.
    CSprite* removed = found->release();
    m_sprites.erase(found);
    // The observer is part of this list, so a sprite that leaves must not go on reporting to it.
    removed->SetObserver(nullptr);
    return removed;
}

void CSpriteList::Reorder(CSprite* sprite)
{
    CSprite* removed = Remove(sprite);
    if (removed == nullptr) {
        WriteLog("CSpriteList::Reorder(): Unable to find sprite");
        return;
    }
    Insert(removed);
}

void CSpriteList::Clear()
{
    m_sprites.clear();
    m_walkPosition = -1;
}

int32_t CSpriteList::Count() const { return static_cast<int32_t>(m_sprites.size()); }

CSprite* CSpriteList::HitTest(int32_t x, int32_t y) const
{
    const auto hit = std::find_if(m_sprites.begin(), m_sprites.end(),
                                  [x, y](const auto& sprite) { return sprite->HitTest(x, y); });
    return hit != m_sprites.end() ? hit->get() : nullptr;
}

CSprite* CSpriteList::First()
{
    return m_sprites.empty() ? nullptr : m_sprites.front().get();
}

CSprite* CSpriteList::Last()
{
    // An empty list gives -1 here, which also makes a following Previous return none.
    m_walkPosition = static_cast<std::ptrdiff_t>(m_sprites.size()) - 1;
    return m_walkPosition >= 0 ? m_sprites[m_walkPosition].get() : nullptr;
}

CSprite* CSpriteList::Previous()
{
    // A list that shrank under the walk ends it rather than reading past.
    if (m_walkPosition <= 0 || m_walkPosition > static_cast<std::ptrdiff_t>(m_sprites.size())) {
        m_walkPosition = -1;
        return nullptr;
    }
    // Index 0 is the top of the stack, so going up means counting down: with three sprites Last
    // returns index 2, then Previous gives 1, 0 and none.
    --m_walkPosition;
    return m_sprites[m_walkPosition].get();
}
