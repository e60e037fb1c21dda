#include "app/Backdrop.h"

#include "app/WindowTemplate.h"
#include "base/Guard.h"
#include "base/Log.h"
#include "controls/CursorSet.h"
#include "pages/Layout.h"

#include <algorithm>

CBackdrop g_backdrop;

namespace {

const char kBandClass[] = "PlakoraBackdrop2";
// The frame's blue deep in shadow: calm beside the album's bright colours.
const COLORREF kBackdropColour = RGB(20, 40, 72);

LONG Middle(LONG start, LONG end, LONG size)
{
    return start + std::max(0L, (end - start - size) / 2);
}

LONG Width(const RECT& r)
{
    return r.right - r.left;
}

LONG Height(const RECT& r)
{
    return r.bottom - r.top;
}

}  // namespace

POINT AlbumOrigin(const RECT& monitor)
{
    return POINT{Middle(monitor.left, monitor.right, kScreenWidth), Middle(monitor.top, monitor.bottom, kScreenHeight)};
}

int SurroundBands(const RECT& monitor, const RECT& album, RECT bands[kMaxBands])
{
    // The album's rows that are on the monitor.
    const LONG top = std::max(album.top, monitor.top);
    const LONG bottom = std::min(album.bottom, monitor.bottom);
    const RECT candidates[kMaxBands] = {
        {monitor.left, monitor.top, monitor.right, album.top},
        {monitor.left, album.bottom, monitor.right, monitor.bottom},
        {monitor.left, top, album.left, bottom},
        {album.right, top, monitor.right, bottom},
    };
    int count = 0;
    for (const RECT& band : candidates) {
        if (band.right > band.left && band.bottom > band.top)
            bands[count++] = band;
    }
    return count;
}

CBackdrop::~CBackdrop()
{
    Remove();
}

void CBackdrop::Place(HWND mainWindow)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoA(::MonitorFromWindow(mainWindow, MONITOR_DEFAULTTOPRIMARY), &info))
        info.rcMonitor = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    Place(mainWindow, info.rcMonitor);
}

void CBackdrop::Place(HWND mainWindow, const RECT& monitor)
{
    // A change of mode that leaves the monitor's size (DirectDraw's, as the
    // album leaves and regains the front) changes nothing here.
    if (m_placed && ::EqualRect(&monitor, &m_monitor))
        return;
    const bool wasCentred = m_centred;
    const POINT origin = AlbumOrigin(monitor);
    DestroyBands();
    m_placed = true;
    m_hAlbum = mainWindow;
    m_monitor = monitor;
    m_album = RECT{origin.x, origin.y, origin.x + kScreenWidth, origin.y + kScreenHeight};
    m_centred = Width(monitor) > kScreenWidth || Height(monitor) > kScreenHeight;
    if (!m_centred && !wasCentred)
        return;

    if (m_centred) {
        WriteLog("The album stands at %ld, %ld of a screen of %ld x %ld", origin.x, origin.y, Width(monitor),
                 Height(monitor));
        m_bandCount = SurroundBands(monitor, m_album, m_bandRects);
        CreateBands(mainWindow);
    }
    // A minimised album takes its place when it is restored.
    if (!::IsIconic(mainWindow))
        ::SetWindowPos(mainWindow, nullptr, m_album.left, m_album.top, kScreenWidth, kScreenHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    Follow(mainWindow);
}

void CBackdrop::OnDisplayChange(HWND mainWindow)
{
    if (m_placed)
        Place(mainWindow);
}

void CBackdrop::KeepAlbumPlace(HWND mainWindow, WINDOWPOS& position) const
{
    // A minimised window's place is the system's.
    if (!m_centred || ::IsIconic(mainWindow))
        return;
    if ((position.flags & SWP_NOMOVE) == 0) {
        position.x = m_album.left;
        position.y = m_album.top;
    }
    if ((position.flags & SWP_NOSIZE) == 0) {
        position.cx = kScreenWidth;
        position.cy = kScreenHeight;
    }
}

void CBackdrop::Follow(HWND mainWindow)
{
    const bool shown = !::IsIconic(mainWindow) && ::IsWindowVisible(mainWindow);
    for (int i = 0; i < m_bandCount; ++i) {
        if (m_bands[i] == nullptr)
            continue;
        if (shown) {
            const RECT& r = m_bandRects[i];
            ::SetWindowPos(m_bands[i], mainWindow, r.left, r.top, Width(r), Height(r),
                           SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
        } else if (::IsWindowVisible(m_bands[i])) {
            ::ShowWindow(m_bands[i], SW_HIDE);
        }
    }
}

void CBackdrop::Remove()
{
    DestroyBands();
    m_hAlbum = nullptr;
    m_placed = false;
    m_centred = false;
}

void CBackdrop::CreateBands(HWND mainWindow)
{
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE));
    CWindowTemplate band;
    band.SetClassDefaults(WindowProc, kBandClass, instance);
    // Painted in WM_ERASEBKGND; the program's arrow, as over the album's frame.
    band.windowClass.hbrBackground = nullptr;
    band.windowClass.hCursor = g_cursorSet.GetCursor(CCursorSet::kArrow);
    if (band.windowClass.hCursor == nullptr)
        band.windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A second registration fails and leaves the first one's class in use.
    band.Register();

    for (int i = 0; i < m_bandCount; ++i) {
        band.SetCreateDefaults(kBandClass, nullptr, instance);
        // No taskbar button, and neither a click nor the system makes it
        // active. Shown by Follow, beneath the album.
        band.create.exStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        band.create.style = WS_POPUP;
        band.create.x = m_bandRects[i].left;
        band.create.y = m_bandRects[i].top;
        band.create.width = Width(m_bandRects[i]);
        band.create.height = Height(m_bandRects[i]);
        band.create.createData = this;
        m_bands[i] = band.Create("");
        if (m_bands[i] == nullptr)
            WriteLog("No backdrop band was created.");
    }
}

void CBackdrop::DestroyBands()
{
    for (int i = 0; i < m_bandCount; ++i) {
        if (m_bands[i] != nullptr)
            ::DestroyWindow(m_bands[i]);
        m_bands[i] = nullptr;
    }
    m_bandCount = 0;
}

void CBackdrop::OnWindowPosChanging(WINDOWPOS& position) const
{
    // Whatever order it is given, a band goes directly beneath the album.
    if ((position.flags & SWP_NOZORDER) == 0 && m_hAlbum != nullptr)
        position.hwndInsertAfter = m_hAlbum;
}

LRESULT CALLBACK CBackdrop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("BackdropWindowProc", message, [=] { return Message(window, message, wParam, lParam); });
}

LRESULT CBackdrop::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto* self = reinterpret_cast<const CBackdrop*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND: {
        // The stock brush of the context's own colour: no brush to own.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client = {};
        ::GetClientRect(window, &client);
        ::SetDCBrushColor(dc, kBackdropColour);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        return 1;
    }
    case WM_MOUSEACTIVATE:
        // A click neither activates it nor raises it; the click itself
        // does nothing.
        return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING:
        if (self != nullptr)
            self->OnWindowPosChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
        return ::DefWindowProcA(window, message, wParam, lParam);
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}
