// The global objects of the buttons, in one place because their order
// matters: objects are destroyed in the reverse order of their definitions
// here, so each group undoes its subclassing while the subclass objects
// still exist, and each subclass object leaves its map while the map still
// exists.
#include "controls/ButtonGroups.h"

std::map<HWND, CSubClass*> g_startButtonMap;
std::map<HWND, CSubClass*> g_toolButtonMap;
std::map<HWND, CSubClass*> g_tabButtonMap;
std::map<HWND, CSubClass*> g_paletteButtonMap;

CStartButtonSub g_startButtonSubs[CStartButtons::kWindowCount];
CToolButtonSub g_toolButtonSubs[CToolButtons::kWindowCount];
CTabButtonSub g_tabButtonSubs[CTabButtons::kWindowCount];
CPaletteButtonSub g_paletteButtonSubs[CPaletteButtons::kWindowCount];

CStartButtons g_startButtons;
CToolButtons g_toolButtons;
CTabButtons g_tabButtons;
CPaletteButtons g_paletteButtons;

bool ReadWaitingFaces()
{
    // One group an idle moment: a message that comes meanwhile is handled
    // before the next group is read.
    return g_startButtons.ReadWaitingSet() || g_toolButtons.ReadWaitingSet() || g_tabButtons.ReadWaitingSet() ||
           g_paletteButtons.ReadWaitingSet();
}
