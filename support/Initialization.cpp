#include "support/Initialization.h"

#include "files/SafeSave.h"
#include "support/OptionsFile.h"
#include "base/FileManager.h"
#include "base/Log.h"

std::string g_optionsPath;

CInitialization::CInitialization(const std::string& folder)
{
    g_flipHint = g_removeHint = g_newStickerHint = g_moveHint = 1;
    g_optionsPath = folder + "\\" + kOptionsFileName;
    CSafeSave::RemoveTemporaries(g_optionsPath);
    // A constructor binds no call dynamically: this class's own load.
    CInitialization::LoadOptions();
}

void CInitialization::Serialize(COutArchive& archive)
{
    WriteOptionFlags(archive);
}

void CInitialization::DeSerialize(CInArchive& archive)
{
    ReadOptionFlags(archive);
}

void CInitialization::LoadOptions()
{
    try {
        CInArchive archive(g_optionsPath);
        ReadOptionFlags(archive);
    } catch (...) {
        // Called from the constructor too, where nothing is bound
        // dynamically: this class's own save.
        CInitialization::SaveOptions();
    }
}

void CInitialization::SaveOptions()
{
    try {
        CSafeSave::Write(g_optionsPath, [](COutArchive& archive) { WriteOptionFlags(archive); });
    } catch (...) {
        // A file that cannot be written is dropped quietly; the flags in
        // memory still hold for this run.
    }
}
