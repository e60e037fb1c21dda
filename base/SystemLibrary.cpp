#include "base/SystemLibrary.h"

#include <cstring>

HMODULE LoadSystemLibrary(const char* name)
{
    char path[MAX_PATH];
    const UINT folder = ::GetSystemDirectoryA(path, sizeof path);
    const std::size_t length = std::strlen(name);
    // The folder, a backslash, the name and its terminating zero.
    if (folder == 0 || folder + 1 + length >= sizeof path)
        return nullptr;
    path[folder] = '\\';
    std::memcpy(path + folder + 1, name, length + 1);
    return ::LoadLibraryA(path);
}
