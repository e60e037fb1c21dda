#include "graphics/KeyedImage.h"

#include "graphics/RowCopy.h"

#include <cstring>

void CopyKeyedRowsSse2(const KeyedRows& rows) { CopyKeyedRows<CopyRun>(rows); }

void CopyPlainRowsSse2(const PlainRows& rows) { CopyPlainRows<CopyRun>(rows); }

namespace {

struct RunCopiers
{
    // Both are called through Chosen(), which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    void (*rows)(const KeyedRows&);
    // cppcheck-suppress unusedStructMember
    void (*plain)(const PlainRows&);
};

RunCopiers CopiersFor(CKeyedImage::RunCopier copier)
{
    return copier == CKeyedImage::RunCopier::kAvx2 ? RunCopiers{CopyKeyedRowsAvx2, CopyPlainRowsAvx2}
                                                    : RunCopiers{CopyKeyedRowsSse2, CopyPlainRowsSse2};
}

// Chosen at first use, so that no copy made while other files start up can
// find it unset.
RunCopiers& Chosen()
{
    static RunCopiers chosen = CopiersFor(CKeyedImage::Widest());
    return chosen;
}

}  // namespace

void CopyPlainRows(const PlainRows& rows) { Chosen().plain(rows); }

bool CKeyedImage::ProcessorHas(RunCopier copier)
{
    if (copier == RunCopier::kSse2)
        return true;
    // The run-time library's check includes whether the system saves the
    // wider registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

CKeyedImage::RunCopier CKeyedImage::Widest()
{
    return ProcessorHas(RunCopier::kAvx2) ? RunCopier::kAvx2 : RunCopier::kSse2;
}

void CKeyedImage::Use(RunCopier copier) { Chosen() = CopiersFor(copier); }

CKeyedImage::CKeyedImage(std::unique_ptr<CPackedDIB> image, DWORD colourKey)
    : m_pImage(std::move(image)), m_colourKey(colourKey)
{
    FindRuns();
}

std::shared_ptr<const CKeyedImage> CKeyedImage::Read(CFileBase& file, DWORD colourKey)
{
    auto image = std::make_unique<CPackedDIB>(0, 0);
    if (!image->Load(file))
        return nullptr;
    return std::make_shared<const CKeyedImage>(std::move(image), colourKey);
}

void CKeyedImage::FindRuns()
{
    // The size of the pixels, as the copies address them: a derived image
    // may report another. A size the pixels cannot hold (as Load refuses a
    // size its file cannot fill) finds no runs, and nothing is copied.
    const LONG width = m_pImage->CPackedDIB::Width();
    const LONG height = m_pImage->CPackedDIB::Height();
    m_runs.clear();
    m_rowRuns.clear();
    const unsigned long long byteSize = PackedByteSize(width, height);
    if (m_pImage->GetPixels() == nullptr || byteSize == kNoByteSize || byteSize > m_pImage->GetByteSize())
        return;
    m_rowRuns.assign(static_cast<size_t>(height), KeyedRow{{0, 0}, 0, 0});
    for (LONG y = 0; y < height; ++y) {
        KeyedRow& row = m_rowRuns[y];
        row.more = static_cast<DWORD>(m_runs.size());
        const BYTE* pixel = m_pImage->PixelAddress(0, y);
        bool first = true;
        for (LONG x = 0; x < width;) {
            while (x < width && ColourValueAt(pixel + 3 * x) == m_colourKey)
                ++x;
            const LONG begin = x;
            while (x < width && ColourValueAt(pixel + 3 * x) != m_colourKey)
                ++x;
            if (begin == x)
                continue;
            if (first)
                row.first = Run{3 * begin, 3 * x};
            else
                m_runs.push_back(Run{3 * begin, 3 * x});
            first = false;
        }
        row.moreCount = static_cast<DWORD>(m_runs.size()) - row.more;
    }
}

const CKeyedImage& CKeyedImage::Mirrored() const
{
    if (!m_pMirrored) {
        const LONG width = m_pImage->CPackedDIB::Width();
        // The rows whose runs were found: none when the pixels were refused.
        const LONG height = static_cast<LONG>(m_rowRuns.size());
        auto mirrored = std::make_unique<CPackedDIB>(width, height);
        for (LONG y = 0; y < height; ++y) {
            // The last pixel of the row, read backwards.
            const BYTE* from = m_pImage->PixelAddress(width - 1, y);
            BYTE* to = mirrored->PixelAddress(0, y);
            for (LONG x = 0; x < width; ++x, from -= 3, to += 3)
                std::memcpy(to, from, 3);
        }
        m_pMirrored = std::make_unique<CKeyedImage>(std::move(mirrored), m_colourKey);
    }
    return *m_pMirrored;
}

bool CKeyedImage::MakeMirrored() const
{
    if (m_pMirrored)
        return false;
    Mirrored();
    return true;
}

void CKeyedImage::Blit(CPackedDIB& destination, LONG destX, LONG destY, LONG width, LONG height, LONG sourceX,
                       LONG sourceY, bool mirrored) const
{
    // Column destX + j of a mirrored copy takes column sourceX + j of the
    // mirrored form.
    if (mirrored)
        return Mirrored().Blit(destination, destX, destY, width, height, sourceX, sourceY, false);

    CopySpan span;
    if (m_rowRuns.empty() || destination.GetPixels() == nullptr ||
        !ClipCopy(*m_pImage, destination, destX, destY, width, height, sourceX, sourceY, span))
        return;
    const LONG firstColumn = sourceX + span.firstColumn;
    const LONG endColumn = sourceX + span.endColumn;
    // Bottom row first, as the rows lie in memory; both rows are addressed
    // from the copy's first column.
    const LONG lastRow = span.endRow - 1;
    const KeyedRows rows = {m_runs.data(),
                            m_rowRuns.data(),
                            sourceY + span.firstRow,
                            sourceY + lastRow,
                            3 * firstColumn,
                            3 * endColumn,
                            3 * m_pImage->CPackedDIB::Width(),
                            !m_runs.empty(),
                            m_pImage->PixelAddress(firstColumn, sourceY + lastRow),
                            m_pImage->GetStride(),
                            destination.PixelAddress(destX + span.firstColumn, destY + lastRow),
                            destination.GetStride()};
    Chosen().rows(rows);
}
