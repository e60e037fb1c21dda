#pragma once

#include <windows.h>
#include <ddraw.h>

// Takes over the display for the program's 1024 x 768 screens: DirectDraw with
// exclusive full-screen access switches the mode, and the old mode comes back
// when the program ends. Nothing is drawn through DirectDraw.
class CDisplayMode
{
public:
    // Makes the DirectDraw object; tests put a stand-in here.
    using Factory = HRESULT (*)(IDirectDraw** ppDirectDraw);

    static const DWORD kBitsPerPixel = 32;

    explicit CDisplayMode(Factory factory = &CreateSystemDirectDraw);
    CDisplayMode(const CDisplayMode&) = delete;
    CDisplayMode& operator=(const CDisplayMode&) = delete;
    ~CDisplayMode() = default;

    bool EnterDisplayMode(HWND window, DWORD width, DWORD height);
    void LeaveDisplayMode();

    IDirectDraw* GetDirectDraw() const { return m_pDirectDraw; }

    static HRESULT CreateSystemDirectDraw(IDirectDraw** ppDirectDraw);

private:
    Factory m_factory;
    IDirectDraw* m_pDirectDraw = nullptr;
};
