#include "app/TouchInput.h"

#include <tpcshrd.h>

namespace {

const char kTabletPenServiceProperty[] = "MicrosoftTabletPenServiceProperty";
// The signature Windows puts in the extra information of mouse input made
// from a pen or a touch; a touch also sets 0x80.
const LPARAM kPenOrTouchSignature = static_cast<LPARAM>(0xFF515700);
const LPARAM kSignatureMask = static_cast<LPARAM>(0xFFFFFF00);

}  // namespace

DWORD TabletGesturesOff()
{
    return TABLET_DISABLE_PRESSANDHOLD | TABLET_DISABLE_PENTAPFEEDBACK | TABLET_DISABLE_PENBARRELFEEDBACK |
           TABLET_DISABLE_FLICKS | TABLET_DISABLE_FLICKFALLBACKKEYS;
}

void TurnOffTabletGestures(HWND window)
{
    // The service finds the property by its atom: the name is made an atom
    // for the time the property is set, as the service's documents do.
    const ATOM atom = ::GlobalAddAtomA(kTabletPenServiceProperty);
    ::SetPropA(window, kTabletPenServiceProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(TabletGesturesOff())));
    if (atom != 0)
        ::GlobalDeleteAtom(atom);
}

void ForgetTabletGestures(HWND window)
{
    ::RemovePropA(window, kTabletPenServiceProperty);
}

bool IsFromTouchOrPen(LPARAM extraInfo)
{
    return (extraInfo & kSignatureMask) == kPenOrTouchSignature;
}
