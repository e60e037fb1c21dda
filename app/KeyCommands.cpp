#include "app/KeyCommands.h"

#include "app/AlbumScreen.h"
#include "app/ShellState.h"
#include "controls/CursorSet.h"
#include "controls/KeyPress.h"
#include "pages/Furniture.h"

namespace {

int HeldModifiers()
{
    int held = KeyBinding::kNoModifier;
    if (::GetKeyState(VK_CONTROL) < 0)
        held |= KeyBinding::kCtrl;
    if (::GetKeyState(VK_SHIFT) < 0)
        held |= KeyBinding::kShift;
    if (::GetKeyState(VK_MENU) < 0)
        held |= KeyBinding::kAlt;
    return held;
}

}  // namespace

void RunKey(HWND mainWindow, WPARAM key, LPARAM flags)
{
    const KeyBinding* binding = FindKeyBinding(static_cast<int>(key), HeldModifiers());
    if (binding == nullptr)
        return;
    const FurnitureRow* button = FindFurniture(binding->command);
    // The start button's keys work on the title screen only, every other key
    // on the album once it is painted.
    if (button != nullptr && button->group == ButtonGroup::kStart) {
        if (g_shellState.phase == kTitlePhase)
            ::PostMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(binding->command, 0), 0);
        return;
    }
    if (g_shellState.phase != kAlbumRunning)
        return;
    if (CKeyPress::IsRepeat(flags) && !g_keyPress.TakesRepeat(binding->repeat))
        return;
    if (button == nullptr) {
        // One of our own keys, with no button to show.
        ::SendMessageA(mainWindow, WM_COMMAND, MAKEWPARAM(binding->command, 0), 0);
        return;
    }
    if (button->tool != ToolKind::kNone) {
        g_albumScreen.ToggleToolButton(mainWindow, binding->command);
        g_cursorSet.ApplyCursor();
        return;
    }
    g_albumScreen.PressButton(mainWindow, binding->command);
}
