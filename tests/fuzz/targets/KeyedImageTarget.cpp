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
    for (LONG y = 0; y < image.Height(); ++y) {
        for (LONG x = 0; x < image.Width(); ++x) {
            DWORD kept = 0, plain = 0, mirrored = 0;
            if (!keyed->GetPixel(x, y, false, kept) || !image.GetPixel(x, y, plain) || kept != plain ||
                !keyed->GetPixel(x, y, true, kept) || !image.GetMirroredPixel(x, y, mirrored) || kept != mirrored)
                __builtin_trap();
        }
    }
    CKeyedImage::Use(CKeyedImage::Widest());
    return 0;
}
