/*
 * Switching only replaces the pointer; the old screen is not deleted.
 */
#include "app/Screen.h"

CScreen* g_pCurrentScreen = nullptr;

CScreen::~CScreen() = default;

void SwitchScreen(CScreen* screen)
{
    g_pCurrentScreen = screen;
}
