/*
 * Checks CDisplayMode by handing it a creation function that returns a recording DirectDraw
 * object, then comparing the recorded calls, the log lines and the pointer the mode still holds.
 * The creation function takes its object and its result from two globals, so a test sets these
 * before entering the mode. Entering is expected to create, set the cooperative level and then the
 * display mode, stopping at the first failure; leaving restores and then releases. The last test
 * uses neither the fixture nor the fake: it switches the real screen.
 */
#include "view/DisplayMode.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A DirectDraw object that records the calls the display mode makes and
// fails the ones a test asks it to.
class FakeDirectDraw : public IDirectDraw
{
public:
    std::vector<std::string> calls;
    HWND window = nullptr;
    DWORD level = 0, width = 0, height = 0, depth = 0;
    bool failCooperativeLevel = false;
    bool failDisplayMode = false;
    bool failRestore = false;
    // Starts at one for the reference CreateFake hands over without an AddRef, so a single Release
    // must bring it to zero.
    ULONG references = 1;

    STDMETHOD_(HRESULT, QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return ++references; }
    STDMETHOD_(ULONG, Release)() override
    {
        // Recorded so that its order after RestoreDisplayMode can be checked. Reaching zero
        // deletes nothing, because the fake is a fixture member or a local of the test.
        calls.push_back("Release");
        return --references;
    }
    STDMETHOD(Compact)() override { return E_NOTIMPL; }
    STDMETHOD(CreateClipper)(DWORD, LPDIRECTDRAWCLIPPER*, IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(CreatePalette)(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE*, IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(CreateSurface)(LPDDSURFACEDESC, LPDIRECTDRAWSURFACE*, IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DuplicateSurface)(LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE*) override { return E_NOTIMPL; }
    STDMETHOD(EnumDisplayModes)(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMMODESCALLBACK) override { return E_NOTIMPL; }
    STDMETHOD(EnumSurfaces)(DWORD, LPDDSURFACEDESC, LPVOID, LPDDENUMSURFACESCALLBACK) override { return E_NOTIMPL; }
    STDMETHOD(FlipToGDISurface)() override { return E_NOTIMPL; }
    STDMETHOD(GetCaps)(LPDDCAPS, LPDDCAPS) override { return E_NOTIMPL; }
    STDMETHOD(GetDisplayMode)(LPDDSURFACEDESC) override { return E_NOTIMPL; }
    STDMETHOD(GetFourCCCodes)(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetGDISurface)(LPDIRECTDRAWSURFACE*) override { return E_NOTIMPL; }
    STDMETHOD(GetMonitorFrequency)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetScanLine)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetVerticalBlankStatus)(WINBOOL*) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(GUID*) override { return E_NOTIMPL; }
    STDMETHOD(RestoreDisplayMode)() override
    {
        calls.push_back("RestoreDisplayMode");
        return failRestore ? DDERR_GENERIC : DD_OK;
    }
    STDMETHOD(SetCooperativeLevel)(HWND hWnd, DWORD flags) override
    {
        // Recorded before the result is chosen, so a call that fails still appears in the list, as
        // the failure table expects.
        calls.push_back("SetCooperativeLevel");
        window = hWnd;
        level = flags;
        return failCooperativeLevel ? DDERR_EXCLUSIVEMODEALREADYSET : DD_OK;
    }
    STDMETHOD(SetDisplayMode)(DWORD w, DWORD h, DWORD bpp) override
    {
        calls.push_back("SetDisplayMode");
        width = w;
        height = h;
        depth = bpp;
        return failDisplayMode ? DDERR_INVALIDMODE : DD_OK;
    }
    STDMETHOD(WaitForVerticalBlank)(DWORD, HANDLE) override { return E_NOTIMPL; }
};

// Globals because CreateFake is passed as a plain function and can carry no state of its own. The
// pointer owns nothing.
FakeDirectDraw* g_fake = nullptr;
HRESULT g_createResult = DD_OK;

// Gives null through the pointer when creation is set to fail, so the caller must go by the
// result.
HRESULT CreateFake(IDirectDraw** ppDirectDraw)
{
    *ppDirectDraw = SUCCEEDED(g_createResult) ? g_fake : nullptr;
    return g_createResult;
}

class DisplayModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_fake = &m_fake;
        // Set again for each test, since a failure code left in the global would make the next
        // test's creation fail.
        g_createResult = DD_OK;
        g_bLoggingEnabled = true;
    }
    void TearDown() override
    {
        g_bLoggingEnabled = false;
        g_fake = nullptr;
    }

    std::vector<std::string> LoggedMessages() const { return testfiles::LogMessages("log.txt"); }

    TempFolder m_folder;
    FakeDirectDraw m_fake;
    // No such window exists. The fake just stores the handle, so it serves as a recognisable value
    // to compare.
    HWND m_window = reinterpret_cast<HWND>(0x1234);
};

TEST_F(DisplayModeTest, EnteringTakesTheScreenExclusivelyAt1024By768In32Bits)
{
    CDisplayMode mode(&CreateFake);
    EXPECT_TRUE(mode.EnterDisplayMode(m_window, 1024, 768));
    EXPECT_EQ((std::vector<std::string>{"SetCooperativeLevel", "SetDisplayMode"}), m_fake.calls);
    EXPECT_EQ(m_window, m_fake.window);
    // DDSCL_FULLSCREEN (0x01) together with DDSCL_EXCLUSIVE (0x10).
    EXPECT_EQ(0x11u, m_fake.level);
    EXPECT_EQ(1024u, m_fake.width);
    EXPECT_EQ(768u, m_fake.height);
    EXPECT_EQ(32u, m_fake.depth);
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(DisplayModeTest, LeavingRestoresOnceAndReleasesTheObject)
{
    CDisplayMode mode(&CreateFake);
    mode.EnterDisplayMode(m_window, 1024, 768);
    // Drops the calls made by entering, so the list below holds those of leaving alone.
    m_fake.calls.clear();

    mode.LeaveDisplayMode();
    EXPECT_EQ((std::vector<std::string>{"RestoreDisplayMode", "Release"}), m_fake.calls);
    EXPECT_EQ(nullptr, mode.GetDirectDraw());
    EXPECT_EQ(0u, m_fake.references);

    // With the object already given up, a second leave has nothing to call: the count stays at the
    // two calls from before.
    mode.LeaveDisplayMode();
    EXPECT_EQ(2u, m_fake.calls.size()) << "no second restore";
    EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(DisplayModeTest, EachFailedStepLogsItsLineAndStopsThere)
{
    // One row for each step that can fail. The expected calls include the failing one but nothing
    // after it; a failed creation gives no object to call, so its list is empty.
    const struct {
        HRESULT create;
        bool failLevel;
        bool failMode;
        const char* logged;
        std::vector<std::string> calls;
    } cases[] = {
        {DDERR_NODIRECTDRAWHW, false, false, "DirectDrawCreateEx Failed", {}},
        {DD_OK, true, false, "SetCooperativeLevel Failed", {"SetCooperativeLevel"}},
        {DD_OK, false, true, "SetDisplayMode Failed", {"SetCooperativeLevel", "SetDisplayMode"}},
    };
    for (const auto& c : cases) {
        ::DeleteFileA("log.txt");
        // A new fake for each row, so its calls and reference count start afresh.
        FakeDirectDraw fake;
        fake.failCooperativeLevel = c.failLevel;
        fake.failDisplayMode = c.failMode;
        // Between cases it points at the ended fake unused: each case sets it
        // before its calls, and TearDown clears it.
        // cppcheck-suppress danglingLifetime
        g_fake = &fake;
        g_createResult = c.create;

        // Declared after the fake and therefore destroyed before it, so the mode never outlives
        // the object it may still hold.
        CDisplayMode mode(&CreateFake);
        EXPECT_FALSE(mode.EnterDisplayMode(m_window, 1024, 768)) << c.logged;
        EXPECT_EQ(c.calls, fake.calls) << c.logged;
        EXPECT_EQ((std::vector<std::string>{c.logged}), LoggedMessages());

        // Whatever was made is still given back at the end.
        fake.calls.clear();
        // Leaving does not depend on how far entering got: in the second row the display mode was
        // never set, yet restore and release are both expected.
        mode.LeaveDisplayMode();
        EXPECT_EQ(nullptr, mode.GetDirectDraw()) << c.logged;
        // In the first row the fake was never handed out, so there is no restore or release to
        // look for.
        if (SUCCEEDED(c.create)) {
            EXPECT_EQ((std::vector<std::string>{"RestoreDisplayMode", "Release"}), fake.calls);
        }
    }
}

TEST_F(DisplayModeTest, AFailedRestoreLogsAndKeepsTheObject)
{
    CDisplayMode mode(&CreateFake);
    mode.EnterDisplayMode(m_window, 1024, 768);
    // Set after entering, so only the restore fails. The object must then stay unreleased and
    // reachable, which is why Release is missing from the expected calls.
    m_fake.failRestore = true;
    m_fake.calls.clear();

    mode.LeaveDisplayMode();
    EXPECT_EQ((std::vector<std::string>{"RestoreDisplayMode"}), m_fake.calls);
    EXPECT_EQ(&m_fake, mode.GetDirectDraw());
    EXPECT_EQ((std::vector<std::string>{"RestoreDisplayMode Failed"}), LoggedMessages());
}

// Needs a desktop that can really switch to 1024 by 768, and a real window, since DirectDraw ties
// the exclusive level to one.
TEST(SystemDisplayModeTest, TheRealDisplaySwitchesAndComesBack)
{
    HWND window = ::CreateWindowExA(0, "STATIC", "display", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768,
                                    nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    {
        // The inner scope ends the mode before the window it was entered with is destroyed.
        CDisplayMode mode;
        EXPECT_TRUE(mode.EnterDisplayMode(window, 1024, 768));
        EXPECT_EQ(1024, ::GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(768, ::GetSystemMetrics(SM_CYSCREEN));
        mode.LeaveDisplayMode();
        EXPECT_EQ(nullptr, mode.GetDirectDraw());
    }
    ::DestroyWindow(window);
}

}  // namespace
