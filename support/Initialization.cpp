#include "support/Initialization.h"

#include "files/SafeSave.h"
#include "base/Log.h"

int g_flipHint = 1;
int g_removeHint = 1;
int g_newStickerHint = 1;
int g_moveHint = 1;

std::string g_optionsPath;

namespace {

const char kOptionsFileName[] = "\\options2.dta";
const char kOptionsTag[] = "STKROPTN";
const char kWrongText[] = "CInitialization::DeSerialize: file text is wrong";
const char kWrongVersion[] = "CInitialization::DeSerialize: file version number is wrong";

}  // namespace

CInitialization::CInitialization(const std::string& folder)
{
    g_flipHint = g_removeHint = g_newStickerHint = g_moveHint = 1;
    g_optionsPath = folder + kOptionsFileName;
    CSafeSave::RemoveTemporaries(g_optionsPath);
    LoadOptions();
}

void CInitialization::Serialize(COutArchive& archive)
{
    archive.WriteString(kOptionsTag);
    archive.WriteInt(kVersion);
    archive.WriteInt(g_flipHint);
    archive.WriteInt(g_removeHint);
    archive.WriteInt(g_newStickerHint);
    archive.WriteInt(g_moveHint);
}

void CInitialization::DeSerialize(CInArchive& archive)
{
    if (archive.ReadString() != kOptionsTag) {
        WriteLog("%s", kWrongText);
        throw CArchiveError(kWrongText);
    }
    if (archive.ReadInt() != kVersion) {
        WriteLog("%s", kWrongVersion);
        throw CArchiveError(kWrongVersion);
    }
    // Each flag is stored the moment it is read, so a file cut short keeps
    // the flags it held whole.
    g_flipHint = archive.ReadInt();
    g_removeHint = archive.ReadInt();
    g_newStickerHint = archive.ReadInt();
    g_moveHint = archive.ReadInt();
}

void CInitialization::LoadOptions()
{
    try {
        CInArchive archive(g_optionsPath);
        DeSerialize(archive);
    } catch (...) {
        SaveOptions();
    }
}

void CInitialization::SaveOptions()
{
    try {
        CSafeSave::Write(g_optionsPath, [this](COutArchive& archive) { Serialize(archive); });
    } catch (...) {
        // A file that cannot be written is dropped quietly; the flags in
        // memory still hold for this run.
    }
}
