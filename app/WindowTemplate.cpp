/*
 * Prepares and carries out the two Win32 steps behind a window: registering its class and creating
 * it. Callers fill the defaults, adjust the public fields, then call Register and Create in that
 * order, with the same class name in both structures.
 */
#include "app/WindowTemplate.h"

CWindowTemplate::CWindowTemplate() : windowClass(), create(), hWnd(nullptr) {}

void CWindowTemplate::SetClassDefaults(WNDPROC windowProc, const char* className, HINSTANCE instance)
{
    // Clears every field first, so anything a caller wants different, such as an icon, has to be
    // set after this call.
    windowClass = WNDCLASSEXA();
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
}

void CWindowTemplate::SetCreateDefaults(const char* className, HWND parent, HINSTANCE instance)
{
    create = CreateParams();
    create.className = className;
    create.parent = parent;
    create.instance = instance;
}

ATOM CWindowTemplate::Register()
{
    return ::RegisterClassExA(&windowClass);
}

HWND CWindowTemplate::Create(const char* windowName)
{
    create.windowName = windowName;
    hWnd = ::CreateWindowExA(create.exStyle, create.className, create.windowName, create.style,
                             create.x, create.y, create.width, create.height, create.parent,
                             create.menu, create.instance, create.createData);
    return hWnd;
}
