#include "app/Application.h"

#include "app/Backdrop.h"

CWindow::CWindow(WNDPROC windowProc, const char* className, const char* title, HINSTANCE instance,
                 int showCommand, int largeIcon, int smallIcon, int width, int height, DWORD style)
    : m_hInstance(instance)
{
    m_template.SetClassDefaults(windowProc, className, instance);
    m_template.windowClass.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(largeIcon));
    m_template.windowClass.hIconSm = ::LoadIconA(instance, MAKEINTRESOURCEA(smallIcon));
    m_template.windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));

    m_template.SetCreateDefaults(className, nullptr, instance);
    m_template.create.x = 0;
    m_template.create.y = 0;
    m_template.create.width = width;
    m_template.create.height = height;
    m_template.create.style = style;

    // A failed registration shows up as a failed creation just below.
    m_template.Register();
    m_template.Create(title);

    if (m_template.hWnd != nullptr)
        ::ShowWindow(m_template.hWnd, showCommand);
}

CApplication::CApplication(WNDPROC windowProc, const char* className, const char* title,
                           HINSTANCE instance, int showCommand, int largeIcon, int smallIcon,
                           int width, int height, DWORD style)
    : CWindow(windowProc, className, title, instance, showCommand, largeIcon, smallIcon, width,
              height, style)
{
    // Attempted even without a window; it then fails with its own log line.
    const bool switched =
        m_displayMode.EnterDisplayMode(getHWnd(), static_cast<DWORD>(width), static_cast<DWORD>(height));
    // A display that kept a bigger mode shows the album in its middle.
    if (!switched && getHWnd() != nullptr)
        g_backdrop.Place(getHWnd());
}

CApplication::~CApplication()
{
    // This body runs before members and base are destroyed, so m_displayMode and m_template still
    // exist here.
    m_displayMode.LeaveDisplayMode();
}
