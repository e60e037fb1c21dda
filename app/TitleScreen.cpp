#include "app/TitleScreen.h"

#include "controls/ButtonGroups.h"
#include "controls/CommandIds.h"
#include "controls/DrawRules.h"
#include "graphics/GdiGuards.h"
#include "pages/Catalogue.h"
#include "pages/Layout.h"

CTitleScreen g_titleScreen;

namespace {

// The backdrop's top-left corner of this size is what shows as the tile.
const int kTileSize = 8;
// The picture centred on the screen.
const POINT kPicturePosition = {(kScreenWidth - kTitlePictureWidth) / 2, (kScreenHeight - kTitlePictureHeight) / 2};

const FaceDescriptor* StartFaceOf(int /*index*/)
{
    return StartButtonFace();
}

}  // namespace

CTitleScreen::~CTitleScreen() = default;

void CTitleScreen::LoadArt(HWND mainWindow)
{
    LoadFace(m_picture, ScreenPictureFace(ScreenPicture::TitlePicture), mainWindow);
    LoadFace(m_backdrop, ScreenPictureFace(ScreenPicture::TitleBackdrop), mainWindow);
}

void CTitleScreen::Paint(HDC dc)
{
    // Composed off screen and copied in one go, so the tiling never shows.
    // The bitmap is declared first: it goes after the context gave it back.
    CBitmapOwner bitmap(::CreateCompatibleBitmap(dc, kScreenWidth, kScreenHeight));
    CMemoryDC memory(dc, bitmap.Get());
    if (!memory.IsReady())
        return;

    // Laying cell 0 down every 8 pixels, each draw covering the earlier ones
    // to its right and below, leaves only its top-left tile in sight: one
    // pattern brush of that tile paints the same pixels in one fill.
    const CellTable* cells = m_backdrop.GetCellTable();
    if (!m_backdrop.IsEmpty() && cells != nullptr && cells->count > 0) {
        const Cell tile = {cells->cells[0].x, cells->cells[0].y, kTileSize, kTileSize};
        CBitmapOwner tileBitmap(::CreateCompatibleBitmap(dc, kTileSize, kTileSize));
        {
            CMemoryDC tileMemory(dc, tileBitmap.Get());
            if (tileMemory.IsReady())
                m_backdrop.DrawPart(tileMemory.Get(), POINT{0, 0}, &tile);
        }
        // The brush keeps its own copy of the pixels, so the bitmap can go.
        const HBRUSH brush = ::CreatePatternBrush(tileBitmap.Get());
        if (brush != nullptr) {
            const RECT screen = {0, 0, kScreenWidth, kScreenHeight};
            ::SetBrushOrgEx(memory.Get(), 0, 0, nullptr);
            ::FillRect(memory.Get(), &screen, brush);
            ::DeleteObject(brush);
        }
    }
    m_picture.DrawCell(memory.Get(), 0, kPicturePosition);
    ::BitBlt(dc, 0, 0, kScreenWidth, kScreenHeight, memory.Get(), 0, 0, SRCCOPY);
}

void CTitleScreen::CreateControls(HWND mainWindow)
{
    g_startButtons.LoadFaces(StartFaceOf, mainWindow);
    g_startButtons.CreateButtons(mainWindow, g_startButtonLayout.data());
    g_startButtons.SubclassAll();

    RECT client;
    ::GetClientRect(mainWindow, &client);
    ::InvalidateRect(mainWindow, &client, FALSE);
}

void CTitleScreen::DestroyControls()
{
    // The title shows once a run: its pictures are not needed again.
    m_picture.Free();
    m_backdrop.Free();
    ButtonLayout& start = g_startButtonLayout[0];
    if (start.window == nullptr)
        return;
    // Its subclass object keeps its entry: the window is gone for good.
    ::DestroyWindow(start.window);
    start.window = nullptr;
}

void CTitleScreen::DrawItem(const DRAWITEMSTRUCT* item, int identifier)
{
    if (identifier != IDM_START)
        return;
    g_startButtons.DrawButton(item->hDC, MomentaryRequest(*item), identifier - IDM_START, nullptr);
}
