#include "controls/KeyPress.h"

#include "base/ModalScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Short enough to keep the tests quick; the waiting times below are multiples of it.
const UINT kLookMs = 40;

// The object OwnerProc passes its timers to. It is set only between SetUp and TearDown and is null
// otherwise.
CKeyPress* g_pPress = nullptr;
std::vector<int> g_commands;
int g_ownTimers = 0;
int g_closes = 0;
// The command that runs a message loop of its own for three looks, as a
// modal dialog does; its end is noted as its identifier made negative.
int g_loopCommand = 0;
// The button watched for a pressed look while that loop runs.
HWND g_watchedButton = nullptr;
bool g_lookSeenInLoop = false;
// The command that asks the owner to close, as the quit command does.
int g_closeCommand = 0;

// Handles messages for that long, or until `count` commands have come,
// noting whether the watched button ever shows pressed meanwhile.
void RunFor(DWORD ms, size_t count = SIZE_MAX, HWND watched = nullptr)
{
    // Unsigned subtraction from this start gives the right elapsed time even if the tick count
    // wraps around meanwhile.
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (g_commands.size() < count && ::GetTickCount() - start < ms) {
        // With an empty queue the thread waits for at most 5 ms, so the time and the number of
        // commands are looked at again soon.
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        // Asked after each turn of the loop, so a look that begins and ends between two turns
        // would be missed; with looks of 40 ms and waits of 5 ms that leaves room.
        if (watched != nullptr && (::SendMessageA(watched, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0)
            g_lookSeenInLoop = true;
    }
}

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        // OnTimer answers true only for the press object's own timer. Other timers go to the
        // default procedure and are not counted.
        if (g_pPress != nullptr && g_pPress->OnTimer(hWnd, wParam)) {
            ++g_ownTimers;
            return 0;
        }
        break;
    case WM_COMMAND: {
        const int identifier = LOWORD(wParam);
        g_commands.push_back(identifier);
        if (identifier == g_loopCommand) {
            // This nested loop dispatches timers again, so OnTimer can be entered while the
            // command is still running. The negative identifier is added after it: 1006, -1006
            // next to each other prove that no other command came between.
            RunFor(3 * kLookMs, SIZE_MAX, g_watchedButton);
            g_commands.push_back(-identifier);
        }
        // Posted, not sent, so the close arrives only after this command has returned and the
        // queue is read again.
        if (identifier == g_closeCommand)
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    }
    // Counted and swallowed: the default procedure would destroy the owner in the middle of the
    // test.
    case WM_CLOSE:
        ++g_closes;
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The two ways a look ends: its time runs out, or input comes first.
enum class LookEnd { kTimer, kInput };
// The tests that loop over both ways reuse the same owner and press object, so each round has to
// leave nothing waiting for the next.
const LookEnd kLookEnds[] = {LookEnd::kTimer, LookEnd::kInput};
const char* Name(LookEnd end)
{
    return end == LookEnd::kTimer ? "by the timer" : "cut short by input";
}

// A hidden owner window with two push buttons; the owner notes every
// command that reaches it.
class KeyPressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class stays registered after the first test; a later registration fails and the
        // windows are made from the existing class.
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
        // The globals outlive the fixture, so whatever the previous test left in them is cleared
        // here.
        g_pPress = &m_press;
        g_commands.clear();
        g_ownTimers = 0;
        g_closes = 0;
        g_loopCommand = 0;
        g_watchedButton = nullptr;
        g_lookSeenInLoop = false;
        g_closeCommand = 0;
    }

    void TearDown() override
    {
        // Cleared first, so that no timer message handled from here on reaches a press object that
        // is about to go.
        g_pPress = nullptr;
        ::DestroyWindow(m_owner);
    }

    bool Pressed(int button) const
    {
        // Asks the button itself for its highlight, so the look is checked on the window and not
        // on the press object's own record.
        return (::SendMessageA(m_buttons[button], BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    }

    // For at most two seconds.
    void RunUntilCommands(size_t count) { RunFor(2000, count); }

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
    // Looks into the queue without removing anything: a command posted too early would be found
    // here, one sent too early would already be in g_commands.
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

    // The loop stops as soon as the first command is noted. By then the first button must be up
    // and the second already down, so the next look starts with no further message.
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
    // The next identifier after its own: it must be refused and must neither end the look nor send
    // the command.
    EXPECT_FALSE(m_press.OnTimer(m_owner, CKeyPress::kTimerId + 1));
    EXPECT_TRUE(Pressed(0));
    EXPECT_TRUE(g_commands.empty());
    RunUntilCommands(1);
    EXPECT_EQ(std::vector<int>{1001}, g_commands);
}

TEST_F(KeyPressTest, InputCutsTheLooksShortAndEveryWaitingCommandRunsAtOnceInTheKeysOrderAndOnlyOnce)
{
    m_press.Press(m_owner, m_buttons[0], 1007, kLookMs);
    m_press.Press(m_owner, m_buttons[1], 1008, kLookMs);
    m_press.Press(m_owner, m_buttons[0], 1003, kLookMs);
    // The first look's time is up, its timer not yet handled.
    ::Sleep(2 * kLookMs);

    // True says that presses were waiting and have been run. The last line of this test shows the
    // other answer, false, when there are none.
    EXPECT_TRUE(m_press.RunWaiting());
    EXPECT_EQ((std::vector<int>{1007, 1008, 1003}), g_commands);
    EXPECT_FALSE(Pressed(0));
    EXPECT_FALSE(Pressed(1));
    EXPECT_FALSE(m_press.IsPressing());

    // The timer is gone with the look: nothing comes later.
    RunFor(4 * kLookMs);
    EXPECT_EQ((std::vector<int>{1007, 1008, 1003}), g_commands);
    // Had the expired timer still been delivered, OwnerProc would have counted it here even if no
    // command followed.
    EXPECT_EQ(0, g_ownTimers);
    EXPECT_FALSE(m_press.RunWaiting());
}

TEST_F(KeyPressTest, ACommandsOwnMessageLoopNeitherRunsTheNextWaitingCommandNorShowsItsLook)
{
    for (const LookEnd end : kLookEnds) {
        SCOPED_TRACE(Name(end));
        g_commands.clear();
        g_lookSeenInLoop = false;
        // This command pumps messages for 3 * 40 = 120 ms, long enough for a second look to begin
        // and end if one were wrongly started inside it.
        g_loopCommand = 1006;
        m_press.Press(m_owner, m_buttons[0], 1006, kLookMs);
        m_press.Press(m_owner, m_buttons[1], 1003, kLookMs);
        g_watchedButton = m_buttons[1];
        // By the timer, all three entries come from the loop here. By input, RunWaiting starts the
        // commands itself, and the call below waits for whatever is still to come, returning at
        // once if all three are there.
        if (end == LookEnd::kTimer) {
            RunUntilCommands(3);
        } else {
            EXPECT_TRUE(m_press.RunWaiting());
        }
        RunUntilCommands(3);

        EXPECT_EQ((std::vector<int>{1006, -1006, 1003}), g_commands);
        EXPECT_FALSE(g_lookSeenInLoop);
        EXPECT_FALSE(Pressed(0));
        EXPECT_FALSE(Pressed(1));
        EXPECT_FALSE(m_press.IsPressing());
    }
}

TEST_F(KeyPressTest, ACommandThatAsksTheOwnerToCloseForgetsThePressesBehindIt)
{
    for (const LookEnd end : kLookEnds) {
        SCOPED_TRACE(Name(end));
        g_commands.clear();
        g_closes = 0;
        // The first command posts WM_CLOSE. The two presses behind it must then be dropped,
        // although the owner only counts the close and stays alive.
        g_closeCommand = 1001;
        m_press.Press(m_owner, m_buttons[0], 1001, kLookMs);
        m_press.Press(m_owner, m_buttons[1], 1003, kLookMs);
        m_press.Press(m_owner, m_buttons[0], 1008, kLookMs);
        if (end == LookEnd::kInput) {
            EXPECT_TRUE(m_press.RunWaiting());
        }
        // 6 * 40 = 240 ms is twice what three looks would take, so commands that were not
        // forgotten would have arrived by now.
        RunFor(6 * kLookMs);

        EXPECT_EQ(std::vector<int>{1001}, g_commands);
        EXPECT_EQ(1, g_closes);
        EXPECT_FALSE(Pressed(0));
        EXPECT_FALSE(Pressed(1));
        EXPECT_FALSE(m_press.IsPressing());
    }
}

TEST_F(KeyPressTest, ALookThatEndsInsideAnotherDialogsLoopRunsItsCommandOnlyOnceThatDialogHasEnded)
{
    m_press.Press(m_owner, m_buttons[0], 1006, kLookMs);
    {
        // A dialog that something else opened, as the ending screen that a
        // close from outside shows, runs its loop past the look's time.
        const CModalScope dialog;
        RunFor(4 * kLookMs);
        EXPECT_TRUE(g_commands.empty());
        EXPECT_FALSE(m_press.RunWaiting());
        EXPECT_TRUE(Pressed(0));
    }
    RunUntilCommands(1);
    EXPECT_EQ(std::vector<int>{1006}, g_commands);
    EXPECT_FALSE(Pressed(0));
}

TEST_F(KeyPressTest, ForgottenPressesLetTheirLookGoAndRunNothing)
{
    m_press.Press(m_owner, m_buttons[0], 1006, kLookMs);
    m_press.Press(m_owner, m_buttons[1], 1003, kLookMs);
    m_press.Forget();
    EXPECT_FALSE(Pressed(0));
    EXPECT_FALSE(m_press.IsPressing());
    RunFor(4 * kLookMs);
    EXPECT_TRUE(g_commands.empty());
    EXPECT_FALSE(Pressed(1));
    EXPECT_EQ(0, g_ownTimers);
}

TEST_F(KeyPressTest, AnAutoRepeatActsByItsKeysRuleAndAPacedOneOnlyOnceThePressBeforeHasRun)
{
    const struct
    {
        KeyRepeat repeat;
        bool whileALookRuns;
        bool afterIt;
    } cases[] = {
        {KeyRepeat::kActs, true, true},
        {KeyRepeat::kPaced, false, true},
        {KeyRepeat::kIgnored, false, false},
    };
    for (const auto& c : cases) {
        g_commands.clear();
        m_press.Press(m_owner, m_buttons[0], 1008, kLookMs);
        EXPECT_EQ(c.whileALookRuns, m_press.TakesRepeat(c.repeat)) << static_cast<int>(c.repeat);
        RunUntilCommands(1);
        EXPECT_EQ(c.afterIt, m_press.TakesRepeat(c.repeat)) << static_cast<int>(c.repeat);
    }
}

// A press makes a key down or a button message that must not be handled before the waiting
// commands. The matching key up and the character belong to a key down already seen, so they leave
// the look running.
TEST(KeyPressInputTest, KeyDownsAndMouseButtonsOvertakeAPressButMovesKeyUpsAndCharactersDoNot)
{
    const struct
    {
        UINT message;
        bool overtakes;
    } cases[] = {
        {WM_KEYDOWN, true},      {WM_SYSKEYDOWN, true},     {WM_LBUTTONDOWN, true},  {WM_LBUTTONUP, true},
        {WM_LBUTTONDBLCLK, true}, {WM_RBUTTONDOWN, true},   {WM_RBUTTONUP, true},    {WM_RBUTTONDBLCLK, true},
        {WM_KEYUP, false},       {WM_SYSKEYUP, false},      {WM_CHAR, false},        {WM_MOUSEMOVE, false},
        {WM_TIMER, false},       {WM_PAINT, false},         {WM_COMMAND, false},     {WM_CLOSE, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.overtakes, CKeyPress::IsOvertakingInput(c.message)) << "message 0x" << std::hex << c.message;
}

TEST(KeyPressInputTest, AKeysAutoRepeatOvertakesNothingSoAHeldKeyLeavesItsLookItsFullTime)
{
    const LPARAM wasDown = 1 << 30;
    const struct
    {
        UINT message;
        LPARAM flags;
        bool overtakes;
    } cases[] = {
        {WM_KEYDOWN, 1, true},
        {WM_KEYDOWN, wasDown | 1, false},
        {WM_SYSKEYDOWN, wasDown | 1, false},
        {WM_SYSKEYDOWN, 1, true},
        {WM_LBUTTONDOWN, wasDown, true},
        {WM_KEYUP, 0, false},
    };
    for (const auto& c : cases) {
        MSG message = {};
        message.message = c.message;
        message.lParam = c.flags;
        EXPECT_EQ(c.overtakes, CKeyPress::IsOvertakingInput(message))
            << "message 0x" << std::hex << c.message << " flags 0x" << c.flags;
    }
}

}  // namespace
