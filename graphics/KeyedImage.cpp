#include "graphics/KeyedImage.h"

#include "graphics/RowCopy.h"
#include "base/Log.h"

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

CKeyedImage::CKeyedImage(std::unique_ptr<CPackedDIB> image, DWORD colourKey) : m_colourKey(colourKey)
{
    FindRuns(*image);
}

std::shared_ptr<const CKeyedImage> CKeyedImage::Read(CFileBase& file, DWORD colourKey)
{
    auto image = std::make_unique<CPackedDIB>(0, 0);
    if (!image->Load(file))
        return nullptr;
    return std::make_shared<const CKeyedImage>(std::move(image), colourKey);
}

void CKeyedImage::FindRuns(const CPackedDIB& image)
{
    // The size of the pixels, as the copies address them: a derived image
    // may report another. A size the pixels cannot hold (as Load refuses a
    // size its file cannot fill) finds no runs, and nothing is copied.
    const LONG width = image.CPackedDIB::Width();
    const LONG height = image.CPackedDIB::Height();
    const unsigned long long byteSize = PackedByteSize(width, height);
    if (image.GetPixels() == nullptr || byteSize == kNoByteSize || byteSize > image.GetByteSize())
        return;
    m_width = width;
    m_height = height;
    m_rowRuns.assign(static_cast<size_t>(height), KeyedRow{{0, 0}, 0, 0, 0});
    // The runs first, each row's kept bytes counted, so that the pixels are
    // allocated once at their size.
    size_t kept = 0;
    for (LONG y = height - 1; y >= 0; --y) {
        KeyedRow& row = m_rowRuns[y];
        row.more = static_cast<DWORD>(m_runs.size());
        const BYTE* pixel = image.PixelAddress(0, y);
        bool first = true;
        LONG end = 0;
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
            end = 3 * x;
        }
        row.moreCount = static_cast<DWORD>(m_runs.size()) - row.more;
        if (!first) {
            row.pixelOffset = static_cast<LONG>(kept) - row.first.begin;
            kept += static_cast<size_t>(end - row.first.begin);
        }
    }
    m_runs.shrink_to_fit();
    m_pixels.resize(kept);
    for (LONG y = 0; y < height; ++y) {
        const KeyedRow& row = m_rowRuns[y];
        LONG end = row.first.end;
        ForEachRun(y, [&end](const Run& run) { end = run.end; });
        if (row.first.begin < end)
            std::memcpy(&m_pixels[static_cast<size_t>(row.pixelOffset + row.first.begin)],
                        image.PixelAddress(0, y) + row.first.begin, static_cast<size_t>(end - row.first.begin));
    }
}

template <typename Action>
void CKeyedImage::ForEachRun(LONG y, Action action) const
{
    const KeyedRow& row = m_rowRuns[static_cast<size_t>(y)];
    if (row.first.begin < row.first.end)
        action(row.first);
    for (DWORD i = row.more; i < row.more + row.moreCount; ++i)
        action(m_runs[i]);
}

const CKeyedImage& CKeyedImage::Mirrored() const
{
    if (m_pMirrored)
        return *m_pMirrored;
    // Column x of the mirrored form is column width - 1 - x: a run of bytes
    // [begin, end) becomes [rowBytes - end, rowBytes - begin), the row's runs
    // come in the reverse order, and its kept bytes lie where the plain
    // form's do, pixel by pixel reversed.
    std::unique_ptr<CKeyedImage> mirrored(new CKeyedImage(m_width, m_height, m_colourKey));
    const LONG rowBytes = 3 * m_width;
    mirrored->m_pixels.resize(m_pixels.size());
    mirrored->m_rowRuns.assign(m_rowRuns.size(), KeyedRow{{0, 0}, 0, 0, 0});
    mirrored->m_runs.reserve(m_runs.size());
    std::vector<Run> runs;
    for (LONG y = static_cast<LONG>(m_rowRuns.size()) - 1; y >= 0; --y) {
        runs.clear();
        ForEachRun(y, [&runs](const Run& run) { runs.push_back(run); });
        KeyedRow& to = mirrored->m_rowRuns[static_cast<size_t>(y)];
        to.more = static_cast<DWORD>(mirrored->m_runs.size());
        if (runs.empty())
            continue;
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            const Run turned = {rowBytes - run->end, rowBytes - run->begin};
            if (run == runs.rbegin())
                to.first = turned;
            else
                mirrored->m_runs.push_back(turned);
        }
        to.moreCount = static_cast<DWORD>(mirrored->m_runs.size()) - to.more;
        const KeyedRow& from = m_rowRuns[static_cast<size_t>(y)];
        to.pixelOffset = from.pixelOffset + runs.front().begin - to.first.begin;
        for (LONG byte = to.first.begin; byte < rowBytes - runs.front().begin; byte += 3)
            std::memcpy(&mirrored->m_pixels[static_cast<size_t>(to.pixelOffset + byte)],
                        &m_pixels[static_cast<size_t>(from.pixelOffset + rowBytes - 3 - byte)], 3);
    }
    m_pMirrored = std::move(mirrored);
    return *m_pMirrored;
}

bool CKeyedImage::MakeMirrored() const
{
    if (m_pMirrored)
        return false;
    Mirrored();
    return true;
}

bool CKeyedImage::GetPixel(LONG x, LONG y, bool mirrored, DWORD& value) const
{
    value = 0;
    if (x < 0 || y < 0 || x >= m_width || y >= static_cast<LONG>(m_rowRuns.size())) {
        WriteLog("Out of range pixel coords");
        return false;
    }
    const LONG byte = 3 * (mirrored ? m_width - 1 - x : x);
    const LONG offset = m_rowRuns[static_cast<size_t>(y)].pixelOffset;
    value = m_colourKey;
    ForEachRun(y, [&](const Run& run) {
        if (run.begin <= byte && byte < run.end)
            value = ColourValueAt(&m_pixels[static_cast<size_t>(offset + byte)]);
    });
    return true;
}

size_t CKeyedImage::PixelBytes() const
{
    return m_pixels.size() + (m_pMirrored ? m_pMirrored->m_pixels.size() : 0);
}

void CKeyedImage::Blit(CPackedDIB& destination, LONG destX, LONG destY, LONG width, LONG height, LONG sourceX,
                       LONG sourceY, bool mirrored) const
{
    // Column destX + j of a mirrored copy takes column sourceX + j of the
    // mirrored form.
    if (mirrored)
        return Mirrored().Blit(destination, destX, destY, width, height, sourceX, sourceY, false);

    CopySpan span = {};
    if (m_rowRuns.empty() || destination.GetPixels() == nullptr ||
        !ClipCopy(m_width, m_height, destination, destX, destY, width, height, sourceX, sourceY, span))
        return;
    const LONG firstColumn = sourceX + span.firstColumn;
    const LONG endColumn = sourceX + span.endColumn;
    // Bottom row first, as the rows lie in memory; the destination's row is
    // addressed from the copy's first column.
    const LONG lastRow = span.endRow - 1;
    const KeyedRows rows = {m_runs.data(),
                            m_rowRuns.data(),
                            sourceY + span.firstRow,
                            sourceY + lastRow,
                            3 * firstColumn,
                            3 * endColumn,
                            3 * m_width,
                            !m_runs.empty(),
                            m_pixels.data(),
                            destination.PixelAddress(destX + span.firstColumn, destY + lastRow),
                            destination.GetStride()};
    Chosen().rows(rows);
}
