#include "support/CheckFile.h"

#include "pages/Catalogue.h"

#include <windows.h>

#include <algorithm>
#include <vector>
#include <memory>

bool CFileCheckBase::Probe(const char* relativeName)
{
    m_path = m_folder + relativeName;
    // Opened as the album's reader opens it, and closed at once or kept for
    // that reader: a file there that cannot be read (held with no sharing,
    // no rights, a folder by its name) is as good as missing. The content is
    // not looked at.
    const HANDLE file = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool present = file != INVALID_HANDLE_VALUE;
    if (present && m_pKeep != nullptr)
        m_pKeep->Keep(m_path, file);
    else if (present)
        ::CloseHandle(file);
    m_state = present ? kPresent : kMissing;
    return present;
}

CFileListCheck::CFileListCheck(const std::string& folder, const char* const* names, int count, CKeptFiles* keep)
    : CFileCheckBase(folder, keep)
{
    for (int i = 0; i < count; ++i) {
        if (!Probe(names[i]))
            break;
    }
}

CSingleFileCheck::CSingleFileCheck(const std::string& folder, const char* name, CKeptFiles* keep)
    : CFileCheckBase(folder, keep)
{
    Probe(name);
}

CCheckFile::CCheckFile(const std::string& folder, CKeptFiles* keep)
{
    CheckMissingFiles(folder, keep);
}

namespace {

// The required files: the lists of names, then the single files, in the
// order the check walks them.
struct NameList {
    const char* const* names;
    int count;
};

std::vector<NameList> RequiredLists()
{
    return {
        {StickerImageNames(), kStickerCount}, {BackgroundNames(), kPageCount},
        {ToolButtonFaceNames(), kToolButtonCount}, {SetTabFaceNames(), kSetCount},
        {PaletteFaceNames(), kStickerCount},
    };
}

std::vector<const char*> RequiredSingles()
{
    return {
        ScreenPictureFace(ScreenPicture::HorizontalBars)->fileName,
        ScreenPictureFace(ScreenPicture::SideBars)->fileName,
        ScreenPictureFace(ScreenPicture::TitlePicture)->fileName,
        ScreenPictureFace(ScreenPicture::TitleBackdrop)->fileName,
        ScreenPictureFace(ScreenPicture::PageLabels)->fileName,
        CornerPieceEntry(0)->fileName,
        StartButtonFace()->fileName,
    };
}

}  // namespace

std::vector<std::string> CCheckFile::RequiredNames()
{
    std::vector<std::string> names;
    for (const NameList& list : RequiredLists())
        names.insert(names.end(), list.names, list.names + list.count);
    const std::vector<const char*> singles = RequiredSingles();
    names.insert(names.end(), singles.begin(), singles.end());
    return names;
}

void CCheckFile::CheckMissingFiles(const std::string& folder, CKeptFiles* keep)
{
    m_missingPath.clear();
    auto report = [this](const CFileCheckBase& check) {
        if (check.IsPresent())
            return false;
        m_missingPath = check.GetPath();
        return true;
    };
    const std::vector<NameList> lists = RequiredLists();
    const std::vector<const char*> singles = RequiredSingles();
    // In this order, the lists before the single files: std::any_of stops at
    // the first check that fails, and that one names the missing file.
    const bool missing =
        std::any_of(lists.begin(), lists.end(),
                    [&](const NameList& list) {
                        return report(CFileListCheck(folder, list.names, list.count, keep));
                    }) ||
        std::any_of(singles.begin(), singles.end(),
                    [&](const char* name) { return report(CSingleFileCheck(folder, name, keep)); });
    m_missing = missing ? 1 : 0;
}

CStartUpCheck g_startUpCheck;

CStartUpCheck::~CStartUpCheck()
{
    // A program that ends before its window asked still lets the thread finish.
    if (m_thread != nullptr) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }
}

unsigned long __stdcall CStartUpCheck::Run(void* self)
{
    auto* check = static_cast<CStartUpCheck*>(self);
    check->m_result = std::make_unique<CCheckFile>(check->m_folder, &check->m_opened);
    return 0;
}

void CStartUpCheck::Start(const std::string& folder)
{
    if (m_thread != nullptr)
        return;
    m_folder = folder;
    m_thread = ::CreateThread(nullptr, 0, &CStartUpCheck::Run, this, 0, nullptr);
}

const CCheckFile& CStartUpCheck::Wait(const std::string& folder)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    bool started = false;
    if (m_thread != nullptr) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
        started = true;
    }
    // The thread's outcome serves once, for its folder; any other ask (no
    // thread could be made, another folder, a second window) is checked
    // here and now, so that it never answers for files as they were.
    if (!started || m_result == nullptr || m_folder != folder) {
        m_opened.CloseAll();
        m_folder = folder;
        m_result = std::make_unique<CCheckFile>(folder);
    } else {
        // Served: the files it opened go to their readers, once.
        m_opened.MoveInto(g_keptFiles);
    }
    LARGE_INTEGER end;
    ::QueryPerformanceCounter(&end);
    m_waitedMs = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    return *m_result;
}
