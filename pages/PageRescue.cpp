/*
 * Works out where rescued pages go and whether one is newer than the album's own copy. Places
 * builds up to two folder paths, each ending in a key made from the album's path; PathIn adds the
 * bare file name, and IsNewer compares write times. Nothing here creates a folder or writes a
 * file. A place whose base folder cannot be had is left out, so the list may be empty.
 */
#include "pages/PageRescue.h"

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

const char kLocalPlace[] = "\\Plakora 2\\Rescued pages\\";
const char kTemporaryPlace[] = "Plakora 2 rescued pages\\";

// Of the album's path, whatever its case: 32-bit FNV-1a, as hex digits.
std::string AlbumKey(const std::string& albumFolder)
{
    uint32_t hash = 2166136261u;
    for (char c : albumFolder) {
        // The inner cast keeps bytes above 127 from reaching tolower as negative values, for which
        // it is undefined.
        hash ^= static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
        hash *= 16777619u;
    }
    char key[9];
    std::snprintf(key, sizeof key, "%08x", static_cast<unsigned>(hash));
    return key;
}

std::string Environment(const char* name)
{
    char value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    // For a value too long for the buffer the call returns the size it needs, so a length of
    // MAX_PATH or more means nothing usable was copied, and it counts as unset.
    return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string();
}

bool LastWritten(const std::string& path, FILETIME& time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    time = data.ftLastWriteTime;
    return true;
}

}  // namespace

std::vector<std::string> CPageRescue::Places(const std::string& albumFolder)
{
    const std::string key = AlbumKey(albumFolder);
    std::vector<std::string> places;
    // The variable, not the shell: it is there on every Windows the album
    // runs on, and the shell costs a megabyte to load.
    const std::string local = Environment("LOCALAPPDATA");
    if (!local.empty())
        places.push_back(local + kLocalPlace + key);
    char temporary[MAX_PATH] = {};
    const DWORD length = ::GetTempPathA(MAX_PATH, temporary);
    // GetTempPathA ends its path with a backslash, which is why kTemporaryPlace starts without one
    // and kLocalPlace with one.
    if (length > 0 && length < MAX_PATH)
        places.push_back(std::string(temporary, length) + kTemporaryPlace + key);
    return places;
}

std::string CPageRescue::PathIn(const std::string& place, const char* pageFileName)
{
    const std::string name = pageFileName;
    const size_t slash = name.find_last_of('\\');
    return place + "\\" + (slash == std::string::npos ? name : name.substr(slash + 1));
}

bool CPageRescue::IsNewer(const std::string& rescued, const std::string& pageFile)
{
    FILETIME rescuedTime;
    FILETIME fileTime;
    if (!LastWritten(rescued, rescuedTime))
        return false;
    // Equal times do not count as newer.
    return !LastWritten(pageFile, fileTime) || ::CompareFileTime(&rescuedTime, &fileTime) > 0;
}
