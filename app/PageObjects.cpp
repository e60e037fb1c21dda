#include "app/PageObjects.h"

#include "app/AlbumScreen.h"
#include "app/Hints.h"
#include "support/Initialization.h"

CPlakoraDoc g_pageDocument;
CPlakoraView g_pageView;
CAlbumPageViewHost g_pageViewHost;

void CAlbumPageViewHost::ReleasePaletteChoice()
{
    g_albumScreen.ReleasePaletteChoice();
}

void CAlbumPageViewHost::EndToolMode()
{
    g_albumScreen.SetToolMode(kNoIdentifier);
}

void CAlbumPageViewHost::ShowMoveHintOnce(HWND owner)
{
    ShowHintOnce(g_moveHint, owner, "MoveStkrDialogBkg");
}

void CAlbumPageViewHost::ShowNewStickerHintOnce(HWND owner)
{
    ShowHintOnce(g_newStickerHint, owner, "NewStkrDialogBkg");
}

CPlakoraDoc::~CPlakoraDoc() = default;

CPlakoraView::~CPlakoraView() = default;
