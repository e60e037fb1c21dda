// Built with AVX2 enabled; called only where the processor has it.

#include "graphics/KeyedRows.h"

#include "graphics/RowCopy.h"

#include <immintrin.h>

namespace {

// CopyRun in 32-byte steps, each stored as it lies, the last one ending at
// the run's end.
inline void CopyRunWide(BYTE* to, const BYTE* from, size_t bytes)
{
    if (bytes < 32) {
        CopyRun(to, from, bytes);
        return;
    }
    // Steps are placed from the last one back, so that the index counts up
    // to nought and the loop ends on its own add.
    BYTE* const toLast = to + bytes - 32;
    const BYTE* const fromLast = from + bytes - 32;
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fromLast));
    for (ptrdiff_t i = 32 - static_cast<ptrdiff_t>(bytes); i < 0; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(toLast + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fromLast + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(toLast), last);
}

// A whole row of the page, hundreds of pixels: the stores between the first
// step and the last aligned to 32 bytes, which measured faster for rows that
// long, though not for a sticker's runs.
inline void CopyLongRun(BYTE* to, const BYTE* from, size_t bytes)
{
    if (bytes < 32) {
        CopyRun(to, from, bytes);
        return;
    }
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + bytes - 32));
    size_t i = 32 - (reinterpret_cast<uintptr_t>(to) & 31);
    for (; i + 32 <= bytes; i += 32)
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + i),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + bytes - 32), last);
}

}  // namespace

void CopyKeyedRowsAvx2(const KeyedRows& rows) { CopyKeyedRows<CopyRunWide>(rows); }

void CopyPlainRowsAvx2(const PlainRows& rows) { CopyPlainRows<CopyLongRun>(rows); }
