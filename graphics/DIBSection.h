#pragma once

#include "files/FileBase.h"
#include "graphics/CellTable.h"

#include <windows.h>

#include <vector>

// An uncompressed image of any bit depth held in a system DIB section and
// drawn straight onto a device context: the faces of the buttons and the
// pictures of the screens. The image owns its section and the header block
// it was made from, and gives both back in Free and when it is destroyed.
class CDIBSection
{
public:
    CDIBSection() = default;
    CDIBSection(const CDIBSection&) = delete;
    CDIBSection& operator=(const CDIBSection&) = delete;

    // Replaces the image by the one read from the file's current position;
    // the window's device context makes the section. A failure leaves the
    // image empty.
    virtual bool ReadSection(CFileBase& file, HWND window);
    // Draws the source cell (the whole image when none) at the point.
    virtual bool Draw(HDC dc, POINT destination, const Cell* source);
    virtual void Free();
    virtual ~CDIBSection();

    // Checks the header and works out the size of the pixel data.
    bool ComputeMetrics();

    bool IsEmpty() const { return m_hBitmap == nullptr; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    const void* GetPixels() const { return m_pPixels; }
    DWORD GetByteSize() const { return m_byteSize; }
    // The header and colour table as read, or none while empty.
    const BITMAPINFOHEADER* GetHeader() const;
    DWORD GetHeaderBlockSize() const { return static_cast<DWORD>(m_headerBlock.size()); }

private:
    bool Refuse(const char* message);

    HBITMAP m_hBitmap = nullptr;
    void* m_pPixels = nullptr;
    std::vector<BYTE> m_headerBlock;
    DWORD m_byteSize = 0;
};

// A face picture drawn one cell at a time; the cells come from a table that
// its owner keeps and sets.
class CDIBCellSection : public CDIBSection
{
public:
    CDIBCellSection() = default;
    CDIBCellSection(const CDIBCellSection&) = delete;
    CDIBCellSection& operator=(const CDIBCellSection&) = delete;
    ~CDIBCellSection() override;
    // Draws cell `index` of the cell table at the point; false when there
    // is no table or no such cell.
    virtual bool DrawCell(HDC dc, int index, POINT destination);
    virtual bool DrawPart(HDC dc, POINT destination, const Cell* source);

    void SetCellTable(const CellTable* table) { m_pCellTable = table; }
    const CellTable* GetCellTable() const { return m_pCellTable; }

private:
    const CellTable* m_pCellTable = nullptr;
};
