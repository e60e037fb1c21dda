#include "controls/KeyPress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UINT kLookMs = 40;

CKeyPress* g_pPress = nullptr;
std::vector<int> g_commands;

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && g_pPress != nullptr && g_pPress->OnTimer(hWnd, wParam))
        return 0;
    if (message == WM_COMMAND) {
        g_commands.push_back(LOWORD(wParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A hidden owner window with two push buttons; the owner notes every
// command that reaches it.
class KeyPressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KeyPressTestOwner";
        ::RegisterClassA(&windowClass);
        m_owner = ::CreateWindowExA(0, "KeyPressTestOwner", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                    nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, m_owner);
        for (int i = 0; i < 2; ++i) {
            m_buttons[i] = ::CreateWindowExA(0, "button", "", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20, m_owner,
                                             nullptr, windowClass.hInstance, nullptr);
            ASSERT_NE(nullptr, m_buttons[i]);
        }
        g_pPress = &m_press;
        g_commands.clear();
    }

    void TearDown() override
    {
        g_pPress = nullptr;
        ::DestroyWindow(m_owner);
    }

    bool Pressed(int button) const
    {
        return (::SendMessageA(m_buttons[button], BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }

    // Handles messages until `count` commands have come, for at most two
    // seconds.
    void RunUntilCommands(size_t count)
    {
        const DWORD start = ::GetTickCount();
        MSG msg;
        while (g_commands.size() < count && ::GetTickCount() - start < 2000) {
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            else
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }

    CKeyPress m_press;
    HWND m_owner = nullptr;
    HWND m_buttons[2] = {};
};

TEST_F(KeyPressTest, TheButtonShowsPressedWithoutBlockingAndItsCommandFollowsWhenTheLookEnds)
{
    m_press.Press(m_owner, m_buttons[0], 1008, kLookMs);
    // Back at once: the look is on, the command not yet sent.
    EXPECT_TRUE(Pressed(0));
    EXPECT_TRUE(m_press.IsPressing());
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, m_owner, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));

    RunUntilCommands(1);
    EXPECT_EQ(std::vector<int>{1008}, g_commands);
    EXPECT_FALSE(Pressed(0));
    EXPECT_FALSE(m_press.IsPressing());
}

TEST_F(KeyPressTest, PressesDuringALookWaitTheirTurnAndTheirCommandsKeepTheKeysOrder)
{
    m_press.Press(m_owner, m_buttons[0], 1007, kLookMs);
    m_press.Press(m_owner, m_buttons[1], 1008, kLookMs);
    m_press.Press(m_owner, m_buttons[0], 1007, kLookMs);
    EXPECT_TRUE(Pressed(0));
    EXPECT_FALSE(Pressed(1));

    RunUntilCommands(1);
    EXPECT_EQ(std::vector<int>{1007}, g_commands);
    EXPECT_FALSE(Pressed(0));
    EXPECT_TRUE(Pressed(1));

    RunUntilCommands(3);
    EXPECT_EQ((std::vector<int>{1007, 1008, 1007}), g_commands);
    EXPECT_FALSE(Pressed(0));
    EXPECT_FALSE(Pressed(1));
    EXPECT_FALSE(m_press.IsPressing());
}

TEST_F(KeyPressTest, AnotherTimerOfTheOwnerIsNotItsOwn)
{
    m_press.Press(m_owner, m_buttons[0], 1001, kLookMs);
    EXPECT_FALSE(m_press.OnTimer(m_owner, CKeyPress::kTimerId + 1));
    EXPECT_TRUE(Pressed(0));
    EXPECT_TRUE(g_commands.empty());
    RunUntilCommands(1);
    EXPECT_EQ(std::vector<int>{1001}, g_commands);
}

}  // namespace
