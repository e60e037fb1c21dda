#pragma once

// The looks of a button, one list for all who speak of them: the button
// procedures say which look the mouse asks for, the drawing rules turn an
// owner-draw message into a look, and a face draws it.
struct ButtonStates
{
    enum State
    {
        kReleased = 0,
        kHover = 1,
        kPressed = 2,
        kChosen = 3,
        kReset = 5,  // asked for: released, the chosen look dropped; as a face state: nothing drawn yet
    };
};
