#include "app/Composition.h"

#include "app/AlbumScreen.h"
#include "app/AutoSave.h"
#include "app/PageObjects.h"
#include "controls/CursorSet.h"
#include "controls/SubClass.h"

void ConnectObjects()
{
    ConnectPage(g_pageDocument, g_pageView, g_pageHand, g_albumScreen, g_cursorSet);
    // Only the album screen has buttons that report to a screen.
    SetButtonScreenLink(&g_albumScreen);
    SaveDuringDialogs();
}
