#pragma once

#include "files/FileBase.h"
#include "graphics/KeyedRows.h"
#include "graphics/PackedDIB.h"

#include <memory>
#include <vector>

// A sprite's image once it is loaded, read only from then on: the runs of
// pixels in each row that differ from the colour key, found once, so that a
// keyed copy is one memcpy per run, and only the pixels the runs need (each
// row's from the start of its first run to the end of its last): the
// picture is held once, and the key's pixels round it not at all. The mirrored
// form, each row's pixels in reverse order with their own runs, is made the
// first time a mirrored copy (or MakeMirrored) needs it. Any number of
// sprites may show one image.
class CKeyedImage
{
public:
    // The image is read once and given back.
    CKeyedImage(std::unique_ptr<CPackedDIB> image, DWORD colourKey);
    ~CKeyedImage() = default;
    CKeyedImage(const CKeyedImage&) = delete;
    CKeyedImage& operator=(const CKeyedImage&) = delete;

    // Read from a data file, logged and none on failure as CPackedDIB's
    // Load and LoadFile do.
    static std::shared_ptr<const CKeyedImage> Read(CFileBase& file, DWORD colourKey);
    static std::shared_ptr<const CKeyedImage> Read(const char* relativeName, DWORD colourKey);

    // The size of the pixels the image was made from; 0 x 0 for pixels it
    // could not read.
    LONG Width() const { return m_width; }
    LONG Height() const { return m_height; }
    DWORD GetColourKey() const { return m_colourKey; }
    // The pixel's colour value, as the image it was made from had it (the
    // key wherever no run is), read right to left when mirrored; false,
    // logged as CPackedDIB::GetPixel does, outside the image.
    bool GetPixel(LONG x, LONG y, bool mirrored, DWORD& value) const;
    // The bytes of pixels it keeps, its mirrored form's included once made.
    size_t PixelBytes() const;

    // Pixel for pixel what the image's Blit (or MirrorBlit, when mirrored)
    // with the colour key did, for a destination other than the image.
    void Blit(CPackedDIB& destination, LONG destX, LONG destY, LONG width, LONG height, LONG sourceX,
              LONG sourceY, bool mirrored) const;

    // Makes the mirrored form now, so that the first mirrored copy finds it;
    // false when it was made already.
    bool MakeMirrored() const;

    // The instructions the runs are copied with: the widest this processor
    // has, unless a test chooses one it has.
    enum class RunCopier { kSse2, kAvx2 };
    static bool ProcessorHas(RunCopier copier);
    static RunCopier Widest();
    static void Use(RunCopier copier);

private:
    using Run = KeyedRun;

    // An image with no rows yet, for the mirrored form.
    CKeyedImage(LONG width, LONG height, DWORD colourKey) : m_width(width), m_height(height), m_colourKey(colourKey) {}
    void FindRuns(const CPackedDIB& image);
    const CKeyedImage& Mirrored() const;
    // The row's runs, first one first.
    template <typename Action>
    void ForEachRun(LONG y, Action action) const;

    LONG m_width = 0;
    LONG m_height = 0;
    DWORD m_colourKey;
    // The kept bytes of every row, bottom row first, as KeyedRow's
    // pixelOffset addresses them.
    std::vector<BYTE> m_pixels;
    // Every row's runs after its first, in the order the rows are kept.
    std::vector<Run> m_runs;
    std::vector<KeyedRow> m_rowRuns;
    mutable std::unique_ptr<CKeyedImage> m_pMirrored;
};
