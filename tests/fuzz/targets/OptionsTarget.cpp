// The options file's bytes as the album reads them at start.
#include "files/Archive.h"
#include "support/OptionsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_flipHint = g_removeHint = g_newStickerHint = g_moveHint = 1;
    try {
        CInArchive archive(data, size);
        ReadOptionFlags(archive);
    } catch (const CArchiveError&) {
    } catch (const CArchiveBadLength&) {
    }
    return 0;
}
