#include "base/FileManager.h"

#include "base/Log.h"
#include "base/SystemLibrary.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

std::string g_programFolder;
std::string g_albumFolder;
const char kAlbumFolderName[] = "Plakora 2";
const char kSaveFolderName[] = "save2";
const char kOptionsFileName[] = "options2.dta";

namespace {

// The name of the file that shows a folder can be written; it never
// outlives the look.
const char kWriteCheckName[] = "\\plakora2-write-check.tmp";

// Copies into the album folder to what it lacks of the album in the other:
// each file of the save folder, and the options file.
void BringAlbum(const std::string& from, const std::string& to)
{
    const std::string fromSave = from + "\\" + kSaveFolderName;
    const std::string toSave = to + "\\" + kSaveFolderName;
    CFileManager::MakeFolders(toSave);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((fromSave + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                ::CopyFileA((fromSave + "\\" + found.cFileName).c_str(), (toSave + "\\" + found.cFileName).c_str(), TRUE);
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::CopyFileA((from + "\\" + kOptionsFileName).c_str(), (to + "\\" + kOptionsFileName).c_str(), TRUE);
}

// The account's folder of that kind, without a trailing backslash. The
// shell is loaded when first asked.
std::string ShellFolder(int kind)
{
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    static const GetFolderPath getFolderPath = SystemProcedure<GetFolderPath>("shell32.dll", "SHGetFolderPathA");
    char folder[MAX_PATH] = {};
    if (getFolderPath == nullptr || FAILED(getFolderPath(nullptr, kind, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return std::string();
    std::string path = folder;
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

}  // namespace

bool CFileManager::CanWriteIn(const std::string& folder)
{
    if (folder.empty() || !IsDirectory(folder.c_str()))
        return false;
    const std::string path = folder + kWriteCheckName;
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    // Where the disk does not honour the flag, the name goes here.
    ::DeleteFileA(path.c_str());
    return true;
}

bool CFileManager::CanWriteAlbumIn(const std::string& folder)
{
    if (!CanWriteIn(folder))
        return false;
    const std::string saveFolder = folder + "\\" + kSaveFolderName;
    if (::GetFileAttributesA(saveFolder.c_str()) != INVALID_FILE_ATTRIBUTES && !CanWriteIn(saveFolder))
        return false;
    const std::string options = folder + "\\" + kOptionsFileName;
    if (::GetFileAttributesA(options.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    // Opened for writing and closed untouched.
    HANDLE handle = ::CreateFileA(options.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

std::string CFileManager::RoamingApplicationData()
{
    return ShellFolder(CSIDL_APPDATA);
}

std::string CFileManager::PicturesFolder()
{
    return ShellFolder(CSIDL_MYPICTURES | CSIDL_FLAG_CREATE);
}

CFileManager::AlbumFolder CFileManager::ChooseAlbumFolder(const std::string& programFolder,
                                                          const std::function<std::string()>& applicationDataFolder)
{
    if (CanWriteAlbumIn(programFolder))
        return {programFolder, "the album is kept beside the program, in " + programFolder};
    const std::string applicationData = applicationDataFolder();
    if (applicationData.empty())
        return {programFolder, programFolder + " cannot be written and the account has no application data folder, "
                                               "the album is kept in memory"};
    const std::string own = applicationData + "\\" + kAlbumFolderName;
    MakeFolders(own);
    if (CanWriteAlbumIn(own)) {
        // A folder that can be written with an album in it that cannot (its
        // save folder or options file locked): the child's pages come along
        // where the account's album has none yet.
        if (CanWriteIn(programFolder)) {
            BringAlbum(programFolder, own);
            return {own, "the album in " + programFolder + " cannot be written, it is kept in " + own};
        }
        return {own, programFolder + " cannot be written, the album is kept in " + own};
    }
    return {programFolder, "neither " + programFolder + " nor " + own + " can be written, the album is kept in memory"};
}

void CFileManager::SetProgramFolder()
{
    // Ask for the size first: the folder may be longer than MAX_PATH.
    const DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
    if (needed == 0)
        return;
    std::vector<char> buffer(needed + 1, '\0');
    const DWORD length = ::GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size())
        return;
    std::string folder(buffer.data(), length);
    // A drive root comes back as "C:\"; relative names bring their own backslash.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    g_programFolder = folder;
}

bool CFileManager::IsDirectory(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CFileManager::MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    // The levels that cannot be made: a drive ("C:"), or a share's server
    // and name (\\server\share).
    size_t from = 0;
    if (path.size() >= 2 && path[1] == ':')
        from = 3;
    else if (path.compare(0, 2, "\\\\") == 0)
        from = path.find_first_of("\\/", path.find_first_of("\\/", 2) + 1);
    while (from != std::string::npos && from < path.size()) {
        const size_t end = path.find_first_of("\\/", from);
        const std::string level = path.substr(0, end);
        if (end != from && !IsDirectory(level.c_str()))
            ::CreateDirectoryA(level.c_str(), nullptr);
        from = end == std::string::npos ? end : end + 1;
    }
    return IsDirectory(path.c_str());
}

void CFileManager::CheckForAndCreateDirectory(const char* name)
{
    MakeFolders(name);
    WriteLog("CFileManager::CheckForAndCreateDirectory %s", name);
}
