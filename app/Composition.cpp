#include "app/Composition.h"

#include "app/AlbumScreen.h"
#include "app/PageObjects.h"
#include "controls/CursorSet.h"
#include "controls/SubClass.h"

void ConnectObjects()
{
    g_pageView.SetDocument(&g_pageDocument);
    g_pageView.SetHost(&g_pageHand);
    g_pageHand.SetDocument(&g_pageDocument);
    g_pageHand.SetScreen(&g_albumScreen);
    g_pageHand.SetCursorSet(&g_cursorSet);
    g_pageDocument.SetView(&g_pageView);
    // Only the album screen has buttons that report to a screen.
    SetButtonScreenLink(&g_albumScreen);
}
