#pragma once

#include <windows.h>

// Small owners for the GDI handles the drawing code borrows for the length of
// one call: each gives back what it took on every path out of the call.

// A window's device context from GetDC, released again.
class CWindowDC
{
public:
    explicit CWindowDC(HWND window) : m_hWnd(window), m_hDC(::GetDC(window)) {}
    ~CWindowDC()
    {
        if (m_hDC != nullptr)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A bitmap or DIB section with one owner, deleted with it or when another
// takes its place. Select it into a device context only through a guard that
// selects it out again before the owner goes.
class CBitmapOwner
{
public:
    CBitmapOwner() = default;
    explicit CBitmapOwner(HBITMAP bitmap) : m_hBitmap(bitmap) {}
    ~CBitmapOwner() { Reset(); }
    CBitmapOwner(const CBitmapOwner&) = delete;
    CBitmapOwner& operator=(const CBitmapOwner&) = delete;

    HBITMAP Get() const { return m_hBitmap; }
    void Reset(HBITMAP bitmap = nullptr)
    {
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
        m_hBitmap = bitmap;
    }

private:
    HBITMAP m_hBitmap = nullptr;
};

// A memory device context compatible with another, with one bitmap selected
// into it; the old bitmap goes back in and the context is deleted at the end.
class CMemoryDC
{
public:
    CMemoryDC(HDC compatibleWith, HBITMAP bitmap) : m_hDC(::CreateCompatibleDC(compatibleWith))
    {
        if (m_hDC != nullptr && bitmap != nullptr)
            m_hOldBitmap = ::SelectObject(m_hDC, bitmap);
    }
    ~CMemoryDC()
    {
        if (m_hDC == nullptr)
            return;
        if (m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(m_hDC);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    HDC Get() const { return m_hDC; }
    // False when the context could not be made or the bitmap not selected.
    bool IsReady() const { return m_hDC != nullptr && m_hOldBitmap != nullptr; }

private:
    HDC m_hDC;
    HGDIOBJ m_hOldBitmap = nullptr;
};
