#pragma once

#include "files/FileBase.h"
#include "graphics/KeyedRows.h"
#include "graphics/PackedDIB.h"

#include <memory>
#include <vector>

// A sprite's image once it is loaded: pixels that are only read from then on,
// with the runs of pixels in each row that differ from the colour key, found
// once, so that a keyed copy is one memcpy per run. The mirrored form, the
// pixels of each row in reverse order with their own runs, is made the first
// time a mirrored copy needs it. Any number of sprites may show one image.
class CKeyedImage
{
public:
    CKeyedImage(std::unique_ptr<CPackedDIB> image, DWORD colourKey);
    CKeyedImage(const CKeyedImage&) = delete;
    CKeyedImage& operator=(const CKeyedImage&) = delete;

    // Read from a data file, logged and none on failure as CPackedDIB's
    // Load and LoadFile do.
    static std::shared_ptr<const CKeyedImage> Read(CFileBase& file, DWORD colourKey);
    static std::shared_ptr<const CKeyedImage> Read(const char* relativeName, DWORD colourKey);

    const CPackedDIB& Image() const { return *m_pImage; }
    DWORD GetColourKey() const { return m_colourKey; }

    // Pixel for pixel what Image().Blit (or MirrorBlit, when mirrored) with
    // the colour key does, for a destination other than the image itself.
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

    void FindRuns();
    const CKeyedImage& Mirrored() const;

    std::unique_ptr<CPackedDIB> m_pImage;
    DWORD m_colourKey;
    // Every row's runs after its first, top row first.
    std::vector<Run> m_runs;
    std::vector<KeyedRow> m_rowRuns;
    mutable std::unique_ptr<CKeyedImage> m_pMirrored;
};
