#include "app/PagePicture.h"

#include "app/AlbumScreen.h"
#include "app/PageObjects.h"
#include "audio/SoundEffect.h"
#include "base/FileManager.h"
#include "base/Log.h"
#include "files/NewFile.h"
#include "graphics/PngImage.h"

#include <cstdio>
#include <vector>

namespace {

// The folder the pictures go to, inside the account's Pictures folder, and
// the start of each picture's name.
const char kProgramName[] = "Plakora 2";
const char kPictureExtension[] = ".png";

}  // namespace

std::string PagePictureStem(const SYSTEMTIME& time)
{
    char stem[64] = {};
    std::snprintf(stem, sizeof stem, "%s %04u-%02u-%02u %02u-%02u-%02u", kProgramName, time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    return stem;
}

bool KeepPagePicture(HWND mainWindow)
{
    const HWND pageWindow = g_albumScreen.GetPageWindow();
    const CPackedDIB* buffer = g_pageView.GetBuffer();
    if (pageWindow == nullptr || buffer == nullptr)
        return false;
    // What is still to be drawn reaches the screen first; the whole page is
    // then composed once more, so the buffer holds exactly the screen's
    // pixels (a print leaves its corners darkened in it).
    g_pageView.FlushDirty(pageWindow);
    RECT whole;
    g_pageView.GetBufferRect(whole);
    g_pageView.Compose(&whole);

    std::vector<BYTE> png;
    if (!EncodePng(*buffer, png)) {
        WriteLog("KeepPagePicture: the page could not be made a picture");
        return false;
    }
    const std::string pictures = CFileManager::PicturesFolder();
    if (pictures.empty()) {
        WriteLog("KeepPagePicture: the account has no Pictures folder");
        return false;
    }
    const std::string folder = pictures + "\\" + kProgramName;
    CFileManager::MakeFolders(folder);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::string path = CNewFile::Write(folder, PagePictureStem(now), kPictureExtension, png.data(), png.size());
    if (path.empty()) {
        WriteLog("KeepPagePicture: the page could not be kept in %s", folder.c_str());
        return false;
    }
    WriteLog("KeepPagePicture: the page is kept as %s", path.c_str());
    PlaySoundEffect(mainWindow, SoundEffect::Stick);
    return true;
}
