#include "support/CheckFile.h"

#include "pages/Catalogue.h"

#include <windows.h>

bool CFileCheckBase::Probe(const char* relativeName)
{
    m_path = m_folder + relativeName;
    // The attributes answer without opening the file, which costs a great
    // deal more for the several hundred files checked at every start. A
    // folder by the name cannot be read as a file.
    const DWORD attributes = ::GetFileAttributesA(m_path.c_str());
    const bool present = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    m_state = present ? kPresent : kMissing;
    return present;
}

CFileListCheck::CFileListCheck(const std::string& folder, const char* const* names, int count)
    : CFileCheckBase(folder)
{
    for (int i = 0; i < count; ++i) {
        if (!Probe(names[i]))
            break;
    }
}

CSingleFileCheck::CSingleFileCheck(const std::string& folder, const char* name) : CFileCheckBase(folder)
{
    Probe(name);
}

CCheckFile::CCheckFile(const std::string& folder)
{
    CheckMissingFiles(folder);
}

void CCheckFile::CheckMissingFiles(const std::string& folder)
{
    m_missing = 0;
    m_missingPath.clear();
    auto report = [this](const CFileCheckBase& check) {
        if (check.IsPresent())
            return false;
        m_missing = 1;
        m_missingPath = check.GetPath();
        return true;
    };

    // In this order; the first check that fails names the missing file.
    const struct {
        const char* const* names;
        int count;
    } lists[] = {
        {StickerImageNames(), kStickerCount}, {BackgroundNames(), kPageCount},
        {ToolButtonFaceNames(), kToolButtonCount}, {SetTabFaceNames(), kSetCount},
        {PaletteFaceNames(), kStickerCount},
    };
    for (const auto& list : lists) {
        if (report(CFileListCheck(folder, list.names, list.count)))
            return;
    }
    const char* const singles[] = {
        ScreenPictureFace(ScreenPicture::HorizontalBars)->fileName,
        ScreenPictureFace(ScreenPicture::SideBars)->fileName,
        ScreenPictureFace(ScreenPicture::TitlePicture)->fileName,
        ScreenPictureFace(ScreenPicture::TitleBackdrop)->fileName,
        ScreenPictureFace(ScreenPicture::PageLabels)->fileName,
        CornerPieceEntry(0)->fileName,
        StartButtonFace()->fileName,
    };
    for (const char* name : singles) {
        if (report(CSingleFileCheck(folder, name)))
            return;
    }
}
