/*
 * Gives a test a directory of its own for as long as one object lives: the constructor makes it
 * and enters it, the destructor leaves it and deletes the tree. The current directory belongs to
 * the whole process, so relative paths in any thread follow it, and nested objects must end in
 * reverse order. The static helpers move whole files as bytes or text and need no object.
 */
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder of the test's own that is also the current folder while the
// test runs; the old current folder comes back and the folder goes away after.
class TempFolder
{
public:
    TempFolder()
    {
        char old[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, old);
        m_oldFolder = old;

        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        // An existing name makes the creation fail, so n counts up to a free one; the process id
        // keeps tests running side by side apart.
        for (unsigned n = ::GetTickCount();; ++n) {
            m_path = std::string(temp) + "plakora-test-" + std::to_string(::GetCurrentProcessId()) +
                     "-" + std::to_string(n);
            if (::CreateDirectoryA(m_path.c_str(), nullptr))
                break;
        }
        ::SetCurrentDirectoryA(m_path.c_str());
    }

    ~TempFolder()
    {
        ::SetCurrentDirectoryA(m_oldFolder.c_str());
        // Only after leaving it: Windows does not remove a directory that is a process's current
        // one.
        RemoveTree(m_path);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return m_path + "\\" + name; }

    static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        // Binary keeps line feeds from becoming CR LF.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::vector<unsigned char> ReadBytes(const std::string& path)
    {
        // A file that cannot be opened gives no bytes, just as an empty one does.
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string ReadText(const std::string& path)
    {
        const std::vector<unsigned char> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // Removes a folder with everything in it, or a file.
    static void RemoveTree(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        // For a plain file this search fails, and the deletion at the end does the work.
        HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // Following these would recurse into the folder itself and its parent.
                if (name == "." || name == "..")
                    continue;
                const std::string path = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                    ::DeleteFileA(path.c_str());
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryA(folder.c_str());
        ::DeleteFileA(folder.c_str());
    }

private:
    std::string m_oldFolder;
    std::string m_path;
};
