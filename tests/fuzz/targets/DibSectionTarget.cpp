// An image data file's bytes as a button face or a screen picture is read:
// into a DIB section made by the stand-in GDI calls, drawn whole and cell by
// cell across and past its edges, read again over itself and given back. The
// section must be as large as the reader says, hold a full colour table up to
// 8 bits, and every handle must come back.
#include "GdiStandIn.h"

#include "files/MemoryFile.h"
#include "graphics/DIBSection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        HDC screen = ::GetDC(nullptr);
        CDIBCellSection face;
        for (int pass = 0; pass < 2; ++pass) {
            CMemoryFile file(data, static_cast<DWORD>(size));
            if (!face.ReadSection(file, nullptr)) {
                if (!face.IsEmpty() || face.GetHeader() != nullptr)
                    __builtin_trap();
                break;
            }
            const BITMAPINFOHEADER* header = face.GetHeader();
            if (face.IsEmpty() || header == nullptr || header->biClrUsed != 0 || face.GetPixels() == nullptr ||
                StandInSectionBytes(face.GetBitmap()) != face.GetByteSize())
                __builtin_trap();
            const DWORD table = header->biBitCount <= 8 ? 4u << header->biBitCount : 0;
            if (face.GetHeaderBlockSize() < sizeof(BITMAPINFOHEADER) + table)
                __builtin_trap();

            const int32_t width = header->biWidth;
            const int32_t height = header->biHeight;
            const Cell cells[] = {{0, 0, width, height}, {-3, -2, 9, 7}, {width - 1, height - 1, 5, 5},
                                  {width / 2, height / 2, width, height}};
            const CellTable cellTable = {4, cells};
            face.SetCellTable(&cellTable);
            face.Draw(screen, POINT{0, 0}, nullptr);
            for (int index = -1; index <= cellTable.count; ++index)
                face.DrawCell(screen, index, POINT{index, -index});
            face.SetCellTable(nullptr);
        }
        ::ReleaseDC(nullptr, screen);
    }
    if (!StandInAllGivenBack())
        __builtin_trap();
    return 0;
}
