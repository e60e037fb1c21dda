/*
 * Writes the four hint flags behind a tag and version, and reads them back into the same globals
 * once both match.
 */
#include "support/OptionsFile.h"

#include "files/Archive.h"
#include "base/Log.h"

int g_flipHint = 1;
int g_removeHint = 1;
int g_newStickerHint = 1;
int g_moveHint = 1;

namespace {

const char kOptionsTag[] = "STKROPTN";
const char kWrongText[] = "CInitialization::DeSerialize: file text is wrong";
const char kWrongVersion[] = "CInitialization::DeSerialize: file version number is wrong";

}  // namespace

void WriteOptionFlags(COutArchive& archive)
{
    // Values are stored without names, so this order must match the reads in ReadOptionFlags.
    archive.WriteString(kOptionsTag);
    archive.WriteInt(kOptionsVersion);
    archive.WriteInt(g_flipHint);
    archive.WriteInt(g_removeHint);
    archive.WriteInt(g_newStickerHint);
    archive.WriteInt(g_moveHint);
}

void ReadOptionFlags(CInArchive& archive)
{
    // Tag and version are checked before any flag is assigned, so a mismatch leaves all four as
    // they were for CInitialization::LoadOptions to save afresh.
    if (archive.ReadString() != kOptionsTag) {
        WriteLog("%s", kWrongText);
        throw CArchiveError(kWrongText);
    }
    if (archive.ReadInt() != kOptionsVersion) {
        WriteLog("%s", kWrongVersion);
        throw CArchiveError(kWrongVersion);
    }
    g_flipHint = archive.ReadInt();
    g_removeHint = archive.ReadInt();
    g_newStickerHint = archive.ReadInt();
    g_moveHint = archive.ReadInt();
}
