// Where the image readers meet the disk: the data files are opened here and
// handed to the readers, which parse only what a file interface gives them.
#include "graphics/KeyedImage.h"
#include "graphics/PackedDIB.h"

#include "files/File.h"
#include "base/Log.h"

namespace {

// Opens the data file, mapped or read plainly, hands it to read and closes
// it; false, logged, when it cannot be opened or read gives nothing.
template <typename Read>
bool ReadDataFile(const char* relativeName, bool mapped, Read read)
{
    CFile file(mapped);
    if (file.OpenRead(relativeName) == nullptr) {
        // An open can fail after the file handle was taken; Close frees it.
        file.Close();
        WriteLog("Failed to open file");
        return false;
    }
    const bool loaded = read(file);
    file.Close();
    if (!loaded)
        WriteLog("Failed to load file");
    return loaded;
}

}  // namespace

bool CPackedDIB::LoadFile(const char* relativeName)
{
    return ReadDataFile(relativeName, true, [this](CFileBase& file) { return Load(file); });
}

std::shared_ptr<const CKeyedImage> CKeyedImage::Read(const char* relativeName, DWORD colourKey)
{
    // Plain reads: for a sticker's few tens of kilobytes, read once, making
    // and undoing a mapping costs more than the copy it saves.
    std::shared_ptr<const CKeyedImage> image;
    ReadDataFile(relativeName, false, [&image, colourKey](CFileBase& file) {
        image = Read(file, colourKey);
        return image != nullptr;
    });
    return image;
}
