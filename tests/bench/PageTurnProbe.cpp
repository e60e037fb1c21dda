// The Windows-side half of tools/bench-page-turn: it sends its own input
// (SendInput) and watches a few screen pixels (a small BitBlt from the
// screen's DC), timing both with the performance counter, so the time of a
// tool that sends input from outside stays out of the figures. Each result
// is one line of milliseconds from the input sent.
//
//   page_turn_probe grab          prints "grab US": one look at the page's
//                                 two strips as this probe takes it, in
//                                 microseconds
//   page_turn_probe album ROUNDS [click]
//                                 with the album open on page 1 and the
//                                 main window in front: per round Page
//                                 Down, Page Up, a click on the next-page
//                                 arrow and one on the previous-page arrow
//                                 (the two clicks first with "click", so
//                                 that the first turn to page 2 is a
//                                 click's); prints "key LOOK PAGE" for each
//                                 key (its arrow's pressed look on the
//                                 screen, the new page on the screen) and
//                                 "click PAGE" for each click
//   page_turn_probe trivial ROUNDS
//                                 the same with the trivial window in
//                                 front, which shows another colour on each
//                                 key and each click: "key - PAGE" and
//                                 "click PAGE"
//   page_turn_probe watch         only watches, for input sent through the
//                                 X server from outside Wine (see Watch)

#include "bench/PerCall.h"
#include "pages/Furniture.h"
#include "pages/Layout.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Strips across and down the whole page: a new page counts as shown once
// both have changed.
const RECT kPageAcross = {kPageLeft, kPageTop + 290, kPageLeft + kPageWidth, kPageTop + 292};
const RECT kPageDown = {kPageLeft + 420, kPageTop, kPageLeft + 422, kPageTop + kPageHeight};
// The top-left corners of the page arrows, as the table of the buttons
// places them.
const POINT kNextArrowCorner = {FindFurniture(IDM_NEXT_PAGE)->x, FindFurniture(IDM_NEXT_PAGE)->y};
const POINT kPreviousArrowCorner = {FindFurniture(IDM_PREV_PAGE)->x, FindFurniture(IDM_PREV_PAGE)->y};
const int kArrowWidth = FindFurniture(IDM_NEXT_PAGE)->width;
const int kArrowHeight = FindFurniture(IDM_NEXT_PAGE)->height;

// The middle half of a tool button there: its pressed look shows in it.
RECT ArrowMiddle(POINT corner)
{
    return RECT{corner.x + kArrowWidth / 4, corner.y + kArrowHeight / 3, corner.x + 3 * kArrowWidth / 4,
                corner.y + 2 * kArrowHeight / 3};
}

// Where a click on it goes.
POINT ArrowCentre(POINT corner)
{
    return POINT{corner.x + kArrowWidth / 2, corner.y + kArrowHeight / 2};
}

const double kTimeoutS = 5.0;
// What counts as a screen at rest before an input is sent.
const double kSettleS = 0.3;

// Copies of one rectangle of the screen.
class CScreenPatch
{
public:
    explicit CScreenPatch(const RECT& place) : m_place(place)
    {
        m_screen = ::GetDC(nullptr);
        m_memory = ::CreateCompatibleDC(m_screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = Width();
        info.bmiHeader.biHeight = -Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const unsigned char*>(bits);
        m_old = ::SelectObject(m_memory, m_bitmap);
    }
    ~CScreenPatch()
    {
        ::SelectObject(m_memory, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_memory);
        ::ReleaseDC(nullptr, m_screen);
    }
    CScreenPatch(const CScreenPatch&) = delete;
    CScreenPatch& operator=(const CScreenPatch&) = delete;

    std::vector<unsigned char> Grab()
    {
        ::BitBlt(m_memory, 0, 0, Width(), Height(), m_screen, m_place.left, m_place.top, SRCCOPY);
        ::GdiFlush();
        return std::vector<unsigned char>(m_bits, m_bits + Width() * Height() * 4);
    }

private:
    int Width() const { return m_place.right - m_place.left; }
    int Height() const { return m_place.bottom - m_place.top; }

    RECT m_place;
    HDC m_screen = nullptr;
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const unsigned char* m_bits = nullptr;
};

// Several patches looked at together: a change shows once every one of
// them differs, so a picture that came only in part does not count.
class CScreenWatch
{
public:
    using Shot = std::vector<std::vector<unsigned char>>;

    explicit CScreenWatch(std::initializer_list<RECT> places)
    {
        for (const RECT& place : places)
            m_patches.push_back(std::make_unique<CScreenPatch>(place));
    }

    Shot Grab()
    {
        Shot shot;
        for (auto& patch : m_patches)
            shot.push_back(patch->Grab());
        return shot;
    }

    static bool AllDiffer(const Shot& now, const Shot& before)
    {
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i])
                return false;
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<CScreenPatch>> m_patches;
};

// Waits until the watch has not changed for a while; what it shows then.
CScreenWatch::Shot Settle(CScreenWatch& watch)
{
    CScreenWatch::Shot last = watch.Grab();
    double since = Now();
    const double deadline = since + kTimeoutS;
    while (Now() - since < kSettleS && Now() < deadline) {
        ::Sleep(1);
        CScreenWatch::Shot now = watch.Grab();
        if (now != last) {
            last.swap(now);
            since = Now();
        }
    }
    return last;
}

void SendKey(WORD key)
{
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        // The page keys sit beside the number pad.
        input.ki.dwFlags = key == VK_NEXT || key == VK_PRIOR ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void MoveMouse(POINT at)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = at.x * 65536 / ::GetSystemMetrics(SM_CXSCREEN) + 1;
    input.mi.dy = at.y * 65536 / ::GetSystemMetrics(SM_CYSCREEN) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(INPUT));
}

void Click()
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

// When a button's look and the page changed, in milliseconds from `from`;
// -1 for what did not change in time (and for a look not watched).
struct Seen
{
    double look = -1;
    double page = -1;
};

Seen WatchTurn(CScreenWatch& page, const CScreenWatch::Shot& pageBefore, CScreenWatch* button,
               const CScreenWatch::Shot& buttonBefore, double from)
{
    Seen seen;
    while (Now() - from < kTimeoutS && seen.page < 0) {
        if (button != nullptr && seen.look < 0 && CScreenWatch::AllDiffer(button->Grab(), buttonBefore))
            seen.look = 1000 * (Now() - from);
        if (CScreenWatch::AllDiffer(page.Grab(), pageBefore))
            seen.page = 1000 * (Now() - from);
    }
    return seen;
}

// A key: when its button's look changed and when the page did.
void KeyTurn(CScreenWatch& page, CScreenWatch* button, WORD key)
{
    const CScreenWatch::Shot pageBefore = Settle(page);
    const CScreenWatch::Shot buttonBefore = button != nullptr ? button->Grab() : pageBefore;
    const double sent = Now();
    SendKey(key);
    const Seen seen = WatchTurn(page, pageBefore, button, buttonBefore, sent);
    if (button != nullptr)
        std::printf("key %.2f %.2f\n", seen.look, seen.page);
    else
        std::printf("key - %.2f\n", seen.page);
    std::fflush(stdout);
}

void ClickTurn(CScreenWatch& page, POINT at)
{
    MoveMouse(at);
    const CScreenWatch::Shot before = Settle(page);
    const double sent = Now();
    Click();
    std::printf("click %.2f\n", WatchTurn(page, before, nullptr, before, sent).page);
    std::fflush(stdout);
}

// Input from outside Wine: for each line read ("page", "next" or
// "previous": the page alone or with that arrow's look), waits until the
// screen is at rest, prints "ready T" and then "seen LOOK PAGE", T being the
// performance counter in milliseconds (under Wine the host's raw monotonic
// clock) and LOOK and PAGE milliseconds from T, -1 when not seen.
int Watch()
{
    CScreenWatch page{kPageAcross, kPageDown};
    CScreenWatch next{ArrowMiddle(kNextArrowCorner)};
    CScreenWatch previous{ArrowMiddle(kPreviousArrowCorner)};
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        CScreenWatch* button = std::strncmp(line, "next", 4) == 0       ? &next
                               : std::strncmp(line, "previous", 8) == 0 ? &previous
                                                                         : nullptr;
        const CScreenWatch::Shot pageBefore = Settle(page);
        const CScreenWatch::Shot buttonBefore = button != nullptr ? button->Grab() : pageBefore;
        const double ready = Now();
        std::printf("ready %.3f\n", 1000 * ready);
        std::fflush(stdout);
        const Seen seen = WatchTurn(page, pageBefore, button, buttonBefore, ready);
        std::printf("seen %.2f %.2f\n", seen.look, seen.page);
        std::fflush(stdout);
    }
    return 0;
}

int Grab()
{
    CScreenWatch page{kPageAcross, kPageDown};
    const double seconds = PerCall([&page] { page.Grab(); });
    std::printf("grab %.1f\n", 1e6 * seconds);
    return 0;
}

int Album(int rounds, bool clicksFirst)
{
    CScreenWatch page{kPageAcross, kPageDown};
    CScreenWatch next{ArrowMiddle(kNextArrowCorner)};
    CScreenWatch previous{ArrowMiddle(kPreviousArrowCorner)};
    const auto keys = [&] {
        KeyTurn(page, &next, VK_NEXT);
        KeyTurn(page, &previous, VK_PRIOR);
    };
    const auto clicks = [&] {
        ClickTurn(page, ArrowCentre(kNextArrowCorner));
        ClickTurn(page, ArrowCentre(kPreviousArrowCorner));
    };
    for (int i = 0; i < rounds; ++i) {
        if (clicksFirst) {
            clicks();
            keys();
        } else {
            keys();
            clicks();
        }
    }
    return 0;
}

int Trivial(int rounds)
{
    CScreenWatch page{kPageAcross, kPageDown};
    for (int i = 0; i < rounds; ++i) {
        KeyTurn(page, nullptr, VK_NEXT);
        ClickTurn(page, ArrowCentre(kNextArrowCorner));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (std::strcmp(argv[1], "grab") == 0)
        return Grab();
    if (std::strcmp(argv[1], "album") == 0)
        return Album(rounds, argc > 3 && std::strcmp(argv[3], "click") == 0);
    if (std::strcmp(argv[1], "trivial") == 0)
        return Trivial(rounds);
    if (std::strcmp(argv[1], "watch") == 0)
        return Watch();
    return 2;
}
