#include "support/CheckFile.h"

#include "files/Archive.h"
#include "pages/Catalogue.h"


bool CFileCheckBase::Probe(const char* relativeName)
{
    m_path = m_folder + relativeName;
    try {
        CInArchive archive(m_path);
        m_state = kPresent;
    } catch (...) {
        m_state = kMissing;
    }
    return m_state == kPresent;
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
