#pragma once

#include <windows.h>

#include <cstdint>

// Every dialog of the program is a borderless modal window whose whole face
// is a bitmap resource, with one owner-drawn bitmap button. There are no
// dialog resources: a small table of layouts is turned into a template in
// memory each time a dialog is shown. Sizes are kept in half-pixels and
// converted against the dialog base units, so that the system's conversion
// back gives twice each number in pixels whatever the system font.

// One control of a layout, in half-pixels. A row with no class ends a list.
struct DialogControl
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t id;  // written to the template as 16 bits
    DWORD style;  // WS_CHILD is added when the template is built
    const wchar_t* className;
    const wchar_t* title;
};

struct DialogLayout
{
    DWORD style;
    int16_t x;  // copied to the template unconverted
    int16_t y;
    uint16_t width;  // half-pixels
    uint16_t height;
    const wchar_t* menu;
    const wchar_t* className;
    const wchar_t* caption;
    uint16_t pointSize;  // only with DS_SETFONT
    const wchar_t* faceName;
    const DialogControl* controls;  // none until attached at start-up
};

enum DialogLayoutIndex
{
    kInfoDialogLayout = 0,  // the information screen and the hints: OkDialogProc
    kEndingDialogLayout = 1,  // the ending screen: QuitDialogProc
    kDialogLayoutCount = 2,
};

// The control lists of the two layouts, each ended by a row with no class.
extern const DialogControl g_infoDialogControls[];
extern const DialogControl g_endingDialogControls[];

// Gives a layout its control list; done once at start-up, before any dialog
// is shown. An index outside the table is ignored.
void AttachDialogControls(int layoutIndex, const DialogControl* controls);
const DialogLayout& GetDialogLayout(int layoutIndex);

// The size of every template block.
const SIZE_T kDialogTemplateBytes = 4096;

// A fixed, zero-filled global block holding the layout's template, for the
// system's dialog base units; none when the block cannot be allocated or the
// layout does not fit in it. The caller frees the block with GlobalFree.
HGLOBAL BuildDialogTemplate(int layoutIndex);
// The same for any layout and given base units (GetDialogBaseUnits' form:
// horizontal unit in the low 16 bits, vertical unit in the high 16 bits).
HGLOBAL BuildDialogTemplate(const DialogLayout& layout, LONG baseUnits);

// Shows a modal dialog of the layout with the face bitmap of that name,
// centred over the owner. Returns what the dialog ended with (1 for its
// button, Enter or Alt+O; 2 for Esc on layout 0), 0 when the template could
// not be made (after the "Insufficient memory." box), -1 when the dialog
// could not be created.
INT_PTR ShowBitmapDialog(HWND owner, int layoutIndex, DLGPROC dialogProc, const char* faceName);

// The information screen and the hints: OK, Enter, Alt+O and Esc close them.
INT_PTR CALLBACK OkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The ending screen: only its button, Enter and Alt+O close it.
INT_PTR CALLBACK QuitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Copies the whole bitmap resource of that name from the program's module to
// the device context at x, y; a missing resource draws nothing. Returns 1.
int DrawResourceBitmap(HDC dc, const char* bitmapName, int x, int y);
// Draws an owner-drawn button as the pressed bitmap while it is selected and
// the released one otherwise; neither focus nor title is drawn. Returns 0.
int DrawButtonFace(const DRAWITEMSTRUCT* item, const char* pressedName, const char* releasedName);
// Moves the window, keeping its size, to the middle of its parent (for a
// dialog, its owner), lowered by the offset. A parent larger than the
// 1024 x 768 album counts only as far as the album reaches from its top-left.
// Over a minimised parent it goes to the middle of the screen.
void CentreOverParent(HWND window, int verticalOffset);
// Transparent background and black text; the hollow brush, so the face stays
// visible behind static text.
HBRUSH PrepareTransparentText(HDC dc);
