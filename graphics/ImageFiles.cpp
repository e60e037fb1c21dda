// Where the image readers meet the disk: the data files are opened here and
// handed to the readers, which parse only what a file interface gives them.
#include "graphics/KeyedImage.h"
#include "graphics/PackedDIB.h"

#include "files/File.h"
#include "base/Log.h"

bool CPackedDIB::LoadFile(const char* relativeName)
{
    CFile file(true);
    if (file.OpenRead(relativeName) == nullptr) {
        // An open can fail after the file handle was taken; Close frees it.
        file.Close();
        WriteLog("Failed to open file");
        return false;
    }
    const bool loaded = Load(file);
    file.Close();
    if (!loaded)
        WriteLog("Failed to load file");
    return loaded;
}

std::shared_ptr<const CKeyedImage> CKeyedImage::Read(const char* relativeName, DWORD colourKey)
{
    // Plain reads: for a sticker's few tens of kilobytes, read once, making
    // and undoing a mapping costs more than the copy it saves.
    CFile file(false);
    if (file.OpenRead(relativeName) == nullptr) {
        file.Close();
        WriteLog("Failed to open file");
        return nullptr;
    }
    std::shared_ptr<const CKeyedImage> image = Read(file, colourKey);
    file.Close();
    if (!image)
        WriteLog("Failed to load file");
    return image;
}
