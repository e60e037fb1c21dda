#pragma once

#include <string>

// The program folder: the current folder at start-up, without a trailing
// backslash. Every data and save file name is relative to it.
extern std::string g_programFolder;

class CFileManager
{
public:
    // Reads the current folder, whatever its length, into the program folder.
    static void SetProgramFolder();

    // True when the path names an existing folder, not a file.
    static bool IsDirectory(const char* path);
    static bool CreateFolder(const char* path);
    // Makes the folder unless it is there already; the result is not looked
    // at: a save into a folder that could not be made fails on its own.
    static void CheckForAndCreateDirectory(const char* name);
};
