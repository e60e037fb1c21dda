// The comparison for tools/bench-latency: the least an input can cost a
// window that shows a page. It opens one borderless 1024 x 768 window, keeps
// two page-sized DIB sections of the album's own form (24 bits, bottom row
// first; "32" as its argument makes them 32 bits, to see what the form
// costs) and, armed from its standard input, answers the next input of the
// asked kind by copying one rectangle of the page from the other section to
// the window, as the album copies the page it composed.
//
// Each line read is "TRIGGER LEFT TOP RIGHT BOTTOM" in screen pixels, the
// trigger one of
//   look   a key, then a 125 ms timer, as the album's key shows its look
//          first
//   key    a key
//   down   the left button pressed
//   up     the left button released, as a push button acts
//   move   the mouse moved
// and the window answers "armed" once it will act on the next one.

#include "bench/BenchWindow.h"
#include "pages/Layout.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const UINT kArm = WM_APP + 1;
const UINT_PTR kLookTimer = 1;
const UINT kLookMs = 125;

enum Trigger { kNone, kLook, kKey, kDown, kUp, kMove };

struct Plan
{
    Trigger trigger = kNone;
    RECT rect = {0, 0, 0, 0};
};

Plan g_plan;
HBITMAP g_pages[2] = {nullptr, nullptr};
int g_shown = 0;

// Two pages that differ in every pixel: stripes of two colours, the
// second's crossing the first's.
HBITMAP MakePage(HDC dc, WORD bits, int which)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kPageWidth;
    info.bmiHeader.biHeight = kPageHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    void* pixels = nullptr;
    const HBITMAP section = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (section == nullptr)
        return nullptr;
    const int bytes = bits / 8;
    const int stride = (kPageWidth * bytes + 3) & ~3;
    auto* rows = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            unsigned char* pixel = rows + y * stride + x * bytes;
            const bool stripe = which == 0 ? (x / 8) % 2 == 0 : (y / 8) % 2 == 0;
            pixel[0] = static_cast<unsigned char>(which == 0 ? 40 : 220);
            pixel[1] = static_cast<unsigned char>(stripe ? 200 : 90);
            pixel[2] = static_cast<unsigned char>(which == 0 ? 230 : 30);
        }
    }
    return section;
}

void Show(HWND window, const RECT& rect)
{
    g_shown = 1 - g_shown;
    const HDC dc = ::GetDC(window);
    const HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, g_pages[g_shown]);
    ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, rect.left - kPageLeft,
             rect.top - kPageTop, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(window, dc);
}

void Act(HWND window, Trigger trigger)
{
    if (g_plan.trigger != trigger)
        return;
    g_plan.trigger = kNone;
    Show(window, g_plan.rect);
}

LRESULT CALLBACK AnchorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(window, &paint);
        ::FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        const RECT page = {kPageLeft, kPageTop, kPageLeft + kPageWidth, kPageTop + kPageHeight};
        g_shown = 1 - g_shown;
        ::EndPaint(window, &paint);
        Show(window, page);
        return 0;
    }
    case kArm:
        g_plan = *reinterpret_cast<const Plan*>(lParam);
        delete reinterpret_cast<const Plan*>(lParam);
        std::printf("armed\n");
        std::fflush(stdout);
        return 0;
    case WM_KEYDOWN:
        // A chord's own key acts, not the Ctrl held before it.
        if (wParam == VK_CONTROL || wParam == VK_SHIFT || wParam == VK_MENU)
            return 0;
        if (g_plan.trigger == kLook) {
            g_plan.trigger = kNone;
            ::SetTimer(window, kLookTimer, kLookMs, nullptr);
        }
        Act(window, kKey);
        return 0;
    case WM_TIMER:
        ::KillTimer(window, kLookTimer);
        Show(window, g_plan.rect);
        return 0;
    case WM_LBUTTONDOWN:
        Act(window, kDown);
        return 0;
    case WM_LBUTTONUP:
        Act(window, kUp);
        return 0;
    case WM_MOUSEMOVE:
        Act(window, kMove);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

Trigger TriggerNamed(const char* name)
{
    static const struct
    {
        const char* name;
        Trigger trigger;
    } kTriggers[] = {{"look", kLook}, {"key", kKey}, {"down", kDown}, {"up", kUp}, {"move", kMove}};
    for (const auto& entry : kTriggers) {
        if (std::strcmp(name, entry.name) == 0)
            return entry.trigger;
    }
    return kNone;
}

// The plans come from the standard input on a thread of their own; the
// window takes each in its own thread.
DWORD WINAPI ReadPlans(LPVOID window)
{
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        char name[16] = {};
        auto* plan = new Plan;
        if (std::sscanf(line, "%15s %ld %ld %ld %ld", name, &plan->rect.left, &plan->rect.top, &plan->rect.right,
                        &plan->rect.bottom) != 5 ||
            (plan->trigger = TriggerNamed(name)) == kNone) {
            delete plan;
            continue;
        }
        ::PostMessageA(static_cast<HWND>(window), kArm, 0, reinterpret_cast<LPARAM>(plan));
    }
    ::PostMessageA(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const WORD bits = argc > 1 && std::strcmp(argv[1], "32") == 0 ? 32 : 24;
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    const HWND window = CreateBenchWindow(instance, AnchorProc, "LatencyAnchor", "Latency Anchor");
    if (window == nullptr)
        return 1;
    const HDC dc = ::GetDC(window);
    g_pages[0] = MakePage(dc, bits, 0);
    g_pages[1] = MakePage(dc, bits, 1);
    ::ReleaseDC(window, dc);
    if (g_pages[0] == nullptr || g_pages[1] == nullptr)
        return 1;
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    const HANDLE reader = ::CreateThread(nullptr, 0, ReadPlans, window, 0, nullptr);
    if (reader == nullptr)
        return 1;
    ::CloseHandle(reader);
    const int code = RunBenchMessages();
    ::DeleteObject(g_pages[0]);
    ::DeleteObject(g_pages[1]);
    return code;
}
