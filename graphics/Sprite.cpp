/*
 * Places a keyed picture on a page: draws it, moves and layers it, tests it for hits, and saves
 * its state. The pixels come either from a shared read-only CKeyedImage or from the sprite's own
 * base image, and ShowsImage decides between them for drawing and for reading pixels alike.
 * Loading goes through TakeImage, which swaps in the picture. MoveTo, SetLayer and Invalidate
 * report to the observer, if there is one; the other setters change the state silently.
 */
#include "graphics/Sprite.h"

#include "graphics/SharedImages.h"
#include "base/Log.h"

namespace {

// One pointer for all sprites, not owned here: the object must live as long as it is set. While it
// is null, each load by name reads the file itself.
CSharedImages* g_pSharedImages = nullptr;

}  // namespace

void CSprite::ShareImages(CSharedImages* images) { g_pSharedImages = images; }

// A sprite starts as a 32 x 32 image, as the design fixes, until its picture
// is read over it.
CSprite::CSprite(int32_t serial, int32_t number, const POINT* position)
    : CPackedDIB(32, 32), m_colourKey(kUnmatchedKey), m_serial(serial), m_number(number)
{
    if (position != nullptr) {
        m_x = position->x;
        m_y = position->y;
    }
}

// Starts with kStickerKey at once, where the other constructor keeps kUnmatchedKey until a picture
// is loaded.
CSprite::CSprite() : CPackedDIB(32, 32), m_colourKey(kStickerKey) {}

CSprite::~CSprite() = default;

int32_t CSprite::GetX() const { return m_x; }

int32_t CSprite::GetY() const { return m_y; }

int32_t CSprite::GetLayer() const { return m_layer; }

// Sets the layer without telling the observer; SetLayer is the form that does.
void CSprite::SetLayerValue(int32_t layer) { m_layer = layer; }

void CSprite::Draw(CPackedDIB& destination, const RECT* clip)
{
    // Its own rectangle and flag without virtual calls: every page's compose
    // asks each of up to a hundred sprites, most of them outside the area.
    if (!CSprite::IsVisible())
        return;
    RECT area = CSprite::GetRect();
    if (!ClipToDestination(area, destination, clip))
        return;
    // The area is now cut, and its distance from the sprite's position gives the source offset. A
    // sprite at x -10 cut from -10..22 to 0..22 is drawn 22 wide from source column 0 - (-10) =
    // 10.
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    // Through MirrorBlit the source column counts from the sprite's right
    // edge, so any part of a flipped sprite shows the matching part of its
    // mirror image.
    CopyTo(destination, area.left, area.top, width, height, area.left - m_x, area.top - m_y, m_bFlipped);
}

void CSprite::CopyTo(CPackedDIB& destination, LONG destX, LONG destY, LONG width, LONG height, LONG sourceX,
                     LONG sourceY, bool mirrored) const
{
    // The shared image is passed no key, since its runs were found with one already. The base
    // copies compare each pixel with m_colourKey.
    if (ShowsImage())
        m_pImage->Blit(destination, destX, destY, width, height, sourceX, sourceY, mirrored);
    else if (mirrored)
        MirrorBlit(&destination, destX, destY, width, height, sourceX, sourceY, m_colourKey);
    else
        Blit(&destination, destX, destY, width, height, sourceX, sourceY, m_colourKey);
}

bool CSprite::ShowsImage() const
{
    // The image holds only while the sprite has no pixels of its own and
    // keys them as the image's runs were found.
    return m_pImage && GetPixels() == nullptr && m_pImage->GetColourKey() == m_colourKey;
}

bool CSprite::GetPixel(LONG x, LONG y, DWORD& value) const
{
    // Both readers choose their source as CopyTo does, so a hit test sees the pixels that are
    // drawn.
    return ShowsImage() ? m_pImage->GetPixel(x, y, false, value) : CPackedDIB::GetPixel(x, y, value);
}

bool CSprite::GetMirroredPixel(LONG x, LONG y, DWORD& value) const
{
    return ShowsImage() ? m_pImage->GetPixel(x, y, true, value) : CPackedDIB::GetMirroredPixel(x, y, value);
}

void CSprite::TakeImage(std::shared_ptr<const CKeyedImage> image)
{
    // The image must not be null; both LoadSprite forms test it first. Describe drops the sprite's
    // own pixels, and SetDefaultKey sets the key the image was read with: ShowsImage needs both.
    Describe(image->Width(), image->Height());
    m_pImage = std::move(image);
    SetDefaultKey();
}

bool CSprite::LoadSprite(CFileBase& file)
{
    // Read before anything is changed, so a failed load leaves the former picture in place.
    std::shared_ptr<const CKeyedImage> image = CKeyedImage::Read(file, kStickerKey);
    if (!image) {
        WriteLog("Failed to load Sprite; CFile");
        return false;
    }
    TakeImage(std::move(image));
    return true;
}

bool CSprite::LoadSprite(const char* relativeName)
{
    // The shared image may be in use by other sprites. Position, layer and flip are kept in each
    // sprite, so they stay independent.
    std::shared_ptr<const CKeyedImage> image = g_pSharedImages != nullptr
                                                   ? g_pSharedImages->Get(relativeName, kStickerKey)
                                                   : CKeyedImage::Read(relativeName, kStickerKey);
    if (!image) {
        WriteLog("Failed to load Sprite; LPSTR");
        return false;
    }
    TakeImage(std::move(image));
    return true;
}

void CSprite::SetDefaultKey() { m_colourKey = kStickerKey; }

void CSprite::MoveTo(int32_t x, int32_t y)
{
    // Taken before the position changes, so the observer gets both the area left behind and the
    // one now covered. It is told after the change, even when the position is the same.
    const RECT before = GetRect();
    m_x = x;
    m_y = y;
    const RECT after = GetRect();
    if (m_pObserver != nullptr)
        m_pObserver->SpriteChanged(this, kSpriteMoved, before, &after);
}

void CSprite::SetLayer(int32_t layer)
{
    // Setting the same layer again causes no notification.
    if (layer == m_layer)
        return;
    m_layer = layer;
    if (m_pObserver != nullptr)
        m_pObserver->SpriteChanged(this, kSpriteLayerChanged, GetRect(), nullptr);
}

bool CSprite::HitTest(int32_t x, int32_t y)
{
    // Strict on the left and top: the sprite's first column and row are
    // drawn but never hit.
    if (!StrictlyInside(RECT{m_x, m_y, FarEdge(m_x, Width()), FarEdge(m_y, Height())}, x, y))
        return false;
    // A pixel of the key colour misses, and so does one that cannot be read. For a sprite at x
    // 100, x 100 itself misses, while x 101 reads column 1, counted from the right edge when
    // flipped. Visibility plays no part here.
    DWORD value = 0;
    const bool read = m_bFlipped ? GetMirroredPixel(x - m_x, y - m_y, value) : GetPixel(x - m_x, y - m_y, value);
    return read && value != m_colourKey;
}

void CSprite::SetObserver(CSpriteObserver* observer) { m_pObserver = observer; }

void CSprite::Invalidate(const RECT& rect)
{
    // The rectangle is passed on as given, without being cut to the sprite.
    if (m_pObserver != nullptr)
        m_pObserver->SpriteChanged(this, kSpriteInvalidated, rect, nullptr);
}

int32_t CSprite::GetSerial() const { return m_serial; }

int32_t CSprite::GetNumber() const { return m_number; }

bool CSprite::IsVisible() const { return m_bVisible; }

bool CSprite::IsHidden() const { return !m_bVisible; }

// Neither this nor the other visibility and flip setters notify the observer; a caller that wants
// the change reported must call Invalidate.
void CSprite::Show() { m_bVisible = true; }

void CSprite::Hide() { m_bVisible = false; }

void CSprite::SetVisible(bool visible) { m_bVisible = visible; }

void CSprite::ToggleFlip() { m_bFlipped = !m_bFlipped; }

void CSprite::SetFlip(bool flipped) { m_bFlipped = flipped; }

bool CSprite::IsFlipped() const { return m_bFlipped; }

void CSprite::Serialize(COutArchive& archive)
{
    // Five integers whose order is the file format: DeSerialize has to read them in the same
    // order. The serial, the visibility and the picture are not written.
    archive.WriteInt(m_number);
    archive.WriteInt(m_x);
    archive.WriteInt(m_y);
    archive.WriteInt(m_layer);
    archive.WriteInt(m_bFlipped ? 1 : 0);
}

void CSprite::DeSerialize(CInArchive& archive)
{
    // All five are read before the first is stored, so a read that throws halfway leaves the
    // sprite unchanged.
    const int32_t number = archive.ReadInt();
    const int32_t x = archive.ReadInt();
    const int32_t y = archive.ReadInt();
    const int32_t layer = archive.ReadInt();
    const int32_t flipped = archive.ReadInt();
    m_number = number;
    m_x = x;
    m_y = y;
    m_layer = layer;
    m_bFlipped = flipped != 0;
}

bool CSprite::SaveToFile(const std::string& fullPath)
{
    // Only CArchiveError is turned into a logged false; any other exception passes on to the
    // caller.
    try {
        COutArchive archive(fullPath);
        Serialize(archive);
        return true;
    } catch (const CArchiveError& error) {
        WriteLog("%s", error.what());
    }
    return false;
}

bool CSprite::LoadFromFile(const std::string& fullPath)
{
    try {
        CInArchive archive(fullPath);
        // Restores the five saved values only: no picture is loaded and the observer is not told.
        DeSerialize(archive);
        return true;
    } catch (const CArchiveError& error) {
        WriteLog("%s", error.what());
    }
    return false;
}
