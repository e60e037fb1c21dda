// An image data file's bytes as a background or a face is read, then copied
// plainly and mirrored, keyed and not, across the edges of a small
// destination, and read back at its corners.
#include "files/MemoryFile.h"
#include "graphics/PackedDIB.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryFile file(data, static_cast<DWORD>(size));
    CPackedDIB image(0, 0);
    if (!image.Load(file))
        return 0;
    if (image.Width() <= 0 || image.Height() <= 0 ||
        image.GetByteSize() != PackedByteSize(image.Width(), image.Height()))
        __builtin_trap();

    CPackedDIB destination(37, 23);
    const LONG width = image.Width();
    const LONG height = image.Height();
    const DWORD keys[] = {CPackedDIB::kNoColourKey, 0x00FF00FF};
    for (DWORD key : keys) {
        image.Blit(&destination, -5, -3, width, height, 0, 0, key);
        image.Blit(&destination, 30, 20, width, height, 1, 1, key);
        image.MirrorBlit(&destination, -2, 4, width, height, 0, 0, key);
        image.MirrorBlit(&destination, 31, -1, width + 3, height, -2, 0, key);
    }
    DWORD pixel = 0;
    const LONG corners[][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}, {width, height}};
    for (const auto& corner : corners) {
        image.GetPixel(corner[0], corner[1], pixel);
        image.GetMirroredPixel(corner[0], corner[1], pixel);
    }
    return 0;
}
