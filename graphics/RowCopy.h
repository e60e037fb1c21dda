#pragma once

// Only for the graphics library, which is built for SSE2.

#include <windows.h>

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// Each file has its own copy of these, so that the form built for wider
// registers never stands in for the SSE2 one at link time.
namespace {

// From 1 to 2 words' worth of bytes: the first word and the last.
template <typename Word>
inline void CopyEnds(BYTE* to, const BYTE* from, size_t bytes)
{
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + bytes - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + bytes - sizeof tail, &tail, sizeof tail);
}

// The bytes of one run of pixels, inline: most runs are a few hundred bytes,
// where a call into the C library's memcpy costs as much as the copy. The
// first and last steps overlap the ones between, so source and destination
// must not overlap.
inline void CopyRun(BYTE* to, const BYTE* from, size_t bytes)
{
    if (bytes >= 16) {
        // The first 16 bytes as they lie, then the stores aligned to 16 from
        // there on, then the last 16 as they lie.
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + bytes - 16));
        size_t i = 16 - (reinterpret_cast<uintptr_t>(to) & 15);
        for (; i + 16 <= bytes; i += 16)
            _mm_store_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + bytes - 16), last);
    } else if (bytes >= 8) {
        CopyEnds<uint64_t>(to, from, bytes);
    } else if (bytes >= 4) {
        CopyEnds<uint32_t>(to, from, bytes);
    } else if (bytes > 0) {
        // The first, middle and last of one to three bytes, without a loop.
        to[0] = from[0];
        to[bytes / 2] = from[bytes / 2];
        to[bytes - 1] = from[bytes - 1];
    }
}

}  // namespace
