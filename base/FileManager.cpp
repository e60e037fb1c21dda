#include "base/FileManager.h"

#include "base/Log.h"

#include <windows.h>

#include <vector>

std::string g_programFolder;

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

bool CFileManager::CreateFolder(const char* path)
{
    return ::CreateDirectoryA(path, nullptr) != FALSE;
}

void CFileManager::CheckForAndCreateDirectory(const char* name)
{
    if (!IsDirectory(name))
        CreateFolder(name);
    WriteLog("CFileManager::CheckForAndCreateDirectory %s", name);
}
