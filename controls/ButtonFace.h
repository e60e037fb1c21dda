#pragma once

#include "controls/ButtonState.h"
#include "graphics/DIBSection.h"
#include "pages/FaceDescriptor.h"

#include <windows.h>

// Reads a face picture as its descriptor names it and gives it the
// descriptor's cells. A missing or broken file leaves the picture empty
// (the image reader logs why); it then draws nothing.
void LoadFace(CDIBCellSection& picture, const FaceDescriptor* descriptor, HWND mainWindow);

// A button's face: its looks as cells of one picture, and the look it last
// drew. Two-cell faces are released and pressed; four-cell faces (the
// palette) are released, hover, pressed and chosen, and a chosen face stays
// chosen until it is reset.
class CButtonFace : public CDIBCellSection, public ButtonStates
{
public:
    CButtonFace() = default;
    CButtonFace(const CButtonFace&) = delete;
    CButtonFace& operator=(const CButtonFace&) = delete;
    ~CButtonFace() override;

    void SetDescriptor(const FaceDescriptor* descriptor);
    void LoadFace(HWND mainWindow);
    // Works out the new state from the one asked for and draws its cell.
    void SetFaceState(HDC dc, int requested, POINT destination);

    int GetFaceState() const { return m_faceState; }
    int GetCurrentCell() const { return m_currentCell; }

private:
    const FaceDescriptor* m_pDescriptor = nullptr;
    int m_faceState = kReset;
    int m_currentCell = 0;
};
