/*
 * Puts each kind of button object on a window, sends it mouse and drawing messages, and checks
 * three outlets: the screen link, the window's own procedure and the parent's commands. For most
 * tests the window is a plain one whose procedure records what is passed on to it; the last test
 * uses a real owner-drawn button. Messages are sent, not posted, so their effects are complete
 * when Send returns. An object has to be taken off the window before another is put on, by
 * SetWindow(nullptr) or by its destructor.
 */
#include "controls/SubClass.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// What the procedures report to the screens.
class RecordingLink : public CButtonScreenLink
{
public:
    void SetToolPressedInside(int inside) override { toolInside.push_back(inside); }
    void SetTabPressedInside(int inside) override { tabInside.push_back(inside); }
    int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) override
    {
        // Only the address is kept and later compared. The structure may be gone by then, so the
        // action is copied out during the call.
        drawnItem = item;
        drawnIdentifier = identifier;
        // Taken from the structure as the screen sees it, which can differ from the action that
        // was sent to the button.
        drawnActions.push_back(item->itemAction);
        drawnHover.push_back(hoverState);
        // Any fixed answer will do: the tests look at what was handed over, not at the result of
        // the drawing.
        return 1;
    }

    std::vector<int> toolInside;
    std::vector<int> tabInside;
    const DRAWITEMSTRUCT* drawnItem = nullptr;
    std::vector<UINT> drawnActions;
    int drawnIdentifier = 0;
    std::vector<int> drawnHover;
};

// Messages that reached the window's own procedure, that is were passed on.
std::vector<UINT> g_passedOn;
// The highlight the window holds, as a button keeps it.
bool g_pushed = false;

// A plain window knows nothing of the button messages, so the highlight is kept and reported here.
// That lets a palette button tell a real change from a request for the state it already has.
LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_passedOn.push_back(message);
    if (message == BM_SETSTATE)
        g_pushed = wParam != 0;
    if (message == BM_GETSTATE)
        return g_pushed ? BST_PUSHED : 0;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A plain window stands in for a button: what the procedures do does not
// depend on the button's own behaviour, and it holds no mouse capture.
class SubClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        // This is the procedure the objects replace and must put back; the tests compare against
        // it.
        windowClass.lpfnWndProc = TargetProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "SubClassTestTarget";
        ::RegisterClassA(&windowClass);
        m_window = ::CreateWindowExA(0, "SubClassTestTarget", "", WS_POPUP, 0, 0, 60, 60, nullptr, nullptr,
                                     windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, m_window);
        SetButtonScreenLink(&m_link);
        // Creating the window has already sent messages through TargetProc, so the record starts
        // empty only from here.
        g_passedOn.clear();
        g_pushed = false;
    }
    void TearDown() override
    {
        // The link is a member of the fixture, so the global registration is withdrawn before the
        // fixture is destroyed.
        SetButtonScreenLink(nullptr);
        ::DestroyWindow(m_window);
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_window, message, wParam, lParam);
    }
    // Each coordinate is packed into 16 bits, so -1 becomes 0xFFFF. The procedures have to read it
    // back as a signed value, or a point left of the button would count as 65535.
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    bool PassedOn(UINT message) const
    {
        for (UINT m : g_passedOn) {
            if (m == message)
                return true;
        }
        return false;
    }

    HWND m_window = nullptr;
    RecordingLink m_link;
};

TEST_F(SubClassTest, SubclassingEntersTheWindowInItsKindsMapAndUndoingItRemovesIt)
{
    CToolButtonSub tool;
    // Read before subclassing, to be compared once it is undone. Window class and query are both
    // ANSI, so this is the procedure's real address and not a conversion handle.
    const LONG_PTR original = ::GetWindowLongA(m_window, GWL_WNDPROC);
    EXPECT_TRUE(tool.SetWindow(m_window));
    // Counted before the map is indexed, because operator[] would add an empty entry for a window
    // that is missing.
    EXPECT_EQ(1u, g_toolButtonMap.count(m_window));
    EXPECT_EQ(&tool, g_toolButtonMap[m_window]);
    // Each kind has a map of its own, since its procedure finds the object there by window handle;
    // an entry in the wrong map would not be found.
    EXPECT_EQ(0u, g_paletteButtonMap.count(m_window));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(ToolButtonProc), ::GetWindowLongA(m_window, GWL_WNDPROC));

    EXPECT_TRUE(tool.SetWindow(nullptr));
    EXPECT_EQ(0u, g_toolButtonMap.count(m_window));
    EXPECT_EQ(original, ::GetWindowLongA(m_window, GWL_WNDPROC));
    EXPECT_EQ(nullptr, tool.GetWindow());
    // Undoing twice does nothing.
    EXPECT_TRUE(tool.SetWindow(nullptr));
}

TEST_F(SubClassTest, TheDestructorUndoesTheSubclassing)
{
    {
        // The inner scope ends the object's life while the window still exists, so its destructor
        // is what the checks below see.
        CPaletteButtonSub palette;
        palette.SetWindow(m_window);
        EXPECT_EQ(1u, g_paletteButtonMap.count(m_window));
    }
    EXPECT_EQ(0u, g_paletteButtonMap.count(m_window));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(TargetProc), ::GetWindowLongA(m_window, GWL_WNDPROC));
}

TEST_F(SubClassTest, EveryKindEndsTheCursorMessageAndPassesTheRestOn)
{
    CStartButtonSub start;
    CToolButtonSub tool;
    CTabButtonSub tab;
    CPaletteButtonSub palette;
    for (CSubClass* object : std::vector<CSubClass*>{&start, &tool, &tab, &palette}) {
        // The same window serves all four kinds in turn, so each object is taken off at the end of
        // its round. Otherwise the next one would save the previous one's procedure as the
        // original.
        object->SetWindow(m_window);
        g_passedOn.clear();
        // The answer 0 alone proves little, as the default procedure might give it too; the next
        // check shows that the message never got there.
        EXPECT_EQ(0, Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_FALSE(PassedOn(WM_SETCURSOR));
        Send(WM_KEYDOWN, VK_SPACE);
        EXPECT_TRUE(PassedOn(WM_KEYDOWN));
        object->SetWindow(nullptr);
    }
}

struct BoundCase
{
    int x;
    int y;
    // The value the link is to receive, 1 or 0.
    int inside;
};

// The limits are fixed numbers and not taken from the window: this one is 60 by 60, yet x = 64
// still counts as inside.
TEST_F(SubClassTest, AHeldToolButtonCountsUpTo64By60AsInside)
{
    CToolButtonSub tool;
    tool.SetWindow(m_window);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // Both limits are inclusive and both lower edges are 0: (64, 60) and (0, 0) are inside, one
    // step further in either direction is outside.
    const std::vector<BoundCase> cases = {
        {64, 60, 1}, {65, 10, 0}, {10, 61, 0}, {0, 0, 1}, {-1, 10, 0}, {10, -1, 0},
    };
    for (const BoundCase& c : cases)
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(c.x, c.y));
    // Without the left button a move reports nothing.
    Send(WM_MOUSEMOVE, 0, At(100, 100));
    // The leading 1 comes from the press. With the six moves the link must have received 1, 1, 0,
    // 0, 1, 0, 0; an eighth entry would mean that the move without the button was reported.
    std::vector<int> expected = {1};
    for (const BoundCase& c : cases)
        expected.push_back(c.inside);
    EXPECT_EQ(expected, m_link.toolInside);
    EXPECT_TRUE(m_link.tabInside.empty());
    EXPECT_TRUE(PassedOn(WM_LBUTTONDOWN));
    EXPECT_TRUE(PassedOn(WM_MOUSEMOVE));
}

TEST_F(SubClassTest, AHeldTabCountsUpTo60By65AsInside)
{
    CTabButtonSub tab;
    tab.SetWindow(m_window);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    // The limits are those of a tall button. The last point, (64, 10), would be inside a tool
    // button but is outside a tab.
    const std::vector<BoundCase> cases = {{60, 65, 1}, {61, 10, 0}, {10, 66, 0}, {64, 10, 0}};
    for (const BoundCase& c : cases)
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(c.x, c.y));
    std::vector<int> expected = {1};
    for (const BoundCase& c : cases)
        expected.push_back(c.inside);
    EXPECT_EQ(expected, m_link.tabInside);
    EXPECT_TRUE(m_link.toolInside.empty());
}

// Follows one button through its life: released, hover, pressed, chosen, then released by a leave.
// The object remembers the state between messages, so the order of the steps matters.
TEST_F(SubClassTest, APaletteButtonGoesHoverPressedChosenAndReleased)
{
    CPaletteButtonSub palette;
    palette.SetWindow(m_window);
    EXPECT_EQ(CSubClass::kReleased, palette.GetHoverState());

    Send(WM_MOUSEMOVE, 0, At(30, 30));
    EXPECT_EQ(CSubClass::kHover, palette.GetHoverState());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    EXPECT_EQ(CSubClass::kPressed, palette.GetHoverState());
    // Inside moves while tracking leave the state alone.
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(31, 30));
    EXPECT_EQ(CSubClass::kPressed, palette.GetHoverState());
    // A release exactly on the limit of 60 still chooses the sticker.
    Send(WM_LBUTTONUP, 0, At(60, 60));
    EXPECT_EQ(CSubClass::kChosen, palette.GetHoverState());

    // Sent by hand in place of the system. It has to end the tracking as well as the state, or the
    // next move would not count as an entry and would not give hover.
    Send(WM_MOUSELEAVE);
    EXPECT_EQ(CSubClass::kReleased, palette.GetHoverState());
    // After a leave the next move inside is a hover again.
    Send(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(CSubClass::kHover, palette.GetHoverState());

    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    // One beyond the limit of 60: the button is released and not chosen. The second pair tries the
    // same above the upper edge with y = -1.
    Send(WM_LBUTTONUP, 0, At(61, 5));
    EXPECT_EQ(CSubClass::kReleased, palette.GetHoverState());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    Send(WM_LBUTTONUP, 0, At(5, -1));
    EXPECT_EQ(CSubClass::kReleased, palette.GetHoverState());
}

TEST_F(SubClassTest, APaletteButtonHeldAt60IsInsideAndAt61Outside)
{
    const std::vector<BoundCase> cases = {{60, 30, 1}, {30, 60, 1}, {60, 60, 1}, {61, 30, 0}, {30, 61, 0},
                                          {-1, 30, 0}};
    for (const BoundCase& c : cases) {
        // A fresh object for each point, so no case starts from the hover state the previous one
        // left.
        CPaletteButtonSub palette;
        palette.SetWindow(m_window);
        Send(WM_MOUSEMOVE, 0, At(30, 30));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(c.x, c.y));
        // The limit of 60 holds for both axes here, so 61 in either one releases the button
        // although it is still held.
        EXPECT_EQ(c.inside ? CSubClass::kPressed : CSubClass::kReleased, palette.GetHoverState())
            << c.x << ", " << c.y;
        // A move outside leaves the button through a leave message of its own.
        g_passedOn.clear();
        // This also holds for the points that were outside already: the record was cleared just
        // before, so the leave message found here comes from this second move.
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(200, 30));
        EXPECT_TRUE(PassedOn(WM_MOUSELEAVE));
        EXPECT_EQ(CSubClass::kReleased, palette.GetHoverState());
    }
}

TEST_F(SubClassTest, APaletteButtonNeverErasesAndDrawsWithItsHoverState)
{
    CPaletteButtonSub palette;
    palette.SetWindow(m_window);
    // 1 tells the system that the background is dealt with. Nothing is painted, and the default
    // procedure is not asked.
    EXPECT_EQ(1, Send(WM_ERASEBKGND));
    EXPECT_FALSE(PassedOn(WM_ERASEBKGND));

    Send(WM_MOUSEMOVE, 0, At(30, 30));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    DRAWITEMSTRUCT item = {};
    item.itemAction = ODA_SELECT;
    // A highlight drawing while the button is pressed by the mouse: the link gets the hover state
    // kPressed as a separate argument, so it can tell this from a highlight set by the program.
    item.itemState = ODS_SELECTED;
    Send(WM_DRAWITEM, 1020, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(&item, m_link.drawnItem);
    EXPECT_EQ(1020, m_link.drawnIdentifier);
    // Compared as a whole list, so a second call for the same drawing would fail as well.
    EXPECT_EQ(std::vector<int>{CSubClass::kPressed}, m_link.drawnHover);
    EXPECT_TRUE(PassedOn(WM_DRAWITEM));
}

// What the button class sends between a highlight and the drawings that
// follow: the older class draws the change at once as a selection, the
// version 6 class later as a whole drawing. The screens are to see the same.
TEST_F(SubClassTest, APaletteButtonsFirstDrawingAfterAHighlightChangeIsHandedOnAsTheSelection)
{
    // One message of a sequence. A highlight step uses only the second field, a drawing step only
    // the third.
    struct Step
    {
        UINT message;  // BM_SETSTATE or WM_DRAWITEM
        WPARAM highlight;
        UINT action;
    };
    const struct
    {
        const char* name;
        // The highlight before the first step, which decides whether a BM_SETSTATE is a change at
        // all.
        bool pushedBefore;
        std::vector<Step> steps;
        // The actions the link must be given, in order; one for each drawing step.
        std::vector<UINT> seen;
    } cases[] = {
        {"older class: drawn at once, then a repaint",
         false,
         {{BM_SETSTATE, TRUE, 0}, {WM_DRAWITEM, 0, ODA_SELECT}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_SELECT, ODA_DRAWENTIRE}},
        {"version 6: drawn later whole, then a repaint",
         false,
         {{BM_SETSTATE, TRUE, 0}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_SELECT, ODA_DRAWENTIRE}},
        {"version 6: a focus drawing comes first",
         false,
         {{BM_SETSTATE, TRUE, 0}, {WM_DRAWITEM, 0, ODA_FOCUS}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_FOCUS, ODA_SELECT}},
        {"version 6: a click, pressed and let go before the paint",
         false,
         {{BM_SETSTATE, TRUE, 0}, {BM_SETSTATE, FALSE, 0}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_SELECT}},
        {"no change: already highlighted",
         true,
         {{BM_SETSTATE, TRUE, 0}, {WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_DRAWENTIRE}},
        {"no highlight at all",
         false,
         {{WM_DRAWITEM, 0, ODA_DRAWENTIRE}},
         {ODA_DRAWENTIRE}},
    };
    // A change of the highlight stays pending until a drawing uses it up. ODA_SELECT does so
    // unchanged, ODA_DRAWENTIRE does so by becoming ODA_SELECT, and ODA_FOCUS passes without
    // touching it. So highlight, focus, whole gives focus, selection, while highlight, whole,
    // whole gives selection, whole.
    for (const auto& c : cases) {
        CPaletteButtonSub palette;
        palette.SetWindow(m_window);
        // Set directly and not by a message, so the object sees no change of highlight that would
        // count as pending.
        g_pushed = c.pushedBefore;
        m_link.drawnActions.clear();
        for (const Step& step : c.steps) {
            if (step.message == BM_SETSTATE) {
                Send(BM_SETSTATE, step.highlight);
            } else {
                // Made anew for each step, so an action altered by an earlier drawing could not
                // carry over.
                DRAWITEMSTRUCT item = {};
                item.itemAction = step.action;
                item.itemState = ODS_SELECTED;
                Send(WM_DRAWITEM, 1020, reinterpret_cast<LPARAM>(&item));
                // The button's own procedure gets the drawing as it came.
                EXPECT_EQ(step.action, item.itemAction) << c.name;
            }
        }
        EXPECT_EQ(c.seen, m_link.drawnActions) << c.name;
        // Undone explicitly, before the object ends, so the window is back with its own procedure
        // for the next case.
        palette.SetWindow(nullptr);
    }
}

// The commands a parent window received: identifier and notification code.
std::vector<std::pair<int, int>> g_commands;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A control packs its identifier into the low word and the notification code into the high
    // word; keeping both tells a click from a drag out.
    if (message == WM_COMMAND)
        g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A window whose children's commands land in g_commands.
HWND MakeParent()
{
    // Registered again on each call. After the first, the registration fails and the window comes
    // from the class that is already there.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SubClassTestParent";
    ::RegisterClassA(&windowClass);
    // Never shown; it is there to receive commands, and destroying it also destroys the children
    // made in it.
    return ::CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
}

TEST_F(SubClassTest, APaletteButtonLeftWithTheButtonHeldTellsItsParentOnceThatItsStickerIsDraggedOut)
{
    const HWND parent = MakeParent();
    ASSERT_NE(nullptr, parent);
    // A child window is needed here, as the fixture's own window has no parent to tell. For a
    // child the menu argument is its identifier, 1020, which comes back in the command.
    const HWND button = ::CreateWindowExA(0, "SubClassTestTarget", "", WS_CHILD, 10, 10, 60, 60, parent,
                                          reinterpret_cast<HMENU>(1020), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, button);

    // What a button does with the mouse: held from the press on.
    struct Case {
        const char* what;
        // Three conditions for a drag out: a press on this button came first, this window holds
        // the mouse, and the moves still report the left button down. Each of the last three cases
        // leaves out one of them.
        bool pressed, captured, held;
        size_t commands;
    };
    const Case cases[] = {
        {"pressed, held and left", true, true, true, 1},
        {"left without a press", false, true, true, 0},
        {"pressed and left with the button up", true, true, false, 0},
        {"pressed and left without the mouse held", true, false, true, 0},
    };
    // Every case makes two moves below the button, to y = 90 and y = 120. The first may bring the
    // command; the second must not repeat it.
    for (const Case& c : cases) {
        CPaletteButtonSub palette;
        palette.SetWindow(button);
        g_commands.clear();
        ::SendMessageA(button, WM_MOUSEMOVE, 0, At(30, 30));
        // Without this step the object is only in the hover state, so the button held during the
        // moves was pressed somewhere else.
        if (c.pressed)
            ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
        // The plain window never takes the mouse, so the test does what a real button would do on
        // a press.
        if (c.captured)
            ::SetCapture(button);
        ::SendMessageA(button, WM_MOUSEMOVE, c.held ? MK_LBUTTON : 0, At(30, 90));
        ::SendMessageA(button, WM_MOUSEMOVE, c.held ? MK_LBUTTON : 0, At(40, 120));
        ::ReleaseCapture();
        // Asserted, because the checks below read the first command.
        ASSERT_EQ(c.commands, g_commands.size()) << c.what;
        if (c.commands == 1) {
            EXPECT_EQ(1020, g_commands[0].first);
            EXPECT_EQ(kPaletteDragOut, g_commands[0].second);
        }
        palette.SetWindow(nullptr);
    }

    // A press let go inside is a click: nothing is dragged by the next move.
    CPaletteButtonSub palette;
    // The capture is taken again after the release, so both the held button and the capture speak
    // for a drag. Only the finished press speaks against it.
    palette.SetWindow(button);
    g_commands.clear();
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    ::SendMessageA(button, WM_LBUTTONUP, 0, At(30, 30));
    ::SetCapture(button);
    ::SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(30, 90));
    ::ReleaseCapture();
    EXPECT_TRUE(g_commands.empty());
    palette.SetWindow(nullptr);
    ::DestroyWindow(parent);
}

// On a real owner-drawn button a second press soon after the first comes
// as a double click, which the button class only reports to its parent
// (BN_DOUBLECLICKED), without pressing the button or taking the mouse. On
// ours it is a press like the first: the button goes down and holds the
// mouse, a release inside clicks it and a palette sticker can be dragged out.
TEST_F(SubClassTest, AQuickSecondPressOnAButtonIsAPressLikeAnyOther)
{
    const HWND parent = MakeParent();
    ASSERT_NE(nullptr, parent);
    // The system's own class this time, because taking the mouse, showing the highlight and
    // sending BN_CLICKED are its work and not that of the button objects.
    const HWND button = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 60,
                                          parent, reinterpret_cast<HMENU>(1020), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, button);

    // Expected commands are compared as whole lists, so a BN_DOUBLECLICKED beside the click would
    // fail the test too.
    const std::pair<int, int> clicked = {1020, BN_CLICKED};
    const std::pair<int, int> draggedOut = {1020, kPaletteDragOut};
    const struct
    {
        const char* what;
        bool palette;
        // The message that starts the press: an ordinary one in the first case, which serves as
        // the measure, and a double click in the others.
        UINT press;
        // Where the mouse moves to and is let go. (30, 30) is inside; (30, 200) is far below the
        // 60 high button, so the real button sends no click and the drag out is the only command.
        LPARAM release;
        std::vector<std::pair<int, int>> commands;
    } cases[] = {
        {"palette, pressed, let go inside", true, WM_LBUTTONDOWN, At(30, 30), {clicked}},
        {"palette, pressed again quickly, let go inside", true, WM_LBUTTONDBLCLK, At(30, 30), {clicked}},
        {"palette, pressed again quickly, dragged out", true, WM_LBUTTONDBLCLK, At(30, 200), {draggedOut}},
        {"tool, pressed again quickly, let go inside", false, WM_LBUTTONDBLCLK, At(30, 30), {clicked}},
    };
    for (const auto& c : cases) {
        // Both objects exist in every case but only one is put on the window; the other has
        // nothing to undo when it goes.
        CPaletteButtonSub palette;
        CToolButtonSub tool;
        if (c.palette)
            palette.SetWindow(button);
        else
            tool.SetWindow(button);
        g_commands.clear();
        m_link.toolInside.clear();
        ::SendMessageA(button, WM_MOUSEMOVE, 0, At(30, 30));
        ::SendMessageA(button, c.press, MK_LBUTTON, At(30, 30));
        // Checked before the release, which makes the button give the mouse back and drop its
        // highlight.
        EXPECT_EQ(button, ::GetCapture()) << c.what;
        EXPECT_NE(0, ::SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) << c.what;
        // The two kinds show their press differently: a palette button in its hover state, a tool
        // button by reporting 1 to the link, exactly once.
        if (c.palette)
            EXPECT_EQ(CSubClass::kPressed, palette.GetHoverState()) << c.what;
        else
            EXPECT_EQ(std::vector<int>{1}, m_link.toolInside) << c.what;
        ::SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, c.release);
        ::SendMessageA(button, WM_LBUTTONUP, 0, c.release);
        // The parent must have one command by now, sent during the move for a drag out and during
        // the release for a click.
        EXPECT_EQ(c.commands, g_commands) << c.what;
        ::ReleaseCapture();
    }
    ::DestroyWindow(parent);
}

}  // namespace
