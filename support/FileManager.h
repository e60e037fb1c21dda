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
};
