#pragma once

#include "files/Archive.h"
#include "graphics/KeyedImage.h"
#include "graphics/PackedDIB.h"
#include "graphics/SpriteObserver.h"

#include <cstdint>
#include <memory>
#include <string>

class CSharedImages;

// One picture on the page: a sticker, or a corner piece (CFrameSprite). Its
// pixels are the image; it adds a place on the page, a stacking layer (the
// smallest is on top), a colour key for its transparent pixels, flipped and
// visible flags, the serial the page document gave it and its sticker
// number. Flipping only changes how it is drawn and hit-tested: the stored
// pixels are never mirrored. Every change that alters the page is reported
// to the observer, the sprite list while the sprite is in one.
//
// Its record in a page file is sticker number, x, y, layer, flipped.
//
// A loaded image is a CKeyedImage the sprite shows: read-only from then on,
// and, while images are shared, the same for every sprite loaded from the
// same file. The sprite then has its size and no pixels of its own; its
// pixels are read from the image. Pixels given to it later (Create, Load)
// are its own, and drawn as they are.
class CSprite : public CPackedDIB, public CSerializable
{
public:
    static constexpr DWORD kStickerKey = 0x00FF00FF;   // magenta
    static constexpr DWORD kUnmatchedKey = 0xFFFF00FF; // above 0x00FFFFFF: matches nothing
    static constexpr int32_t kNewLayer = 10;

    // The page document's constructor: at the point (0, 0 when none), with
    // a key that matches no pixel until the image is loaded.
    CSprite(int32_t serial, int32_t number, const POINT* position);
    // A holder for values read from elsewhere.
    CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    ~CSprite() override;
    LONG Height() const override { return CPackedDIB::Height(); }
    LONG Width() const override { return CPackedDIB::Width(); }
    // Without virtual calls: a sprite is as wide and high as its pixels.
    RECT GetRect() const override
    {
        return RECT{m_x, m_y, FarEdge(m_x, CPackedDIB::Width()), FarEdge(m_y, CPackedDIB::Height())};
    }
    virtual int32_t GetX() const;
    virtual int32_t GetY() const;
    virtual int32_t GetLayer() const;
    // Sets the layer without telling anyone: the list renumbers with it.
    virtual void SetLayerValue(int32_t layer);
    // Draws the part of the sprite inside the clip rectangle (the whole
    // sprite when none) and inside the destination.
    virtual void Draw(CPackedDIB& destination, const RECT* clip);
    virtual bool LoadSprite(CFileBase& file);
    virtual bool LoadSprite(const char* relativeName);
    virtual void SetDefaultKey();
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void SetLayer(int32_t layer);
    // Whether the page point lies on an opaque pixel; the sprite's leftmost
    // column and top row never hit.
    virtual bool HitTest(int32_t x, int32_t y);
    virtual void SetObserver(CSpriteObserver* observer);
    virtual void Invalidate(const RECT& rect);
    virtual int32_t GetSerial() const;
    virtual int32_t GetNumber() const;
    virtual bool IsVisible() const;
    virtual bool IsHidden() const;
    virtual void Show();
    virtual void Hide();
    virtual void SetVisible(bool visible);
    virtual void ToggleFlip();
    virtual void SetFlip(bool flipped);
    virtual bool IsFlipped() const;
    // Write or read the record through an archive on a full path; false
    // when the archive failed, whose text is then logged.
    virtual bool SaveToFile(const std::string& fullPath);
    virtual bool LoadFromFile(const std::string& fullPath);

    // Archive failures pass through to the caller that opened the archive.
    void Serialize(COutArchive& archive) override;
    // A record that cannot be read whole changes nothing.
    void DeSerialize(CInArchive& archive) override;

    DWORD GetColourKey() const { return m_colourKey; }
    CSpriteObserver* GetObserver() const { return m_pObserver; }
    // Its own pixels, or its image's (the key wherever the image has no run).
    bool GetPixel(LONG x, LONG y, DWORD& value) const;
    bool GetMirroredPixel(LONG x, LONG y, DWORD& value) const;
    // The image it shows, or none.
    const CKeyedImage* GetImage() const { return ShowsImage() ? m_pImage.get() : nullptr; }

    // From now on sprites loaded by name take their images from these (none:
    // each load reads its file).
    static void ShareImages(CSharedImages* images);

protected:
    // What Blit (or MirrorBlit) with the sprite's key would copy.
    void CopyTo(CPackedDIB& destination, LONG destX, LONG destY, LONG width, LONG height, LONG sourceX,
                LONG sourceY, bool mirrored) const;

    // The sprite's rectangle `area` cut to the clip (when given) and to the
    // destination, so that no clip can make a copy reach outside it; false
    // when nothing is left. Inline: every compose asks each of up to a
    // hundred sprites, most of them outside the area.
    static bool ClipToDestination(RECT& area, const CPackedDIB& destination, const RECT* clip)
    {
        if (clip != nullptr && !Intersect(area, *clip))
            return false;
        return Intersect(area, RECT{0, 0, destination.CPackedDIB::Width(), destination.CPackedDIB::Height()});
    }

    // Where an extent from a coordinate ends, held to the largest value a
    // coordinate can have: a sprite at the far end of the range has a
    // rectangle that still runs forwards.
    static LONG FarEdge(int32_t from, LONG extent)
    {
        const int64_t end = int64_t{from} + extent;
        return end > INT32_MAX ? INT32_MAX : static_cast<LONG>(end);
    }
    // Whether the point lies strictly inside the rectangle, compared without
    // any sum; the point's offsets from the corner then fit in a coordinate.
    static bool StrictlyInside(const RECT& rect, int32_t x, int32_t y)
    {
        return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
    }

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_layer = kNewLayer;
    DWORD m_colourKey;
    CSpriteObserver* m_pObserver = nullptr;
    int32_t m_serial = 0;
    int32_t m_number = 0;
    bool m_bVisible = true;
    bool m_bFlipped = false;

private:
    // As IntersectRect, without a call into the system.
    static bool Intersect(RECT& area, const RECT& other)
    {
        area = RECT{area.left > other.left ? area.left : other.left, area.top > other.top ? area.top : other.top,
                    area.right < other.right ? area.right : other.right,
                    area.bottom < other.bottom ? area.bottom : other.bottom};
        if (area.left < area.right && area.top < area.bottom)
            return true;
        area = RECT{0, 0, 0, 0};
        return false;
    }

    void TakeImage(std::shared_ptr<const CKeyedImage> image);
    bool ShowsImage() const;

    std::shared_ptr<const CKeyedImage> m_pImage;
};
