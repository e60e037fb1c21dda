// The archive stream alone: the first byte chooses, bit by bit, whether each
// of the next reads is an integer or a counted string; the rest is the
// stream. Reading goes on until the stream refuses.
#include "files/Archive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choices = data[0];
    CInArchive archive(data + 1, size - 1);
    try {
        for (unsigned step = 0;; ++step) {
            if ((choices >> (step % 8)) & 1) {
                const std::string text = archive.ReadString();
                if (text.size() > size)
                    __builtin_trap();
            } else {
                archive.ReadInt();
            }
        }
    } catch (const CArchiveError&) {
    } catch (const CArchiveBadLength&) {
    }
    return 0;
}
