#pragma once

#include <windows.h>

// Touch screens and classroom boards. Windows turns a finger held still on
// the screen into a right click, which here would flip the very sticker the
// child is pressing to peel it, and draws its press-and-hold ring, tap
// feedback and flick gestures over the album. The album's windows turn all
// of these off, both ways Windows asks: the tablet service reads a property
// of the window, and the window answers WM_TABLET_QUERYSYSTEMGESTURESTATUS.
// Touch that Windows still turns into mouse input is the mouse's, with one
// exception: a right button that a finger or a pen made is a press-and-hold,
// and does nothing.

// What the album answers: press-and-hold, tap and barrel feedback and
// flicks, with the keys flicks would send, all off.
DWORD TabletGesturesOff();

// Gives the window the tablet service's property; ForgetTabletGestures
// takes it away again before the window goes.
void TurnOffTabletGestures(HWND window);
void ForgetTabletGestures(HWND window);

// Whether a mouse message was made by a finger or a pen: Windows leaves its
// signature in the message's extra information (GetMessageExtraInfo).
bool IsFromTouchOrPen(LPARAM extraInfo);
