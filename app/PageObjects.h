#pragma once

#include "pages/AnimDoc.h"
#include "view/AnimView.h"

// The one page document and the one page view of the program, global
// objects that live from before the entry point until after it returns.
class CPlakoraDoc : public CAnimDoc
{
public:
    ~CPlakoraDoc() override;
};

class CPlakoraView : public CAnimView
{
public:
    ~CPlakoraView() override;
};

// The album screen round the page, as the page view sees it.
class CAlbumPageViewHost : public CPageViewHost
{
public:
    void ReleasePaletteChoice() override;
    void EndToolMode() override;
    void ShowMoveHintOnce(HWND owner) override;
    void ShowNewStickerHintOnce(HWND owner) override;
};

extern CPlakoraDoc g_pageDocument;
extern CPlakoraView g_pageView;
extern CAlbumPageViewHost g_pageViewHost;
