// The guard every procedure the system calls runs through.
#include "controls/SubClass.h"
#include "base/Guard.h"

#include "common/TempFolder.h"
#include "common/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Logging on, into a folder of the test's own.
class GuardLog
{
public:
    // The switch is global, so it is on just for the life of this object and each case gets a log
    // that holds its own lines alone.
    GuardLog() { g_bLoggingEnabled = true; }
    ~GuardLog() { g_bLoggingEnabled = false; }
    std::vector<std::string> Lines() const { return testfiles::LogMessages(m_folder.PathOf("log.txt")); }

private:
    // Members are destroyed after the destructor's body, so logging is already off when the folder
    // goes.
    TempFolder m_folder;
};

TEST(GuardTest, AFailureIsLoggedWithItsProcedureAndTheSafeValueReturned)
{
    struct Case
    {
        const char* what;
        std::function<int()> body;
        // What the guarded call must return: the body's own value if it succeeds, otherwise the
        // fallback of -1 passed with the call.
        int result;
        // The whole message expected in the log, or null when nothing may be logged.
        const char* line;
    };
    // The three failures take different ways through the guard: two exceptions derived from
    // std::exception, whose own text is logged, and a thrown int, which has no text and is logged
    // as unknown.
    const Case cases[] = {
        {"no failure", [] { return 7; }, 7, nullptr},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, -1, "Proc: exception caught: std::bad_alloc"},
        {"standard", []() -> int { throw std::length_error("vector::_M_default_append"); }, -1,
         "Proc: exception caught: vector::_M_default_append"},
        {"anything else", []() -> int { throw 3; }, -1, "Proc: exception caught: unknown"},
    };
    for (const Case& c : cases) {
        GuardLog log;
        // 0 is neither the 7 of the successful body nor the fallback, so a result that was never
        // assigned shows up as a failure.
        int result = 0;
        EXPECT_NO_THROW(result = GuardedCall("Proc", -1, c.body)) << c.what;
        EXPECT_EQ(c.result, result) << c.what;
        const std::vector<std::string> lines = log.Lines();
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.what;
        } else {
            // Asserted rather than expected, because the next check reads the first line and there
            // must be one.
            ASSERT_EQ(1u, lines.size()) << c.what;
            EXPECT_EQ(c.line, lines[0]) << c.what;
        }
    }
}

// The message whose handling fails in the window below.
UINT g_failingMessage = 0;

// Throws for one chosen message and hands the others to the system's default. The throw happens
// inside the guarded body, so the value the sender gets is picked by GuardedWindowCall from the
// message number.
LRESULT CALLBACK FailingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("FailingWindowProc", message, [=]() -> LRESULT {
        if (message == g_failingMessage)
            throw std::bad_alloc();
        return ::DefWindowProcA(window, message, wParam, lParam);
    });
}

// After a failure a window is not left half made, and the end of the user's
// session is never called off; anything else is answered with 0.
TEST(GuardTest, AWindowProcedureThatFailsRefusesItsCreationAndNeverVetoesTheEndOfTheSession)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FailingWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GuardTestFailingWindow";
    ::RegisterClassA(&windowClass);
    auto create = [&] {
        return ::CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    };

    {
        GuardLog log;
        // A window procedure refuses its window by answering WM_CREATE with -1, and CreateWindowEx
        // then returns null. An answer of 0 would let the creation go on with a window whose setup
        // had failed.
        g_failingMessage = WM_CREATE;
        EXPECT_EQ(nullptr, create());
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ("FailingWindowProc: exception caught: std::bad_alloc", lines[0]);
    }

    const struct
    {
        UINT message;
        // WM_QUERYENDSESSION needs TRUE, since 0 there means that the session may not end. For the
        // other three messages 0 is the answer after a failure.
        LRESULT result;
    } cases[] = {{WM_QUERYENDSESSION, TRUE}, {WM_ENDSESSION, 0}, {WM_CLOSE, 0}, {WM_ERASEBKGND, 0}};
    // No creation message has the number 0, so this window comes into being normally and the
    // failures start only with the cases below.
    g_failingMessage = 0;
    const HWND window = create();
    ASSERT_NE(nullptr, window);
    for (const auto& c : cases) {
        g_failingMessage = c.message;
        EXPECT_EQ(c.result, ::SendMessageA(window, c.message, 0, 0)) << std::hex << c.message;
    }
    // Destroying the window sends it further messages, which are to be handled without a failure.
    g_failingMessage = 0;
    ::DestroyWindow(window);
}

// A screen that runs out of memory whatever the buttons ask of it.
class FailingLink : public CButtonScreenLink
{
public:
    // The three overrides cover the calls a button makes into the screen, so whichever one a
    // procedure uses, the exception starts below it and has to be stopped there.
    void SetToolPressedInside(int) override { throw std::bad_alloc(); }
    void SetTabPressedInside(int) override { throw std::bad_alloc(); }
    int DrawPaletteItem(const DRAWITEMSTRUCT*, int, int) override { throw std::bad_alloc(); }
};

TEST(GuardTest, AButtonProcedureNeverLetsAFailureOfTheScreenIntoTheSystem)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GuardTestTarget";
    ::RegisterClassA(&windowClass);
    FailingLink link;
    SetButtonScreenLink(&link);
    DRAWITEMSTRUCT item = {};

    struct Case
    {
        const char* procedure;
        // A factory, because each case needs an object of another class, made anew on that case's
        // window.
        std::function<CSubClass*()> make;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each message is one that makes its procedure call the link: a press for tool and tab
    // buttons, a drawing request for palette buttons.
    const Case cases[] = {
        {"ToolButtonProc", [] { return new CToolButtonSub; }, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
        {"TabButtonProc", [] { return new CTabButtonSub; }, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
        {"PaletteButtonProc", [] { return new CPaletteButtonSub; }, WM_DRAWITEM, 1020, reinterpret_cast<LPARAM>(&item)},
    };
    for (const Case& c : cases) {
        GuardLog log;
        HWND window = ::CreateWindowExA(0, "GuardTestTarget", "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr,
                                        windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, window);
        CSubClass* button = c.make();
        button->SetWindow(window);
        // SendMessage to a window of the same thread calls the procedure directly, so an exception
        // that escaped would pass through system code on its way here.
        EXPECT_EQ(0, ::SendMessageA(window, c.message, c.wParam, c.lParam)) << c.procedure;
        // The button goes on answering.
        EXPECT_EQ(0, ::SendMessageA(window, WM_SETCURSOR, 0, 0)) << c.procedure;
        // Deleted while the window still exists, since the destructor puts the window's former
        // procedure back.
        delete button;
        ::DestroyWindow(window);
        const std::vector<std::string> lines = log.Lines();
        // Exactly one line: the cursor message and the undoing of the subclassing must not have
        // logged anything more.
        ASSERT_EQ(1u, lines.size()) << c.procedure;
        EXPECT_EQ(std::string(c.procedure) + ": exception caught: std::bad_alloc", lines[0]);
    }
    // The link is a local object, so its registration is withdrawn before it goes out of scope.
    SetButtonScreenLink(nullptr);
}

}  // namespace
