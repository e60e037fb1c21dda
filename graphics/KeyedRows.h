#pragma once

// Only for the graphics library: the row loop of a keyed run copy, built
// once for SSE2 and once for AVX2, the processor choosing at run time.

#include <windows.h>

#include <cstddef>

// Columns [begin, end) of a row.
struct KeyedRun
{
    LONG begin, end;
};

// A keyed copy cut to both images: source rows firstRow to lastRow, bottom
// row (lastRow) first, columns [firstColumn, endColumn). Both row pointers
// address column firstColumn of row lastRow; row y's runs are
// runs[rowRuns[y]] up to runs[rowRuns[y + 1]].
struct KeyedRows
{
    const KeyedRun* runs;
    const size_t* rowRuns;
    LONG firstRow, lastRow;
    LONG firstColumn, endColumn;
    const BYTE* sourceRow;
    size_t sourceStride;
    BYTE* destRow;
    size_t destStride;
};

template <void (*Copy)(BYTE*, const BYTE*, size_t)>
inline void CopyKeyedRows(const KeyedRows& rows)
{
    const LONG firstColumn = rows.firstColumn;
    const LONG endColumn = rows.endColumn;
    const BYTE* sourceRow = rows.sourceRow;
    BYTE* destRow = rows.destRow;
    for (LONG y = rows.lastRow; y >= rows.firstRow;
         --y, sourceRow += rows.sourceStride, destRow += rows.destStride) {
        const KeyedRun* run = rows.runs + rows.rowRuns[y];
        const KeyedRun* const end = rows.runs + rows.rowRuns[y + 1];
        for (; run != end && run->begin < endColumn; ++run) {
            const LONG begin = run->begin > firstColumn ? run->begin : firstColumn;
            const LONG stop = run->end < endColumn ? run->end : endColumn;
            if (begin < stop)
                Copy(destRow + 3 * static_cast<size_t>(begin - firstColumn),
                     sourceRow + 3 * static_cast<size_t>(begin - firstColumn), 3 * static_cast<size_t>(stop - begin));
        }
    }
}

void CopyKeyedRowsSse2(const KeyedRows& rows);
void CopyKeyedRowsAvx2(const KeyedRows& rows);
