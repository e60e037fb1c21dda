#include "controls/BitmapDialog.h"

#include "base/ModalScope.h"

#include "common/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// RECT lives in the global namespace, so its operators must too.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed comparison print the four edges; without it GoogleTest would show the raw bytes of
// the structure.
inline ::std::ostream& operator<<(::std::ostream& out, const RECT& r)
{
    return out << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace {

// The colours of the stand-in bitmaps in BitmapDialogTest.rc.
const COLORREF kAboutFace = RGB(40, 80, 200);
const COLORREF kEndingFace = RGB(30, 160, 60);
const COLORREF kOkUp = RGB(250, 200, 20);
const COLORREF kOkDown = RGB(200, 20, 20);
const COLORREF kQuitUp = RGB(240, 240, 240);
const COLORREF kQuitDown = RGB(120, 0, 160);

// Base units as GetDialogBaseUnits gives them.
LONG BaseUnits(WORD horizontal, WORD vertical) { return static_cast<LONG>(MAKELONG(horizontal, vertical)); }

// A template read back the way the system reads it.
struct ParsedControl
{
    // Where the item starts, in bytes from the start of the block and after any padding.
    size_t offset;
    DLGITEMTEMPLATE item;
    std::wstring className;
    std::wstring title;
    // The word that closes an item. A value other than 0 would announce extra data behind it,
    // which Parse does not skip, so the controls after it would be misread.
    WORD creationData;
};

struct ParsedTemplate
{
    DLGTEMPLATE header;
    std::wstring menu;
    std::wstring className;
    std::wstring caption;
    // Stays 0, and the face name empty, unless the style has DS_SETFONT: without that bit the
    // template holds neither field.
    WORD pointSize = 0;
    std::wstring faceName;
    std::vector<ParsedControl> controls;
};

// A cursor over the block. It knows no end, so the block must be complete: a missing terminator or
// too high a control count would lead it past the memory.
class CTemplateReader
{
public:
    explicit CTemplateReader(const BYTE* block) : m_pBlock(block) {}

    size_t Offset() const { return m_offset; }
    // Rounds up to the next multiple of four: 30 becomes 32, while 24 stays 24. The offset counts
    // from the start of the block, which is itself aligned, so this aligns the address too.
    void AlignToDword() { m_offset = (m_offset + 3) & ~size_t(3); }
    template <typename T>
    T Read()
    {
        T value;
        // Copied rather than read through a cast pointer, because texts of any length may leave
        // the offset at an address not aligned for T.
        std::memcpy(&value, m_pBlock + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    std::wstring Text()
    {
        std::wstring text;
        // Takes the closing zero as well, so the cursor ends on the next field; an empty text thus
        // still uses two bytes. The system's other form, 0xFFFF followed by an ordinal, is not
        // recognised and would be read as text.
        for (WORD c = Read<WORD>(); c != 0; c = Read<WORD>())
            text += static_cast<wchar_t>(c);
        return text;
    }

private:
    const BYTE* m_pBlock;
    size_t m_offset = 0;
};

ParsedTemplate Parse(HGLOBAL block)
{
    // The handle is used as an address directly, which holds only for memory allocated as fixed; a
    // movable block would have to be locked first.
    CTemplateReader reader(static_cast<const BYTE*>(block));
    ParsedTemplate parsed;
    parsed.header = reader.Read<DLGTEMPLATE>();
    parsed.menu = reader.Text();
    parsed.className = reader.Text();
    parsed.caption = reader.Text();
    if ((parsed.header.style & DS_SETFONT) != 0) {
        parsed.pointSize = reader.Read<WORD>();
        parsed.faceName = reader.Text();
    }
    for (WORD i = 0; i < parsed.header.cdit; ++i) {
        // The padding goes before each item and not after it, so the first control too is aligned
        // behind the header's texts.
        reader.AlignToDword();
        ParsedControl control;
        control.offset = reader.Offset();
        control.item = reader.Read<DLGITEMTEMPLATE>();
        control.className = reader.Text();
        control.title = reader.Text();
        control.creationData = reader.Read<WORD>();
        parsed.controls.push_back(control);
    }
    return parsed;
}

// Owns the handle, so the memory is freed even when a failed ASSERT leaves the test early. Null is
// accepted for a template that could not be built.
struct TemplateBlock
{
    explicit TemplateBlock(HGLOBAL block) : block(block) {}
    ~TemplateBlock()
    {
        if (block != nullptr)
            ::GlobalFree(block);
    }
    HGLOBAL block;
};

TEST(DialogTemplateTest, TheHeaderIsAPopupWithEmptyTextsAndOneOwnerDrawnOkButton)
{
    // Base units of 8 x 16 cancel out in the conversion (180 * 8 / 8 and 180 * 16 / 16), so the
    // layout's numbers must come back unchanged.
    const DialogLayout layout = {WS_POPUP, 0, 0, 180, 180, L"", L"", L"", 0, L"", g_infoDialogControls};
    TemplateBlock t(BuildDialogTemplate(layout, BaseUnits(8, 16)));
    ASSERT_NE(nullptr, t.block);
    EXPECT_GE(::GlobalSize(t.block), kDialogTemplateBytes);
    // GMEM_FIXED is 0, so this asks that none of the discardable bits are set.
    EXPECT_EQ(GMEM_FIXED, ::GlobalFlags(t.block) & GMEM_DISCARDABLE);

    const ParsedTemplate parsed = Parse(t.block);
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP), parsed.header.style);
    EXPECT_EQ(0u, parsed.header.dwExtendedStyle);
    EXPECT_EQ(1, parsed.header.cdit);
    EXPECT_EQ(0, parsed.header.x);
    EXPECT_EQ(0, parsed.header.y);
    EXPECT_EQ(180, parsed.header.cx);
    EXPECT_EQ(180, parsed.header.cy);
    EXPECT_EQ(L"", parsed.menu);
    EXPECT_EQ(L"", parsed.className);
    EXPECT_EQ(L"", parsed.caption);

    ASSERT_EQ(1u, parsed.controls.size());
    const ParsedControl& button = parsed.controls[0];
    // 18 bytes of header and three empty texts end at 24, already aligned.
    EXPECT_EQ(24u, button.offset);
    EXPECT_EQ(0x5000000Bu, button.item.style);  // WS_CHILD added to WS_VISIBLE | BS_OWNERDRAW
    EXPECT_EQ(0u, button.item.dwExtendedStyle);
    EXPECT_EQ(57, button.item.x);
    EXPECT_EQ(148, button.item.y);
    EXPECT_EQ(64, button.item.cx);
    EXPECT_EQ(25, button.item.cy);
    EXPECT_EQ(IDOK, button.item.id);
    EXPECT_EQ(L"BUTTON", button.className);
    EXPECT_EQ(L"&OK", button.title);
    EXPECT_EQ(0, button.creationData);
}

TEST(DialogTemplateTest, EveryControlStartsOnAFourByteBoundaryAfterTextsOfAnyLength)
{
    // The items differ in length so that some need padding and some do not: the first takes 18 +
    // 14 + 4 + 2 = 38 bytes and needs two more, the second 18 + 14 + 2 + 2 = 36 and needs none.
    // The last row, with null texts, ends the list and is not counted.
    const DialogControl controls[] = {
        {1, 2, 3, 4, 10, WS_VISIBLE, L"BUTTON", L"A"},
        {5, 6, 7, 8, 11, 0, L"STATIC", L""},
        {9, 10, 11, 12, 12, WS_TABSTOP, L"EDIT", L"odd"},
        {13, 14, 15, 16, 0x12345, 0, L"BUTTON", L"&Quit"},
        {0, 0, 0, 0, 0, 0, nullptr, nullptr},
    };
    // The header and its texts end at byte 24, 30, 50 and 38 in these cases, so the first control
    // has to start at 24, 32, 52 and 40.
    const struct {
        const char* what;
        DialogLayout layout;
    } cases[] = {
        {"empty texts", {WS_POPUP, 0, 0, 10, 10, L"", L"", L"", 0, L"", controls}},
        {"an odd caption", {WS_POPUP, 3, -4, 10, 10, L"", L"", L"Hi!", 0, L"", controls}},
        {"a font", {WS_POPUP | DS_SETFONT, 0, 0, 10, 10, L"", L"", L"ab", 9, L"Some Font", controls}},
        {"a font with an even name", {WS_POPUP | DS_SETFONT, 0, 0, 10, 10, L"M", L"", L"", 12, L"Font", controls}},
    };
    for (const auto& c : cases) {
        TemplateBlock t(BuildDialogTemplate(c.layout, BaseUnits(8, 16)));
        ASSERT_NE(nullptr, t.block) << c.what;
        const ParsedTemplate parsed = Parse(t.block);
        EXPECT_EQ(c.layout.x, parsed.header.x) << c.what;
        EXPECT_EQ(c.layout.y, parsed.header.y) << c.what;
        EXPECT_EQ(std::wstring(c.layout.caption), parsed.caption) << c.what;
        EXPECT_EQ(std::wstring(c.layout.menu), parsed.menu) << c.what;
        // Read only with the style bit, as Parse does: otherwise the words after the caption
        // already belong to the first control.
        if ((c.layout.style & DS_SETFONT) != 0) {
            EXPECT_EQ(c.layout.pointSize, parsed.pointSize) << c.what;
            EXPECT_EQ(std::wstring(c.layout.faceName), parsed.faceName) << c.what;
        }
        ASSERT_EQ(4u, parsed.controls.size()) << c.what;
        for (size_t i = 0; i < parsed.controls.size(); ++i) {
            const ParsedControl& control = parsed.controls[i];
            EXPECT_EQ(0u, control.offset % 4) << c.what << " control " << i;
            // The builder adds WS_CHILD itself; the layouts leave it out.
            EXPECT_EQ(controls[i].style | WS_CHILD, control.item.style) << c.what << " control " << i;
            // An item's id has 16 bits in the template, so 0x12345 comes back as 0x2345.
            EXPECT_EQ(static_cast<WORD>(controls[i].id), control.item.id) << c.what << " control " << i;
            EXPECT_EQ(std::wstring(controls[i].className), control.className) << c.what << " control " << i;
            EXPECT_EQ(std::wstring(controls[i].title), control.title) << c.what << " control " << i;
            EXPECT_EQ(0, control.creationData) << c.what << " control " << i;
        }
    }
}

TEST(DialogTemplateTest, HalfPixelSizesAreDividedByTheBaseUnitsSoTheSystemDoublesThem)
{
    const DialogControl controls[] = {
        {57, 148, 64, 25, IDOK, WS_VISIBLE | BS_OWNERDRAW, L"BUTTON", L"&OK"},
        {0, 0, 0, 0, 0, 0, nullptr, nullptr},
    };
    const DialogLayout layout = {WS_POPUP, 0, 0, 512, 384, L"", L"", L"", 0, L"", controls};
    // With 8 x 16 nothing is lost. With 6 across, 512 * 8 / 6 drops to 682, which the system turns
    // back into 682 * 6 / 4 = 1023 pixels: one short of 1024 and within the tolerance of 6 / 4 + 1
    // = 2.
    const struct {
        WORD horizontal, vertical;
    } units[] = {{8, 16}, {6, 13}, {7, 14}, {10, 20}, {16, 32}};
    for (const auto& u : units) {
        TemplateBlock t(BuildDialogTemplate(layout, BaseUnits(u.horizontal, u.vertical)));
        ASSERT_NE(nullptr, t.block);
        const ParsedTemplate parsed = Parse(t.block);
        // Integer division, as the layout's numbers are written.
        EXPECT_EQ(512 * 8 / u.horizontal, parsed.header.cx) << u.horizontal;
        EXPECT_EQ(384 * 16 / u.vertical, parsed.header.cy) << u.vertical;
        const DLGITEMTEMPLATE& item = parsed.controls.at(0).item;
        EXPECT_EQ(57 * 8 / u.horizontal, item.x) << u.horizontal;
        EXPECT_EQ(148 * 16 / u.vertical, item.y) << u.vertical;
        EXPECT_EQ(64 * 8 / u.horizontal, item.cx) << u.horizontal;
        EXPECT_EQ(25 * 16 / u.vertical, item.cy) << u.vertical;
        // Turned back into pixels by the system's rule, each comes out at
        // twice its number, give or take what the divisions dropped.
        EXPECT_NEAR(1024, ::MulDiv(parsed.header.cx, u.horizontal, 4), u.horizontal / 4 + 1);
        EXPECT_NEAR(768, ::MulDiv(parsed.header.cy, u.vertical, 8), u.vertical / 8 + 1);
        EXPECT_NEAR(128, ::MulDiv(item.cx, u.horizontal, 4), u.horizontal / 4 + 1);
        EXPECT_NEAR(50, ::MulDiv(item.cy, u.vertical, 8), u.vertical / 8 + 1);
    }
}

TEST(DialogTemplateTest, ALayoutTooLargeForTheBlockGivesNoTemplate)
{
    // Each of these controls takes 18 + 14 + 36 + 2 = 70 bytes, 72 with padding, so 300 of them
    // need about 21,600 bytes and the 40 further down about 2,900. The test holds only while the
    // block's size lies between the two.
    std::vector<DialogControl> many(300, DialogControl{0, 0, 10, 10, 1, 0, L"BUTTON", L"A long title here"});
    many.push_back(DialogControl{0, 0, 0, 0, 0, 0, nullptr, nullptr});
    // Made again after each change, as a change to the vector may move its controls.
    const auto layoutOf = [](const std::vector<DialogControl>& controls) {
        return DialogLayout{WS_POPUP, 0, 0, 10, 10, L"", L"", L"", 0, L"", controls.data()};
    };
    EXPECT_EQ(nullptr, BuildDialogTemplate(layoutOf(many), BaseUnits(8, 16)));

    // Just fewer controls still fit.
    many.resize(40);
    // The resize cut off the closing row together with the surplus controls, and without one the
    // builder would run past the end of the vector.
    many.push_back(DialogControl{0, 0, 0, 0, 0, 0, nullptr, nullptr});
    TemplateBlock t(BuildDialogTemplate(layoutOf(many), BaseUnits(8, 16)));
    ASSERT_NE(nullptr, t.block);
    EXPECT_EQ(40, Parse(t.block).header.cdit);
}

TEST(DialogTemplateTest, ALayoutWithoutControlsHasNone)
{
    // A null list must count as an empty one and still give a usable template.
    const DialogLayout layout = {WS_POPUP, 0, 0, 180, 180, L"", L"", L"", 0, L"", nullptr};
    TemplateBlock t(BuildDialogTemplate(layout, BaseUnits(8, 16)));
    ASSERT_NE(nullptr, t.block);
    EXPECT_EQ(0, Parse(t.block).header.cdit);
}

const COLORREF kUntouched = RGB(1, 2, 3);

TEST(DialogDrawingTest, AResourceBitmapIsCopiedWholeAtItsPlaceAndAMissingOneDrawsNothing)
{
    CTestCanvas canvas(200, 100, kUntouched);
    EXPECT_EQ(1, DrawResourceBitmap(canvas.Get(), "OKButtonUp", 30, 20));
    EXPECT_EQ(kOkUp, canvas.At(30, 20));
    // The bitmap is 128 x 50, so from (30, 20) its last pixel is (157, 69). The three checks after
    // this one look one pixel beyond its left, right and bottom edges, where the canvas must be as
    // it was.
    EXPECT_EQ(kOkUp, canvas.At(30 + 127, 20 + 49));
    EXPECT_EQ(kUntouched, canvas.At(29, 20));
    EXPECT_EQ(kUntouched, canvas.At(30 + 128, 20 + 49));
    EXPECT_EQ(kUntouched, canvas.At(30, 20 + 50));

    // Resource names are matched without regard to case.
    EXPECT_EQ(1, DrawResourceBitmap(canvas.Get(), "okbuttondown", 0, 0));
    EXPECT_EQ(kOkDown, canvas.At(0, 0));

    CTestCanvas other(20, 20, kUntouched);
    // The result is 1 here as well, so it does not tell whether anything was drawn; only the pixel
    // does.
    EXPECT_EQ(1, DrawResourceBitmap(other.Get(), "NoSuchBitmap", 0, 0));
    EXPECT_EQ(kUntouched, other.At(0, 0));
}

TEST(DialogDrawingTest, AButtonShowsThePressedBitmapOnlyWhileSelected)
{
    // Only the ODS_SELECTED bit decides: focus may come with either picture, and a disabled button
    // looks released.
    const struct {
        UINT state;
        COLORREF expected;
    } cases[] = {
        {0, kQuitUp},
        {ODS_FOCUS, kQuitUp},
        {ODS_SELECTED, kQuitDown},
        {ODS_SELECTED | ODS_FOCUS, kQuitDown},
        {ODS_DISABLED, kQuitUp},
    };
    for (const auto& c : cases) {
        CTestCanvas canvas(124, 52, kUntouched);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = IDOK;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.state;
        item.hDC = canvas.Get();
        item.rcItem = RECT{0, 0, 124, 52};
        EXPECT_EQ(0, DrawButtonFace(&item, "QuitButtonDown", "QuitButtonUp")) << c.state;
        // The two opposite corners together show that the bitmap fills the whole 124 x 52 item.
        EXPECT_EQ(c.expected, canvas.At(0, 0)) << c.state;
        EXPECT_EQ(c.expected, canvas.At(123, 51)) << c.state;
    }
}

// A plain popup window standing in for the main window. It stays hidden:
// without a window manager Wine waits two seconds for a visible full-screen
// window to go.
class COwnerWindow
{
public:
    COwnerWindow(int x, int y, int width, int height)
    {
        static const char kClassName[] = "BitmapDialogTestOwner";
        // Each object registers the class again. Once the name is taken the call fails, and the
        // window is simply made from the class already there.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        ::RegisterClassA(&windowClass);
        m_hWnd = ::CreateWindowExA(0, kClassName, "Owner", WS_POPUP, x, y, width, height, nullptr,
                                   nullptr, windowClass.hInstance, nullptr);
    }
    // Destroying an owner also destroys the windows it owns, so none outlives the test that made
    // it.
    ~COwnerWindow() { ::DestroyWindow(m_hWnd); }
    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

TEST(CentreOverParentTest, TheWindowGoesToTheMiddleOfTheAlbumAtItsOwnersTopLeft)
{
    // The window is centred in the part of the owner covered by a 1024 x 768 album at its top
    // left, then lowered by the offset. For the hint that is (1024 - 360) / 2 = 332 and (768 -
    // 360) / 2 = 204. An owner of 1280 x 700 still counts as 1024 wide but only 700 high, so y
    // becomes (700 - 360) / 2 = 170.
    const struct {
        const char* what;
        RECT owner;  // x, y, width, height
        SIZE window;
        int offset;
        POINT expected;
    } cases[] = {
        {"a hint over the main window", {0, 0, 1024, 768}, {360, 360}, 0, {332, 204}},
        {"the ending screen over the main window", {0, 0, 1024, 768}, {1024, 768}, 0, {0, 0}},
        {"odd sizes truncate", {0, 0, 101, 51}, {20, 10}, 0, {40, 20}},
        {"an offset lowers it", {0, 0, 1024, 768}, {360, 360}, 15, {332, 219}},
        {"an owner away from the origin", {100, 50, 400, 300}, {100, 100}, 0, {250, 150}},
        // The album centred on a bigger screen.
        {"a hint over the centred album", {128, 128, 1024, 768}, {360, 360}, 0, {460, 332}},
        {"the ending screen over the centred album", {448, 156, 1024, 768}, {1024, 768}, 0, {448, 156}},
        // A main window stretched over a bigger desktop: the album stays 1024 x 768 at its top-left.
        {"a hint over a stretched main window", {0, 0, 1280, 1024}, {360, 360}, 0, {332, 204}},
        {"the ending screen over a stretched main window", {0, 0, 1920, 1080}, {1024, 768}, 0, {0, 0}},
        {"stretched only sideways", {0, 0, 1280, 700}, {360, 360}, 0, {332, 170}},
    };
    for (const auto& c : cases) {
        COwnerWindow owner(c.owner.left, c.owner.top, c.owner.right, c.owner.bottom);
        // Starts at (5, 5), a place no case expects, so a call that moved nothing would be
        // noticed.
        HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 5, 5, c.window.cx, c.window.cy, owner.Get(),
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window) << c.what;
        CentreOverParent(window, c.offset);
        RECT rect;
        ::GetWindowRect(window, &rect);
        EXPECT_EQ((RECT{c.expected.x, c.expected.y, c.expected.x + c.window.cx, c.expected.y + c.window.cy}), rect)
            << c.what;
        ::DestroyWindow(window);
    }
}

// Minimised (closed from the taskbar, say), the owner's rectangle is the
// icon's far off the screen: a window centred on it could never be seen.
TEST(CentreOverParentTest, OverAMinimisedOwnerTheWindowGoesToTheMiddleOfTheScreen)
{
    COwnerWindow owner(0, 0, 1024, 768);
    ::ShowWindow(owner.Get(), SW_SHOWMINNOACTIVE);
    // Without a truly minimised owner the test would only repeat the ordinary centring, so it
    // stops here.
    ASSERT_TRUE(::IsIconic(owner.Get()));
    const struct {
        const char* what;
        SIZE window;
    } cases[] = {{"a hint", {360, 360}}, {"the ending screen", {1024, 768}}};
    for (const auto& c : cases) {
        HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 5, 5, c.window.cx, c.window.cy, owner.Get(),
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, window) << c.what;
        CentreOverParent(window, 0);
        RECT rect;
        ::GetWindowRect(window, &rect);
        // On a screen smaller than the window this goes negative, as with (800 - 1024) / 2 = -112:
        // the window then hangs over both sides equally.
        const LONG x = (::GetSystemMetrics(SM_CXSCREEN) - c.window.cx) / 2;
        const LONG y = (::GetSystemMetrics(SM_CYSCREEN) - c.window.cy) / 2;
        EXPECT_EQ((RECT{x, y, x + c.window.cx, y + c.window.cy}), rect) << c.what;
        ::DestroyWindow(window);
    }
}

// Drives a modal dialog from a thread timer, which its modal loop
// dispatches: each tick runs the next step with the dialog (or the message
// box) that is up, and a dialog still up long after the last step is ended
// with 99 so no test can hang.
class CDialogDriver
{
public:
    using Step = std::function<void(HWND dialog)>;

    CDialogDriver(HWND owner, std::vector<Step> steps) : m_hOwner(owner), m_steps(std::move(steps))
    {
        // A timer callback carries no object, so it finds the driver through this static pointer.
        // Only one driver may therefore live at a time.
        s_pDriver = this;
        // A timer without a window posts to this thread's queue, so whichever modal loop is
        // running dispatches it. The system picks the id, which has to be kept for stopping the
        // timer.
        m_timer = ::SetTimer(nullptr, 0, 60, OnTimer);
    }
    ~CDialogDriver()
    {
        ::KillTimer(nullptr, m_timer);
        s_pDriver = nullptr;
    }

    HWND FindDialog() const
    {
        for (HWND window = ::FindWindowExA(nullptr, nullptr, "#32770", nullptr); window != nullptr;
             window = ::FindWindowExA(nullptr, window, "#32770", nullptr)) {
            // Dialogs of other programs and message boxes share the class #32770, so the owner
            // tells ours apart. Asking for a visible window holds the steps back until the dialog
            // is really shown.
            if (::GetWindow(window, GW_OWNER) == m_hOwner && ::IsWindowVisible(window))
                return window;
        }
        return nullptr;
    }

    size_t StepsRun() const { return m_next; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // Stopping a timer does not take back a tick already in the queue; one arriving after the
        // driver has gone finds null here.
        if (s_pDriver != nullptr)
            s_pDriver->Tick();
    }

    void Tick()
    {
        // A tick without a dialog uses up no step and does not count as idle, so a slow start
        // cannot skip part of the script.
        HWND dialog = FindDialog();
        if (dialog == nullptr)
            return;
        if (m_next < m_steps.size()) {
            // The index moves on before the step runs, so a tick dispatched from within a step
            // could not start the same step again.
            m_steps[m_next++](dialog);
        } else if (++m_idleTicks > 40) {
            ::EndDialog(dialog, 99);
        }
    }

    static CDialogDriver* s_pDriver;
    HWND m_hOwner;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    // Counted only once the steps are used up. The 41st such tick, at 60 ms each after about two
    // and a half seconds, ends the dialog with 99, a result no test expects.
    int m_idleTicks = 0;
    UINT_PTR m_timer = 0;
};

CDialogDriver* CDialogDriver::s_pDriver = nullptr;

// What a step saw of the dialog.
struct Seen
{
    // In screen coordinates, unlike the button's rectangle, which Look converts to the dialog's
    // client area.
    RECT dialog = {};
    RECT button = {};
    int controls = 0;
    // The colours start as CLR_INVALID, which no bitmap has, so a step that never ran fails the
    // checks instead of passing by chance.
    COLORREF face = CLR_INVALID;
    COLORREF faceCorner = CLR_INVALID;
    COLORREF released = CLR_INVALID;
    COLORREF pressed = CLR_INVALID;
};

HWND Button(HWND dialog) { return ::GetDlgItem(dialog, IDOK); }

// Reads what is really on the window, in client coordinates. GetPixel gives CLR_INVALID for a
// point outside the visible area.
COLORREF PixelOf(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return colour;
}

// Posted and not sent: it is the modal loop that turns Enter and Esc into button commands, and a
// sent message would go past it straight to the window.
void PostKey(HWND dialog, WPARAM key)
{
    HWND target = ::GetFocus();
    // The key goes where a real one would, to the focused window, but only if that is the dialog
    // or inside it; otherwise the dialog itself gets it.
    if (target == nullptr || (target != dialog && !::IsChild(dialog, target)))
        target = dialog;
    ::PostMessageA(target, WM_KEYDOWN, key, 1);
    ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// Posts the character that Alt with a letter key would produce; the dialog's loop matches it
// against the letter marked with an ampersand in a button's title, as in "&OK".
void PostAltO(HWND dialog)
{
    HWND target = ::GetFocus();
    if (target == nullptr || (target != dialog && !::IsChild(dialog, target)))
        target = dialog;
    // Bit 29 of a system character: Alt was down.
    ::PostMessageA(target, WM_SYSCHAR, 'o', 0x20000001);
}

// Gives two steps, one to wait and one to measure. They write through the reference while the
// dialog is up, so the caller's Seen must outlive the Show call.
std::vector<CDialogDriver::Step> Look(Seen& seen)
{
    return {
        [](HWND) {},  // let the first paint happen
        [&seen](HWND dialog) {
            ::GetWindowRect(dialog, &seen.dialog);
            ::GetWindowRect(Button(dialog), &seen.button);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&seen.button), 2);
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
                ++seen.controls;
            seen.face = PixelOf(dialog, 4, 4);
            // The window's size is used as the client area's, which is right only because these
            // dialogs have no frame. This last pixel shows that the face reaches the far corner.
            seen.faceCorner = PixelOf(dialog, seen.dialog.right - seen.dialog.left - 1,
                                      seen.dialog.bottom - seen.dialog.top - 1);
            seen.released = PixelOf(Button(dialog), 3, 3);
        },
    };
}

// The layouts' half-pixels give exactly twice their numbers only when the
// base units divide them; with other units (Wine's system font gives 9 x 16)
// the integer division drops up to a unit, and a button may stand a pixel
// left and two pixels narrower than its bitmap.
void ExpectButtonAt(const RECT& exact, const RECT& seen)
{
    EXPECT_NEAR(exact.left, seen.left, 2);
    EXPECT_NEAR(exact.top, seen.top, 2);
    // With 9 x 16 units the OK button's x of 57 becomes 57 * 8 / 9 = 50, or 113 pixels, and its
    // width of 64 becomes 56, or 126 pixels. Its right edge then lies at 239 instead of 242, which
    // uses up the whole tolerance of 3.
    EXPECT_NEAR(exact.right, seen.right, 3);
    EXPECT_NEAR(exact.bottom, seen.bottom, 3);
    if (::GetDialogBaseUnits() == static_cast<LONG>(MAKELONG(8, 16))) {
        EXPECT_EQ(exact, seen);
    }
}

std::vector<CDialogDriver::Step> Then(std::vector<CDialogDriver::Step> first, std::vector<CDialogDriver::Step> more)
{
    // The added steps run after the first ones, so a script that ends with a closing key measures
    // the dialog before it goes.
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The program's two kinds of bitmap dialog.
struct DialogKind
{
    int layout;
    DLGPROC procedure;
    const char* face;
};
const DialogKind kDialogKinds[] = {
    {kInfoDialogLayout, OkDialogProc, "AboutDialogBkg"},
    {kEndingDialogLayout, QuitDialogProc, "EndingScrnDialogBkg"},
};

class BitmapDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One test puts a list of its own into the hint's layout; attaching both lists here lets
        // every test start from the program's controls, whatever ran before.
        AttachDialogControls(kInfoDialogLayout, g_infoDialogControls);
        AttachDialogControls(kEndingDialogLayout, g_endingDialogControls);
    }

    INT_PTR Show(int layout, DLGPROC procedure, const char* face, std::vector<CDialogDriver::Step> steps)
    {
        // The driver has to exist before the call below, which does not return until the dialog
        // has ended. The steps run on this same thread inside that call, so they may use the
        // test's local variables by reference.
        CDialogDriver driver(m_owner.Get(), std::move(steps));
        const INT_PTR result = ShowBitmapDialog(m_owner.Get(), layout, procedure, face);
        // Read before the driver goes at the end of this function; a test compares it with the
        // length of its script to see whether the dialog ended early.
        m_stepsRun = driver.StepsRun();
        return result;
    }

    COwnerWindow m_owner{0, 0, 1024, 768};
    size_t m_stepsRun = 0;
};

TEST_F(BitmapDialogTest, AHintIsItsFacesSizeCentredOverTheOwnerWithTheButtonAtItsPlace)
{
    Seen seen;
    EXPECT_EQ(1, Show(kInfoDialogLayout, OkDialogProc, "AboutDialogBkg",
                      Then(Look(seen), {[](HWND dialog) { PostKey(dialog, VK_RETURN); }})));
    EXPECT_EQ((RECT{332, 204, 692, 564}), seen.dialog);
    // Twice the layout's numbers: 57 and 148 give 114 and 296, and the size of 64 x 25 gives 128 x
    // 50, that of the button's bitmap.
    ExpectButtonAt(RECT{114, 296, 242, 346}, seen.button);
    EXPECT_EQ(1, seen.controls);
    EXPECT_EQ(kAboutFace, seen.face);
    EXPECT_EQ(kAboutFace, seen.faceCorner);
    EXPECT_EQ(kOkUp, seen.released);
}

TEST_F(BitmapDialogTest, TheEndingScreenCoversTheOwnerWithItsQuitButton)
{
    Seen seen;
    EXPECT_EQ(1, Show(kEndingDialogLayout, QuitDialogProc, "EndingScrnDialogBkg",
                      Then(Look(seen), {[](HWND dialog) { PostKey(dialog, VK_RETURN); }})));
    EXPECT_EQ((RECT{0, 0, 1024, 768}), seen.dialog);
    // The rectangle is 124 x 52, the size of the quit button's bitmaps.
    ExpectButtonAt(RECT{450, 696, 574, 748}, seen.button);
    EXPECT_EQ(kEndingFace, seen.face);
    EXPECT_EQ(kEndingFace, seen.faceCorner);
    EXPECT_EQ(kQuitUp, seen.released);
}

// The ending screen of a close from the taskbar, a hint or a notice: the
// owner comes back first, and the dialog stands over it where it can be
// seen and answered.
TEST_F(BitmapDialogTest, OverAMinimisedOwnerEitherDialogBringsTheOwnerBackAndStandsOverIt)
{
    // Each round minimises the owner anew, since the dialog before has restored it, and hides it
    // again at the end.
    for (const DialogKind& kind : kDialogKinds) {
        ::ShowWindow(m_owner.Get(), SW_SHOWMINNOACTIVE);
        ASSERT_TRUE(::IsIconic(m_owner.Get()));
        Seen seen;
        // Starts as true, so the test also fails if the step that looks at the owner never ran.
        bool ownerIconic = true;
        EXPECT_EQ(1, Show(kind.layout, kind.procedure, kind.face,
                          Then(Look(seen), {[&](HWND dialog) {
                                   // Looked at while the dialog is still up: the owner must be
                                   // back by then, not merely after the dialog has closed.
                                   ownerIconic = ::IsIconic(m_owner.Get()) != FALSE;
                                   PostKey(dialog, VK_RETURN);
                               }})))
            << kind.face;
        EXPECT_FALSE(ownerIconic) << kind.face;
        RECT owner;
        ::GetWindowRect(m_owner.Get(), &owner);
        EXPECT_EQ((RECT{0, 0, 1024, 768}), owner) << kind.face;
        const LONG width = seen.dialog.right - seen.dialog.left;
        const LONG height = seen.dialog.bottom - seen.dialog.top;
        // Built from the dialog's own size, so one formula serves both kinds: a width of 360 gives
        // 332 to 692, and 1024 gives 0 to 1024.
        EXPECT_EQ((RECT{(1024 - width) / 2, (768 - height) / 2, (1024 + width) / 2, (768 + height) / 2}), seen.dialog)
            << kind.face;
        ::ShowWindow(m_owner.Get(), SW_HIDE);
    }
}

TEST_F(BitmapDialogTest, EnterAltOAndTheButtonCloseEitherDialogWithOne)
{
    // The keys take the way through the dialog's loop, while the third entry posts the
    // notification the button itself would send; all three must end with the same result.
    const struct {
        const char* what;
        CDialogDriver::Step step;
    } ways[] = {
        {"Enter", [](HWND dialog) { PostKey(dialog, VK_RETURN); }},
        {"Alt+O", [](HWND dialog) { PostAltO(dialog); }},
        {"the button's click", [](HWND dialog) {
             ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                            reinterpret_cast<LPARAM>(Button(dialog)));
         }},
    };
    for (const DialogKind& d : kDialogKinds) {
        for (const auto& way : ways)
            EXPECT_EQ(1, Show(d.layout, d.procedure, d.face, {[](HWND) {}, way.step})) << d.face << ", " << way.what;
    }
}

TEST_F(BitmapDialogTest, EscClosesAHintWithTwoAndDoesNothingOnTheEndingScreen)
{
    // 2 is IDCANCEL, the command the system makes of Esc in a dialog.
    EXPECT_EQ(2, Show(kInfoDialogLayout, OkDialogProc, "AboutDialogBkg",
                      {[](HWND) {}, [](HWND dialog) { PostKey(dialog, VK_ESCAPE); }}));

    // The handle seen before Esc is compared with the one found later: the same one means the
    // dialog was neither closed nor replaced. The empty steps between leave a tick for each posted
    // message to take effect.
    HWND first = nullptr;
    bool stillUp = true;
    const INT_PTR result = Show(kEndingDialogLayout, QuitDialogProc, "EndingScrnDialogBkg",
                                {[](HWND) {},
                                 [&](HWND dialog) {
                                     first = dialog;
                                     PostKey(dialog, VK_ESCAPE);
                                 },
                                 [](HWND) {},
                                 [&](HWND dialog) {
                                     stillUp = stillUp && dialog == first;
                                     // Nor does the close that Alt+F4 would send.
                                     ::PostMessageA(dialog, WM_CLOSE, 0, 0);
                                 },
                                 [](HWND) {},
                                 [&](HWND dialog) {
                                     stillUp = stillUp && dialog == first;
                                     PostKey(dialog, VK_RETURN);
                                 }});
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(1, result);
    // Needed beside the flag, which would stay true if the later steps had never run: all six
    // steps done means the dialog lasted until the Enter in the last one.
    EXPECT_EQ(6u, m_stepsRun);
}

TEST_F(BitmapDialogTest, PressingTheButtonShowsThePressedBitmapUntilItIsReleased)
{
    const struct {
        int layout;
        DLGPROC procedure;
        const char* face;
        COLORREF released, pressed;
    } dialogs[] = {
        {kInfoDialogLayout, OkDialogProc, "AboutDialogBkg", kOkUp, kOkDown},
        {kEndingDialogLayout, QuitDialogProc, "EndingScrnDialogBkg", kQuitUp, kQuitDown},
    };
    for (const auto& d : dialogs) {
        Seen seen;
        const INT_PTR result =
            Show(d.layout, d.procedure, d.face,
                 {[](HWND) {},
                  [&seen](HWND dialog) {
                      // Read before the press is posted. The press and the later release both lie
                      // at (10, 10) inside the button, so together they make a click, which ends
                      // the dialog with 1.
                      seen.released = PixelOf(Button(dialog), 5, 5);
                      ::PostMessageA(Button(dialog), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
                  },
                  [](HWND) {},
                  [&seen](HWND dialog) {
                      // By now the empty step before has given the button time to repaint, and the
                      // release has not been posted yet; after it the dialog would be gone.
                      seen.pressed = PixelOf(Button(dialog), 5, 5);
                      ::PostMessageA(Button(dialog), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
                  }});
        EXPECT_EQ(1, result) << d.face;
        EXPECT_EQ(d.released, seen.released) << d.face;
        EXPECT_EQ(d.pressed, seen.pressed) << d.face;
    }
}

TEST_F(BitmapDialogTest, AFaceWithoutABitmapStillMakesAWorkingDialog)
{
    Seen seen;
    EXPECT_EQ(1, Show(kInfoDialogLayout, OkDialogProc, "NoSuchFace",
                      Then(Look(seen), {[](HWND dialog) { PostKey(dialog, VK_RETURN); }})));
    // The size is the usual one, so it comes from the layout and not from the face's bitmap.
    EXPECT_EQ((RECT{332, 204, 692, 564}), seen.dialog);
    EXPECT_EQ(kOkUp, seen.released);
}

TEST_F(BitmapDialogTest, ATemplateThatCannotBeMadeShowsTheInsufficientMemoryBoxAndGivesZero)
{
    // Each control takes 18 + 14 + 26 + 2 = 60 bytes, so 400 need 24,000, more than the 300
    // controls that already fail in the template test.
    std::vector<DialogControl> tooMany(400, DialogControl{0, 0, 10, 10, 1, 0, L"BUTTON", L"A long title"});
    tooMany.push_back(DialogControl{0, 0, 0, 0, 0, 0, nullptr, nullptr});
    AttachDialogControls(kInfoDialogLayout, tooMany.data());

    std::string text;
    bool wasBox = false;
    const INT_PTR result =
        Show(kInfoDialogLayout, OkDialogProc, "AboutDialogBkg", {[&](HWND box) {
                 char caption[64] = {};
                 ::GetWindowTextA(box, caption, sizeof caption);
                 wasBox = std::string(caption) == "Dialog Box Error";
                 char buffer[128] = {};
                 ::GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the box's static text
                 text = buffer;
                 ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             }});
    // Put back before the checks, since the layout belongs to the whole process and the long list
    // ends with this test.
    AttachDialogControls(kInfoDialogLayout, g_infoDialogControls);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(wasBox);
    EXPECT_EQ("Insufficient memory.", text);
}

// A second launch of the program enables the owner again while a dialog
// is up: the dialog still counts as running until it has ended, and what
// waited for it comes after.
TEST_F(BitmapDialogTest, EveryDialogIsAModalScopeUntilItEndsEvenWithItsOwnerEnabledAgain)
{
    // The same number is used as both ends of the filter in each peek, so no other message waiting
    // for the owner can be mistaken for it.
    const UINT kWaiting = WM_APP + 3;
    for (const DialogKind& d : kDialogKinds) {
        bool running = false;
        bool enabled = false;
        MSG message;
        EXPECT_EQ(1, Show(d.layout, d.procedure, d.face, {[&](HWND dialog) {
                              ::EnableWindow(m_owner.Get(), TRUE);
                              enabled = ::IsWindowEnabled(m_owner.Get()) != FALSE;
                              // A modal dialog normally disables its owner, so this is asked with
                              // the owner enabled again: the answer must not depend on that state.
                              running = CModalScope::IsRunning();
                              CModalScope::PostWhenEnded(m_owner.Get(), kWaiting);
                              // Nothing may have reached the owner while the dialog is up; this
                              // peek leaves the queue as it is.
                              EXPECT_FALSE(::PeekMessageA(&message, m_owner.Get(), kWaiting, kWaiting, PM_NOREMOVE));
                              PostKey(dialog, VK_RETURN);
                          }}))
            << d.face;
        EXPECT_TRUE(enabled) << d.face;
        EXPECT_TRUE(running) << d.face;
        EXPECT_FALSE(CModalScope::IsRunning()) << d.face;
        EXPECT_TRUE(::PeekMessageA(&message, m_owner.Get(), kWaiting, kWaiting, PM_REMOVE)) << d.face;
        // The peek before took the message out, so finding no second one shows that it was posted
        // exactly once.
        EXPECT_FALSE(::PeekMessageA(&message, m_owner.Get(), kWaiting, kWaiting, PM_REMOVE)) << d.face;
    }
}

}  // namespace
