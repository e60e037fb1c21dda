#include "app/Screen.h"

CScreen* g_pCurrentScreen = nullptr;
CScreen* g_pPreviousScreen = nullptr;

CScreen::~CScreen() = default;

void SwitchScreen(CScreen* screen)
{
    g_pPreviousScreen = g_pCurrentScreen;
    g_pCurrentScreen = screen;
}
