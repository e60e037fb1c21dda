#pragma once

// Only for the graphics library: the row loops of a keyed run copy and of a
// plain copy, built once for SSE2 and once for AVX2, the processor choosing
// at run time.

#include <windows.h>

#include <cstddef>

// Bytes [begin, end) of a row: columns times 3.
struct KeyedRun
{
    LONG begin, end;
};

// A row's first run (an empty one when the row has none), where its further
// runs are, and where its pixels are kept: byte b of the row, for b inside
// one of its runs, is pixels[pixelOffset + b] of its image. One load a row,
// as most rows have a single run.
struct KeyedRow
{
    KeyedRun first;
    DWORD more, moreCount;
    LONG pixelOffset;
};

// A keyed copy cut to both images: source rows firstRow to lastRow, bottom
// row (lastRow) first, the bytes of columns [firstByte / 3, endByte / 3).
// The destination's row pointer addresses byte firstByte of row lastRow;
// row y's runs are rowRuns[y].first and then moreCount runs from
// runs[rowRuns[y].more] on, their pixels in `pixels` as rowRuns[y] says.
struct KeyedRows
{
    const KeyedRun* runs;
    const KeyedRow* rowRuns;
    LONG firstRow, lastRow;
    LONG firstByte, endByte;
    // 3 x the source image's width: the end of every run.
    LONG rowBytes;
    // Whether any row has runs after its first.
    bool anyMore;
    const BYTE* pixels;
    BYTE* destRow;
    size_t destStride;
};

// A run cut to the copy's bytes; a side the copy does not cut needs no
// clamping, as every run lies inside its row. The source is addressed only
// inside the run, where its row's pixels are kept.
template <void (*Copy)(BYTE*, const BYTE*, size_t), bool kCutLeft = true, bool kCutRight = true>
inline void CopyClippedRun(const KeyedRun& run, LONG firstByte, LONG endByte, BYTE* destRow, const BYTE* pixels,
                           LONG pixelOffset)
{
    const LONG begin = kCutLeft && run.begin < firstByte ? firstByte : run.begin;
    const LONG stop = kCutRight && run.end > endByte ? endByte : run.end;
    if (begin < stop)
        Copy(destRow + (begin - firstByte), pixels + (pixelOffset + begin), static_cast<size_t>(stop - begin));
}

// A row's runs after its first, out of the row loop: few rows have them,
// and the loop keeps its registers.
template <void (*Copy)(BYTE*, const BYTE*, size_t)>
__attribute__((noinline)) void CopyFurtherRuns(const KeyedRun* run, const KeyedRun* end, LONG firstByte,
                                               LONG endByte, BYTE* destRow, const BYTE* pixels, LONG pixelOffset)
{
    for (; run != end && run->begin < endByte; ++run)
        CopyClippedRun<Copy>(*run, firstByte, endByte, destRow, pixels, pixelOffset);
}

// The row loop for a copy that does or does not cut each side, of an image
// whose rows do or do not have further runs.
template <void (*Copy)(BYTE*, const BYTE*, size_t), bool kCutLeft, bool kCutRight, bool kMore>
void CopyKeyedRowsAs(const KeyedRows& rows)
{
    const LONG firstByte = rows.firstByte;
    const LONG endByte = rows.endByte;
    const size_t destStride = rows.destStride;
    const BYTE* pixels = rows.pixels;
    BYTE* destRow = rows.destRow;
    const KeyedRow* row = rows.rowRuns + rows.lastRow;
    for (LONG count = rows.lastRow - rows.firstRow + 1; count > 0; --count, --row, destRow += destStride) {
        CopyClippedRun<Copy, kCutLeft, kCutRight>(row->first, firstByte, endByte, destRow, pixels, row->pixelOffset);
        if (kMore && row->moreCount != 0)
            CopyFurtherRuns<Copy>(rows.runs + row->more, rows.runs + row->more + row->moreCount, firstByte, endByte,
                                  destRow, pixels, row->pixelOffset);
    }
}

// Each row does only the work its copy needs: clamping on the sides that
// are cut, looking for further runs where the image has any.
template <void (*Copy)(BYTE*, const BYTE*, size_t)>
inline void CopyKeyedRows(const KeyedRows& rows)
{
    using Loop = void (*)(const KeyedRows&);
    static constexpr Loop kLoops[2][2][2] = {
        {{CopyKeyedRowsAs<Copy, false, false, false>, CopyKeyedRowsAs<Copy, false, false, true>},
         {CopyKeyedRowsAs<Copy, false, true, false>, CopyKeyedRowsAs<Copy, false, true, true>}},
        {{CopyKeyedRowsAs<Copy, true, false, false>, CopyKeyedRowsAs<Copy, true, false, true>},
         {CopyKeyedRowsAs<Copy, true, true, false>, CopyKeyedRowsAs<Copy, true, true, true>}}};
    const bool cutLeft = rows.firstByte > 0;
    const bool cutRight = rows.endByte < rows.rowBytes;
    kLoops[cutLeft][cutRight][rows.anyMore](rows);
}

// A plain copy of `count` rows of `bytes` each, the first rows given, each
// row after them a stride on in memory. Source and destination must not
// overlap.
struct PlainRows
{
    const BYTE* sourceRow;
    size_t sourceStride;
    BYTE* destRow;
    size_t destStride;
    size_t bytes;
    LONG count;
};

template <void (*Copy)(BYTE*, const BYTE*, size_t)>
inline void CopyPlainRows(const PlainRows& rows)
{
    const BYTE* sourceRow = rows.sourceRow;
    BYTE* destRow = rows.destRow;
    for (LONG count = rows.count; count > 0; --count, sourceRow += rows.sourceStride, destRow += rows.destStride)
        Copy(destRow, sourceRow, rows.bytes);
}

void CopyKeyedRowsSse2(const KeyedRows& rows);
void CopyKeyedRowsAvx2(const KeyedRows& rows);
void CopyPlainRowsSse2(const PlainRows& rows);
void CopyPlainRowsAvx2(const PlainRows& rows);
// Plain rows by the same instructions as the keyed copies (see
// CKeyedImage::Use).
void CopyPlainRows(const PlainRows& rows);
