#pragma once

#include "common/TempFolder.h"
#include "base/FileManager.h"

#include <windows.h>

#include <string>
#include <vector>

// A program folder of the benchmark's own, with the album's data and save
// folders in it: the program's folder while it lives.
class CAlbumFolder
{
public:
    CAlbumFolder()
    {
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        ::CreateDirectoryA(m_folder.PathOf("save2").c_str(), nullptr);
    }
    ~CAlbumFolder() { g_programFolder.clear(); }
    CAlbumFolder(const CAlbumFolder&) = delete;
    CAlbumFolder& operator=(const CAlbumFolder&) = delete;

    // A name relative to the program folder, as the catalogue gives it.
    std::string PathOf(const char* relativeName) const { return m_folder.Path() + relativeName; }
    void Write(const char* relativeName, const std::vector<unsigned char>& bytes) const
    {
        TempFolder::WriteBytes(PathOf(relativeName), bytes);
    }

private:
    TempFolder m_folder;
};
