/*
 * Builds and empties a page: its background, its sprites and the view told of them. Whatever the
 * background's source, it ends in SetBackground, which clears the sprites before the new image
 * goes to the view. So stickers and corner pieces are added after the background, and the view
 * must be linked by then.
 */
#include "pages/AnimDocBase.h"

#include "graphics/FrameSprite.h"
#include "base/Log.h"

CAnimDocBase::~CAnimDocBase() = default;

void CAnimDocBase::DeleteContents()
{
    // The serial count and the view link stay, so sprites added later still get new numbers.
    m_sprites.Clear();
    m_pBackground.reset();
}

bool CAnimDocBase::InitBlank(HWND window)
{
    m_sprites.SetDirtyRectTarget(m_pView);
    auto blank = std::make_unique<CPackedDIB>(32, 32);
    if (!blank->Create(320, 240))
        return false;
    return SetOwnedBackground(window, std::move(blank));
}

void CAnimDocBase::SetView(CPageView* view)
{
    m_pView = view;
    m_sprites.SetDirtyRectTarget(view);
}

bool CAnimDocBase::SetBackground(HWND window, CPackedDIB* image)
{
    if (image == nullptr)
        return false;
    m_sprites.Clear();
    m_pBackground.reset(image);
    if (m_pView == nullptr) {
        WriteLog("CAnimView not available in CAnimDocBase::SetBackground");
        // Let go without deleting: the caller still owns the image on failure, and in
        // SetOwnedBackground a unique_ptr would delete it a second time.
        static_cast<void>(m_pBackground.release());
        return false;
    }
    if (!m_pView->NewBackground(window, image)) {
        static_cast<void>(m_pBackground.release());
        return false;
    }
    return true;
}

bool CAnimDocBase::SetBackgroundFromFile(HWND window, const char* fileName)
{
    auto image = std::make_unique<CPackedDIB>(32, 32);
    // Read before the page is touched, so an unreadable file costs neither sprites nor background.
    if (!image->LoadFile(fileName))
        return false;
    return SetOwnedBackground(window, std::move(image));
}

bool CAnimDocBase::SetOwnedBackground(HWND window, std::unique_ptr<CPackedDIB> image)
{
    if (!SetBackground(window, image.get()))
        return false;
    // The document owns the image from here on; keeping it here too would delete it twice.
    static_cast<void>(image.release());
    return true;
}

CSprite* CAnimDocBase::AddSprite(const char* fileName, int32_t number, const POINT* position)
{
    // The serial is used up even when the sticker cannot be made.
    auto sprite = std::make_unique<CSprite>(m_nextSerial++, number, position);
    if (!sprite->LoadSprite(fileName))
        return nullptr;
    CSprite* added = sprite.release();
    m_sprites.Insert(added);
    if (m_pView != nullptr)
        m_pView->OnSpriteAdded(added);
    return added;
}

void CAnimDocBase::AddCornerPiece(const CornerPieceRecord& record)
{
    auto piece = std::make_unique<CFrameSprite>(m_nextSerial++, 0);
    if (!piece->LoadSprite(record.fileName))
        return;
    // No observer yet, so none of these reports a change.
    piece->SetColumns(record.columns);
    // The catalogue's second record, for example, cuts 1 row of 4 columns, shows column 1 and
    // stands at 836, 0 on layer 2.
    piece->SetRows(record.rows);
    piece->SetColumn(record.column);
    piece->SetRow(record.row);
    piece->MoveTo(record.x, record.y);
    piece->SetLayer(record.layer);
    CFrameSprite* added = piece.release();
    m_sprites.Insert(added);
    if (m_pView != nullptr)
        m_pView->OnSpriteAdded(added);
}

CSprite* CAnimDocBase::AddUnshownSticker(int32_t number, const POINT* position)
{
    auto sprite = std::make_unique<CSprite>(m_nextSerial++, number, position);
    // An image of no size: nothing to draw, no rectangle, no hit.
    sprite->Create(0, 0);
    sprite->Hide();
    CSprite* added = sprite.release();
    // Nothing to draw, so the view is not told.
    m_sprites.Insert(added);
    return added;
}
