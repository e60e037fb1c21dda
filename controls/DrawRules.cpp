/*
 * Turns an owner-draw message, together with the group's chosen and focused buttons or a hover
 * state, into the look to ask a face for.
 */
#include "controls/DrawRules.h"

#include "controls/ButtonFace.h"

namespace {

bool IsExactlySelected(const DRAWITEMSTRUCT& item)
{
    // Equality, not a bit test: selected together with focus, 0x11, does not count.
    return item.itemState == ODS_SELECTED;
}

}  // namespace

int MomentaryRequest(const DRAWITEMSTRUCT& item)
{
    return (item.itemState & ODS_SELECTED) != 0 ? CButtonFace::kPressed : CButtonFace::kReleased;
}

int StayDownRequest(const DRAWITEMSTRUCT& item, int identifier, int chosen, int& focused, int pressedInside)
{
    // The first rule that matches decides.
    if (item.itemAction == ODA_FOCUS && (item.itemState & ODS_FOCUS) != 0) {
        // Later draws of this button take the branch below while `focused` still names it.
        focused = identifier;
        return CButtonFace::kPressed;
    }
    if (focused == identifier) {
        if (pressedInside == 1)
            return CButtonFace::kPressed;
        // With the press no longer inside, an unchosen button is released; the chosen one keeps
        // what is drawn.
        if (pressedInside == 0 && identifier != chosen)
            return CButtonFace::kReset;
        return kDrawNothing;
    }
    if (item.itemAction == ODA_SELECT && IsExactlySelected(item))
        return CButtonFace::kReset;
    if (item.itemAction == ODA_DRAWENTIRE && IsExactlySelected(item))
        return CButtonFace::kReset;
    if (identifier != chosen && item.itemAction == ODA_DRAWENTIRE && item.itemState == 0)
        return CButtonFace::kReset;
    if (identifier == chosen)
        return CButtonFace::kPressed;
    return kDrawNothing;
}

int PaletteRequest(const DRAWITEMSTRUCT& item, int hoverState)
{
    if (item.itemAction == ODA_SELECT && IsExactlySelected(item))
        return CButtonFace::kReset;
    return hoverState;
}
