// An image data file's bytes as a sticker's picture is read: its runs found
// at load, then copied plainly and mirrored across the edges of a small
// destination, each copy checked pixel for pixel against the plain keyed copy
// the runs stand in for, with each of the processor's run copiers, and every
// pixel as the image reads it against the file's.
#include "files/MemoryFile.h"
#include "graphics/KeyedImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const DWORD kStickerKey = 0x00FF00FF;

void Compare(const CKeyedImage& keyed, const CPackedDIB& image, LONG destX, LONG destY, LONG sourceX, LONG sourceY,
             bool mirrored)
{
    CPackedDIB byRuns(29, 17);
    CPackedDIB byPixels(29, 17);
    std::memset(byRuns.GetPixels(), 0x5A, byRuns.GetByteSize());
    std::memset(byPixels.GetPixels(), 0x5A, byPixels.GetByteSize());
    keyed.Blit(byRuns, destX, destY, image.Width(), image.Height(), sourceX, sourceY, mirrored);
    if (mirrored)
        image.MirrorBlit(&byPixels, destX, destY, image.Width(), image.Height(), sourceX, sourceY, kStickerKey);
    else
        image.Blit(&byPixels, destX, destY, image.Width(), image.Height(), sourceX, sourceY, kStickerKey);
    if (std::memcmp(byRuns.GetPixels(), byPixels.GetPixels(), byRuns.GetByteSize()) != 0)
        __builtin_trap();
}

// How many pixels of the whole, and of each edge, are checked at most.
const int64_t kPixelsChecked = 256;
const int64_t kEdgePixelsChecked = 32;

// Calls visit for 0 to count - 1, or for about `most` of them evenly spread
// and the last one.
template <typename Visit>
void ForSpread(int64_t count, int64_t most, Visit visit)
{
    const int64_t step = count <= most ? 1 : count / most;
    for (int64_t at = 0; at < count; at += step)
        visit(at);
    if (count > 0 && (count - 1) % step != 0)
        visit(count - 1);
}

void CheckPixel(const CKeyedImage& keyed, const CPackedDIB& image, LONG x, LONG y)
{
    DWORD kept = 0, plain = 0, mirrored = 0;
    if (!keyed.GetPixel(x, y, false, kept) || !image.GetPixel(x, y, plain) || kept != plain ||
        !keyed.GetPixel(x, y, true, kept) || !image.GetMirroredPixel(x, y, mirrored) || kept != mirrored)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemoryFile file(data, static_cast<DWORD>(size));
    const std::shared_ptr<const CKeyedImage> keyed = CKeyedImage::Read(file, kStickerKey);
    if (!keyed)
        return 0;
    // The keyed image keeps only its runs' pixels: the whole image, for the
    // plain copies, comes from the same bytes.
    CMemoryFile again(data, static_cast<DWORD>(size));
    CPackedDIB image(0, 0);
    if (!image.Load(again))
        __builtin_trap();
    // Every copier this processor has copies the runs alike.
    const LONG placings[][4] = {{0, 0, 0, 0}, {-4, -2, 0, 0}, {20, 9, 1, 2}, {3, 5, -3, -1}};
    for (CKeyedImage::RunCopier copier : {CKeyedImage::RunCopier::kSse2, CKeyedImage::RunCopier::kAvx2}) {
        if (!CKeyedImage::ProcessorHas(copier))
            continue;
        CKeyedImage::Use(copier);
        for (const auto& p : placings) {
            Compare(*keyed, image, p[0], p[1], p[2], p[3], false);
            Compare(*keyed, image, p[0], p[1], p[2], p[3], true);
        }
    }
    // Pixel by pixel: every pixel of a small image; of a large one an even
    // spread over the whole and along each edge, ending on the last pixel.
    // Reading each of its thousands of pixels four times made this target
    // far slower than the others, while the copies above compare whole rows.
    const LONG width = image.Width();
    const LONG height = image.Height();
    ForSpread(int64_t{width} * height, kPixelsChecked, [&](int64_t at) {
        CheckPixel(*keyed, image, static_cast<LONG>(at % width), static_cast<LONG>(at / width));
    });
    ForSpread(width, kEdgePixelsChecked, [&](int64_t x) {
        CheckPixel(*keyed, image, static_cast<LONG>(x), 0);
        CheckPixel(*keyed, image, static_cast<LONG>(x), height - 1);
    });
    ForSpread(height, kEdgePixelsChecked, [&](int64_t y) {
        CheckPixel(*keyed, image, 0, static_cast<LONG>(y));
        CheckPixel(*keyed, image, width - 1, static_cast<LONG>(y));
    });
    CKeyedImage::Use(CKeyedImage::Widest());
    return 0;
}
