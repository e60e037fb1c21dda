#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Reads a small file whole, and tells apart what stopped it: no file, a
// folder or a device in its place, or a file that cannot be read now. The
// last covers another program holding it without sharing or locking it (a
// virus scanner, a backup or sync tool), access denied and a failing disk
// or network: such a file may well be readable a moment later, and nothing
// is known of what it holds.
class CWholeFile
{
public:
    enum Outcome { kRead, kMissing, kNotAFile, kNotNow };

    struct Content
    {
        Outcome outcome = kMissing;
        // The system's error when not read.
        DWORD error = ERROR_SUCCESS;
        std::vector<char> bytes;
    };

    static Content Read(const std::string& fullPath);
};
