// A small Windows helper for the end-to-end tests: it looks at the program's
// main window from inside Wine, the way Windows itself sees it, and can put
// another window in front of it.
//
//   window_probe state      prints "found=1 iconic=0 foreground=1 visible=1"
//   window_probe minimise   minimises the program's main window
//   window_probe cover S    shows a full-screen window in front for S seconds
//   window_probe box TITLE  prints the texts of the message box with that
//                           caption, one a line, or nothing if there is none
//   window_probe ok TITLE   presses the OK button of that message box
//   window_probe dialog     prints the screen rectangles of the program's
//                           bitmap dialog (no caption) and of its buttons:
//                           "dialog L T R B" then "button ID L T R B"
//   window_probe press TITLE ID
//                           presses the button with that identifier of the
//                           dialog with that caption (the print dialog is
//                           "Print": OK is 1, Cancel 2)
//   window_probe controls TITLE
//                           prints every control of the dialog with that
//                           caption, its child dialogs' controls included, as
//                           "ID CHECKED ENABLED VISIBLE CLASS: TEXT"; CHECKED
//                           is a button's state (0 unchecked, 1 checked, 2
//                           indeterminate), 0 for other controls
//   window_probe click TITLE ID
//                           clicks the button with that identifier among the
//                           controls of that dialog and its child dialogs
//                           (a property sheet's page), as the mouse would
//   window_probe close      posts WM_CLOSE to the program's main window, as
//                           the taskbar's close or End task does
//   window_probe keys VK N  sends the key with that virtual-key code down N
//                           times, then up, as real input (SendInput): the
//                           downs after the first are the key's auto-repeats
//   window_probe keyclose VK
//                           sends the key down and up, then, 30 ms later and
//                           well inside its pressed look, posts WM_CLOSE to
//                           the main window
//   window_probe endsession sends WM_QUERYENDSESSION and then, unless it
//                           was refused, WM_ENDSESSION, as a log-off does;
//                           prints "query=N" with the first answer
//   window_probe resources  prints "gdi=N user=N memory=KB" for the process
//                           of the program's main window (its GDI and USER
//                           objects and its working set)
//   window_probe windows    prints every visible top-level window of the
//                           program's process but its main window, as
//                           "CLASS: TITLE", one a line
//   window_probe tablet     prints, for the main window and the page window,
//                           "NAME property=0xP answer=0xA": the tablet
//                           service's window property and the window's
//                           answer to WM_TABLET_QUERYSYSTEMGESTURESTATUS
//   window_probe touch X Y left|right
//                           presses and releases that mouse button at the
//                           screen point as Windows does for a finger: mouse
//                           input carrying the touch signature in its extra
//                           information
//   window_probe mode       prints the display's current mode as
//                           "WIDTH HEIGHT BITS"
//   window_probe ending S   holds the program's single-instance mutex for S
//                           seconds, as a copy of the program that is ending
//                           does, and ends without letting go of it; prints
//                           "ending" once it holds it

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kMainClassName[] = "PlakoraClass2";
const char kCoverClassName[] = "PlakoraTestCover";
const char kPageClassName[] = "ChildWindowTemplateClass";
const char kTabletProperty[] = "MicrosoftTabletPenServiceProperty";
const UINT kQuerySystemGestureStatus = 0x02CC;  // WM_TABLET_QUERYSYSTEMGESTURESTATUS
// Mouse input made from a touch: the pen-or-touch signature and the touch bit.
const ULONG_PTR kTouchSignature = 0xFF515780;
// The program's class name and its instance suffix, as it names its mutex.
const char kInstanceMutexName[] = "PlakoraClass2S-da53eb86-944c-4140-a41f-2de198e2a5a8";

HWND FindMainWindow()
{
    return ::FindWindowA(kMainClassName, nullptr);
}

LRESULT CALLBACK CoverProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

int Cover(int seconds)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CoverProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    // A deep blue that the program never paints over its whole screen.
    windowClass.hbrBackground = ::CreateSolidBrush(RGB(20, 40, 160));
    windowClass.lpszClassName = kCoverClassName;
    ::RegisterClassA(&windowClass);
    HWND cover = ::CreateWindowExA(0, kCoverClassName, "Cover", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768,
                                   nullptr, nullptr, windowClass.hInstance, nullptr);
    if (cover == nullptr)
        return 2;
    ::SetForegroundWindow(cover);
    ::SetTimer(cover, 1, static_cast<UINT>(seconds) * 1000, nullptr);
    std::printf("cover up\n");
    std::fflush(stdout);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

BOOL CALLBACK PrintChildText(HWND child, LPARAM)
{
    char text[1024] = {};
    ::GetWindowTextA(child, text, sizeof text);
    char className[64] = {};
    ::GetClassNameA(child, className, sizeof className);
    std::printf("%s: %s\n", className, text);
    return TRUE;
}

// A message box is a dialog of the system's dialog class.
HWND FindBox(const char* title)
{
    return ::FindWindowA("#32770", title);
}

// Every visible top-level window of the main window's process but that one.
BOOL CALLBACK PrintOwnWindow(HWND window, LPARAM lParam)
{
    const HWND main = reinterpret_cast<HWND>(lParam);
    DWORD mainProcess = 0;
    DWORD process = 0;
    ::GetWindowThreadProcessId(main, &mainProcess);
    ::GetWindowThreadProcessId(window, &process);
    if (window == main || process != mainProcess || !::IsWindowVisible(window))
        return TRUE;
    char className[64] = {};
    char title[256] = {};
    ::GetClassNameA(window, className, sizeof className);
    ::GetWindowTextA(window, title, sizeof title);
    std::printf("%s: %s\n", className, title);
    return TRUE;
}

BOOL CALLBACK PrintChildRect(HWND child, LPARAM)
{
    RECT r;
    ::GetWindowRect(child, &r);
    std::printf("button %d %ld %ld %ld %ld\n", ::GetDlgCtrlID(child), r.left, r.top, r.right, r.bottom);
    return TRUE;
}

BOOL CALLBACK PrintControl(HWND child, LPARAM)
{
    char text[1024] = {};
    ::GetWindowTextA(child, text, sizeof text);
    char className[64] = {};
    ::GetClassNameA(child, className, sizeof className);
    const LRESULT checked = std::strcmp(className, "Button") == 0 ? ::SendMessageA(child, BM_GETCHECK, 0, 0) : 0;
    std::printf("%d %ld %d %d %s: %s\n", ::GetDlgCtrlID(child), static_cast<long>(checked),
                ::IsWindowEnabled(child) ? 1 : 0, ::IsWindowVisible(child) ? 1 : 0, className, text);
    return TRUE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<ControlSearch*>(lParam);
    if (::GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = child;
    return FALSE;
}

void SendKey(WORD key, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, 0));
    input.ki.dwFlags = flags;
    ::SendInput(1, &input, sizeof input);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const char* command = argv[1];
    if (std::strcmp(command, "cover") == 0)
        return Cover(argc > 2 ? std::atoi(argv[2]) : 30);
    if (std::strcmp(command, "ending") == 0 && argc > 2) {
        HANDLE mutex = ::CreateMutexA(nullptr, TRUE, kInstanceMutexName);
        if (mutex == nullptr)
            return 1;
        if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            ::CloseHandle(mutex);
            return 1;
        }
        std::printf("ending\n");
        std::fflush(stdout);
        ::Sleep(1000 * static_cast<DWORD>(std::atoi(argv[2])));
        // Held to the end, as an ending album holds it: the process's end
        // gives it up.
        // cppcheck-suppress resourceLeak
        return 0;
    }
    if (std::strcmp(command, "mode") == 0) {
        DEVMODEA mode = {};
        mode.dmSize = sizeof mode;
        if (!::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
            return 1;
        std::printf("%lu %lu %lu\n", mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel);
        return 0;
    }

    if (std::strcmp(command, "box") == 0 && argc > 2) {
        HWND box = FindBox(argv[2]);
        if (box != nullptr)
            ::EnumChildWindows(box, PrintChildText, 0);
        return box != nullptr ? 0 : 1;
    }
    if (std::strcmp(command, "controls") == 0 && argc > 2) {
        HWND dialog = FindBox(argv[2]);
        if (dialog != nullptr)
            ::EnumChildWindows(dialog, PrintControl, 0);
        return dialog != nullptr ? 0 : 1;
    }
    if (std::strcmp(command, "click") == 0 && argc > 3) {
        HWND dialog = FindBox(argv[2]);
        if (dialog == nullptr)
            return 1;
        ControlSearch search = {std::atoi(argv[3]), nullptr};
        ::EnumChildWindows(dialog, FindControl, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr)
            return 1;
        ::SendMessageA(search.found, BM_CLICK, 0, 0);
        return 0;
    }
    if (std::strcmp(command, "ok") == 0 && argc > 2) {
        HWND box = FindBox(argv[2]);
        if (box == nullptr)
            return 1;
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }

    if (std::strcmp(command, "dialog") == 0) {
        HWND dialog = FindBox("");
        if (dialog == nullptr || !::IsWindowVisible(dialog))
            return 1;
        RECT r;
        ::GetWindowRect(dialog, &r);
        std::printf("dialog %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        ::EnumChildWindows(dialog, PrintChildRect, 0);
        return 0;
    }
    if (std::strcmp(command, "press") == 0 && argc > 3) {
        HWND dialog = FindBox(argv[2]);
        if (dialog == nullptr)
            return 1;
        const int id = std::atoi(argv[3]);
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
        return 0;
    }

    HWND main = FindMainWindow();
    if (std::strcmp(command, "state") == 0) {
        std::printf("found=%d iconic=%d foreground=%d visible=%d\n", main != nullptr,
                    main != nullptr && ::IsIconic(main), main != nullptr && ::GetForegroundWindow() == main,
                    main != nullptr && ::IsWindowVisible(main));
        return 0;
    }
    if (std::strcmp(command, "close") == 0) {
        if (main == nullptr)
            return 1;
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        return 0;
    }
    if (std::strcmp(command, "keys") == 0 && argc > 3) {
        const WORD key = static_cast<WORD>(std::atoi(argv[2]));
        const int downs = std::atoi(argv[3]);
        for (int i = 0; i < downs; ++i)
            SendKey(key, 0);
        SendKey(key, KEYEVENTF_KEYUP);
        return 0;
    }
    if (std::strcmp(command, "keyclose") == 0 && argc > 2) {
        if (main == nullptr)
            return 1;
        const WORD key = static_cast<WORD>(std::atoi(argv[2]));
        SendKey(key, 0);
        SendKey(key, KEYEVENTF_KEYUP);
        ::Sleep(30);
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        return 0;
    }
    if (std::strcmp(command, "endsession") == 0) {
        if (main == nullptr)
            return 1;
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer))
            return 3;
        std::printf("query=%ld\n", static_cast<long>(answer));
        if (answer != 0)
            ::SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000, &answer);
        return 0;
    }
    if (std::strcmp(command, "resources") == 0) {
        DWORD processId = 0;
        if (main == nullptr || ::GetWindowThreadProcessId(main, &processId) == 0)
            return 1;
        HANDLE process = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
        if (process == nullptr)
            return 1;
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        ::GetProcessMemoryInfo(process, &memory, sizeof memory);
        std::printf("gdi=%lu user=%lu memory=%lu\n", ::GetGuiResources(process, GR_GDIOBJECTS),
                    ::GetGuiResources(process, GR_USEROBJECTS), static_cast<unsigned long>(memory.WorkingSetSize / 1024));
        ::CloseHandle(process);
        return 0;
    }
    if (std::strcmp(command, "windows") == 0) {
        if (main == nullptr)
            return 1;
        ::EnumWindows(PrintOwnWindow, reinterpret_cast<LPARAM>(main));
        return 0;
    }
    if (std::strcmp(command, "tablet") == 0) {
        if (main == nullptr)
            return 1;
        const HWND page = ::FindWindowExA(main, nullptr, kPageClassName, nullptr);
        const struct {
            const char* name;
            HWND window;
        } windows[] = {{"main", main}, {"page", page}};
        for (const auto& w : windows) {
            if (w.window == nullptr)
                continue;
            DWORD_PTR answer = 0;
            ::SendMessageTimeoutA(w.window, kQuerySystemGestureStatus, 0, 0, SMTO_NORMAL, 10000, &answer);
            std::printf("%s property=0x%lx answer=0x%lx\n", w.name,
                        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(::GetPropA(w.window, kTabletProperty))),
                        static_cast<unsigned long>(answer));
        }
        return 0;
    }
    if (std::strcmp(command, "touch") == 0 && argc > 4) {
        const bool right = std::strcmp(argv[4], "right") == 0;
        INPUT inputs[3] = {};
        const LONG x = std::atoi(argv[2]) * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        const LONG y = std::atoi(argv[3]) * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        const DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        const DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        const DWORD flags[3] = {MOUSEEVENTF_MOVE, down, up};
        for (int i = 0; i < 3; ++i) {
            inputs[i].type = INPUT_MOUSE;
            inputs[i].mi.dx = x;
            inputs[i].mi.dy = y;
            inputs[i].mi.dwFlags = flags[i] | MOUSEEVENTF_ABSOLUTE;
            inputs[i].mi.dwExtraInfo = kTouchSignature;
        }
        // The press held a moment, as a finger's is.
        ::SendInput(2, inputs, sizeof(INPUT));
        ::Sleep(150);
        ::SendInput(1, &inputs[2], sizeof(INPUT));
        return 0;
    }
    if (std::strcmp(command, "minimise") == 0) {
        if (main == nullptr)
            return 1;
        ::ShowWindow(main, SW_MINIMIZE);
        return 0;
    }
    return 2;
}
