#pragma once

#include "graphics/PackedDIB.h"
#include "graphics/Sprite.h"
#include "pages/CornerPieceRecord.h"
#include "pages/PageView.h"
#include "pages/SpriteList.h"

#include <cstdint>
#include <memory>

// A page: its background picture, the sprites standing on it (stickers and
// corner pieces, in the sprite list, which owns them) and the view that
// shows it. Every sprite the document makes takes the next serial number;
// the count is never reset.
class CAnimDocBase
{
public:
    CAnimDocBase() = default;
    virtual ~CAnimDocBase();
    CAnimDocBase(const CAnimDocBase&) = delete;
    CAnimDocBase& operator=(const CAnimDocBase&) = delete;

    virtual void DeleteContents();
    virtual bool InitBlank(HWND window);

    // Links the view, which also receives the sprites' dirty rectangles.
    void SetView(CPageView* view);
    CPageView* GetView() const { return m_pView; }

    // Takes the image as the page's background, deleting every sprite. On
    // false the image is not the document's: the caller deletes it.
    bool SetBackground(HWND window, CPackedDIB* image);
    // Reads an image data file as the background. False, with the page
    // unchanged, when the file cannot be read. False too when the view
    // refused the image, and then the page has lost its sprites and its old
    // background: the caller builds a page again.
    bool SetBackgroundFromFile(HWND window, const char* fileName);
    // SetBackground for an image the caller gives up: on false it is deleted.
    bool SetOwnedBackground(HWND window, std::unique_ptr<CPackedDIB> image);

    // A sticker from its image file at the top-left position (the page's
    // origin when none), on top of every other sticker. None when its image
    // cannot be read. The document keeps ownership.
    CSprite* AddSprite(const char* fileName, int32_t number, const POINT* position);
    void AddCornerPiece(const CornerPieceRecord& record);
    // A sticker whose image cannot be read: it keeps its record's place in
    // the stacking order and counts like any sticker, but has no pixels, is
    // hidden and is never hit, so it is written back as it was read.
    CSprite* AddUnshownSticker(int32_t number, const POINT* position);
    // Told once a change of the stickers is complete; true when that made a
    // step of the page's history.
    virtual bool StickersChanged() { return false; }

    CPackedDIB* GetBackground() const { return m_pBackground.get(); }
    CSpriteList& GetSprites() { return m_sprites; }
    int32_t GetNextSerial() const { return m_nextSerial; }

private:
    std::unique_ptr<CPackedDIB> m_pBackground;
    CSpriteList m_sprites;
    CPageView* m_pView = nullptr;
    int32_t m_nextSerial = 0;
};
