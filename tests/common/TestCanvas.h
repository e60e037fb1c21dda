#pragma once

#include <windows.h>

// A 32-bit DIB section, top row first, selected into a memory device
// context: a target to draw into with real GDI and read back pixel by pixel.
// Colours are colour values (0x00BBGGRR, the system's COLORREF layout).
class CTestCanvas
{
public:
    CTestCanvas(LONG width, LONG height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
        m_hDC = ::CreateCompatibleDC(nullptr);
        if (m_hDC != nullptr && m_hBitmap != nullptr)
            m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        if (IsReady())
            Fill(fill);
    }
    ~CTestCanvas()
    {
        if (m_hOld != nullptr)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hDC != nullptr)
            ::DeleteDC(m_hDC);
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
    }
    CTestCanvas(const CTestCanvas&) = delete;
    CTestCanvas& operator=(const CTestCanvas&) = delete;

    bool IsReady() const { return m_hBitmap != nullptr && m_pBits != nullptr && m_hOld != nullptr; }
    HDC Get() const { return m_hDC; }

    void Fill(COLORREF colour)
    {
        ::GdiFlush();
        for (LONG i = 0; i < m_width * m_height; ++i)
            Bits()[i] = Swapped(colour);
    }

    COLORREF At(LONG x, LONG y) const
    {
        ::GdiFlush();
        return Swapped(Bits()[y * m_width + x] & 0xFFFFFF);
    }

private:
    // A colour value and a 32-bit pixel (0x00RRGGBB) are mirror forms.
    static DWORD Swapped(DWORD value) { return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF); }
    DWORD* Bits() const { return static_cast<DWORD*>(m_pBits); }

    LONG m_width;
    LONG m_height;
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};
