#include "support/CheckFile.h"

#include "pages/Catalogue.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

bool CFileCheckBase::Probe(const char* relativeName)
{
    m_path = m_folder + relativeName;
    // Opened as the album's reader opens it, and closed at once: a file
    // there that cannot be read (held with no sharing, no rights, a folder
    // by its name) is as good as missing. The content is not looked at.
    const HANDLE file = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool present = file != INVALID_HANDLE_VALUE;
    if (present)
        ::CloseHandle(file);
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
    m_missingPath.clear();
    auto report = [this](const CFileCheckBase& check) {
        if (check.IsPresent())
            return false;
        m_missingPath = check.GetPath();
        return true;
    };

    struct NameList {
        const char* const* names;
        int count;
    };
    const NameList lists[] = {
        {StickerImageNames(), kStickerCount}, {BackgroundNames(), kPageCount},
        {ToolButtonFaceNames(), kToolButtonCount}, {SetTabFaceNames(), kSetCount},
        {PaletteFaceNames(), kStickerCount},
    };
    const char* const singles[] = {
        ScreenPictureFace(ScreenPicture::HorizontalBars)->fileName,
        ScreenPictureFace(ScreenPicture::SideBars)->fileName,
        ScreenPictureFace(ScreenPicture::TitlePicture)->fileName,
        ScreenPictureFace(ScreenPicture::TitleBackdrop)->fileName,
        ScreenPictureFace(ScreenPicture::PageLabels)->fileName,
        CornerPieceEntry(0)->fileName,
        StartButtonFace()->fileName,
    };
    // In this order, the lists before the single files: std::any_of stops at
    // the first check that fails, and that one names the missing file.
    const bool missing =
        std::any_of(std::begin(lists), std::end(lists),
                    [&](const NameList& list) { return report(CFileListCheck(folder, list.names, list.count)); }) ||
        std::any_of(std::begin(singles), std::end(singles),
                    [&](const char* name) { return report(CSingleFileCheck(folder, name)); });
    m_missing = missing ? 1 : 0;
}
