/*
 * Switches the display to a full-screen mode and back through one DirectDraw object. Entering
 * creates the object, takes exclusive access and then sets the mode, in that order because the
 * mode change relies on the exclusive level. When a later step fails the object is kept, so
 * LeaveDisplayMode still has it to release.
 */
#include "view/DisplayMode.h"

#include "base/Log.h"

CDisplayMode::CDisplayMode(Factory factory) : m_factory(factory) {}

HRESULT CDisplayMode::CreateSystemDirectDraw(IDirectDraw** ppDirectDraw)
{
    return ::DirectDrawCreate(nullptr, ppDirectDraw, nullptr);
}

bool CDisplayMode::EnterDisplayMode(HWND window, DWORD width, DWORD height)
{
    IDirectDraw* created = nullptr;
    const HRESULT hr = m_factory(&created);
    // What the factory left in the pointer counts only when it reports success.
    m_pDirectDraw = FAILED(hr) ? nullptr : created;
    if (m_pDirectDraw == nullptr) {
        WriteLog("DirectDrawCreateEx Failed");
        return false;
    }
    if (FAILED(m_pDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
        WriteLog("SetCooperativeLevel Failed");
        return false;
    }
    if (FAILED(m_pDirectDraw->SetDisplayMode(width, height, kBitsPerPixel))) {
        WriteLog("SetDisplayMode Failed");
        return false;
    }
    return true;
}

void CDisplayMode::LeaveDisplayMode()
{
    if (m_pDirectDraw == nullptr)
        return;
    if (FAILED(m_pDirectDraw->RestoreDisplayMode())) {
        WriteLog("RestoreDisplayMode Failed");
        return;
    }
    // Release answers the remaining reference count, not a result code; only
    // a count with the failure bit set can be read as an error.
    if (static_cast<LONG>(m_pDirectDraw->Release()) < 0) {
        WriteLog("Release Failed");
        return;
    }
    // Clearing the pointer turns a second call into a no-op.
    m_pDirectDraw = nullptr;
}
