// The album's windows and touch: the tablet service's gestures turned off,
// and the mouse messages a finger or a pen made told apart.
#include "app/TouchInput.h"

#include <gtest/gtest.h>

#include <tpcshrd.h>

namespace {

TEST(TouchInputTest, TheSignatureOfAFingerOrAPenIsToldFromTheMouseAndFromOtherPrograms)
{
    // The upper three bytes of the low 32 bits, 0xFF5157, are the signature, and the lowest byte
    // may vary: 0x00 for the pen, 0x80 or 0xA3 for a touch. The refused rows pin the comparison:
    // 0xFF515680 differs just above the lowest byte, and 0x00FF5157 has the right digits shifted
    // down by eight bits.
    const struct {
        const char* what;
        LPARAM extraInfo;
        bool fromTouchOrPen;
    } cases[] = {
        {"the mouse", 0, false},
        {"a touch", static_cast<LPARAM>(0xFF515780), true},
        {"a touch with its pointer number", static_cast<LPARAM>(0xFF5157A3), true},
        {"a pen", static_cast<LPARAM>(0xFF515700), true},
        {"another program's mark", static_cast<LPARAM>(0x12345678), false},
        {"one byte off the signature", static_cast<LPARAM>(0xFF515680), false},
        {"the signature one byte lower", static_cast<LPARAM>(0x00FF5157), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fromTouchOrPen, IsFromTouchOrPen(c.extraInfo)) << c.what;
}

TEST(TouchInputTest, AWindowCarriesTheTabletPropertyWithPressAndHoldAndFlicksOffUntilItIsForgotten)
{
    const DWORD off = TabletGesturesOff();
    for (DWORD flag : {TABLET_DISABLE_PRESSANDHOLD, TABLET_DISABLE_FLICKS, TABLET_DISABLE_PENTAPFEEDBACK,
                       TABLET_DISABLE_PENBARRELFEEDBACK, TABLET_DISABLE_FLICKFALLBACKKEYS})
        EXPECT_NE(0u, off & flag) << flag;
    // These bits would switch behaviour on, so a mask with every bit set would fail here.
    EXPECT_EQ(0u, off & (TABLET_ENABLE_FLICKSONCONTEXT | TABLET_ENABLE_MULTITOUCHDATA));

    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    TurnOffTabletGestures(window);
    // The property's handle is the flag word itself, not a pointer to it, hence the cast back to a
    // number.
    EXPECT_EQ(off, static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(::GetPropA(window, "MicrosoftTabletPenServiceProperty"))));
    // Windows wants a window's properties removed before the window is destroyed.
    ForgetTabletGestures(window);
    EXPECT_EQ(nullptr, ::GetPropA(window, "MicrosoftTabletPenServiceProperty"));
    ::DestroyWindow(window);
}

}  // namespace
