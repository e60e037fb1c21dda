#include "app/Application.h"
#include "app/Composition.h"
#include "app/MainHandler.h"
#include "app/MessageLoop.h"
#include "app/PageObjects.h"
#include "app/SingleInstance.h"
#include "audio/MidiManager.h"
#include "controls/BitmapDialog.h"
#include "pages/Catalogue.h"
#include "pages/Layout.h"
#include "pages/PageSelector.h"
#include "base/CrashReport.h"
#include "base/FileManager.h"
#include "base/Log.h"
#include "files/File.h"
#include "support/CheckFile.h"

#include <windows.h>

#include <memory>

namespace {

const char kMainClassName[] = "PlakoraClass2";
const char kWindowTitle[] = "Plakora 2";
// Joined to the class name it makes the single-instance mutex's name.
const char kInstanceSuffix[] = "S-da53eb86-944c-4140-a41f-2de198e2a5a8";
const int kIconResource = 100;

// Lives at file scope, but WinMain resets it on both paths after creation, so its destructor runs
// before static objects are destroyed.
std::unique_ptr<CApplication> g_pApplication;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand)
{
    // Before anything else: no failure after this leaves the display in our
    // mode or goes without a trace.
    InstallCrashReport();
    EnableLogFromEnvironment();
    EnableTestFaultFromEnvironment();

    if (!g_singleInstance.IsFirstInstance(kMainClassName, kInstanceSuffix))
        return 0;
    // Decided once, before anything is read or logged: where the album (its
    // pages, its options, the log) is kept.
    CFileManager::SetProgramFolder();
    // The required files are opened on a thread of their own while the
    // window is made; the window's creation waits for the outcome.
    g_startUpCheck.Start(CFile::MakePath(""));
    const CFileManager::AlbumFolder album =
        CFileManager::ChooseAlbumFolder(g_programFolder, &CFileManager::RoamingApplicationData);
    g_albumFolder = album.folder;
    SetLogFolder(g_albumFolder);
    WriteLog("CFileManager::ChooseAlbumFolder: %s", album.why.c_str());
    ConnectObjects();

    g_pApplication = std::make_unique<CApplication>(MainWindowProc, kMainClassName, kWindowTitle, instance,
                                                    showCommand, kIconResource, kIconResource, kScreenWidth,
                                                    kScreenHeight, WS_POPUP);
    if (g_pApplication->getHWnd() == nullptr) {
        WriteLog("No handle was created.");
        g_pApplication.reset();
        return 0;
    }

    g_hSharedMainWindow = g_pApplication->getHWnd();
    WriteLog("hGlobal %i  CApplication->getHWnd() %i",
             static_cast<int>(reinterpret_cast<INT_PTR>(g_hSharedMainWindow)),
             static_cast<int>(reinterpret_cast<INT_PTR>(g_pApplication->getHWnd())));

    HWND mainWindow = g_pApplication->getHWnd();
    // The options' temporaries went when the options were read.
    CAnimDoc::RemoveSaveTemporaries();
    CAnimDoc::TakeBackRescuedPages();
    g_pageDocument.LoadPageContent(mainWindow, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable());
    g_pageDocument.LoadPage();

    MidiManager.InitializedMIDI(kMidiSongNames, mainWindow);
    MidiManager.SetInitialized();
    WriteLog("MidiManager.InitializedMIDI() ******;");

    // No bitmap dialog is shown before its layout has its controls.
    AttachDialogControls(kInfoDialogLayout, g_infoDialogControls);
    AttachDialogControls(kEndingDialogLayout, g_endingDialogControls);

    WriteLog("%s", "");
    WriteLog("------------------Beginning of Message Loop------------------");
    WriteLog("%s", "");

    const int exitCode = RunMessageLoop();

    WriteLog("%s", "");
    WriteLog("------------------End of Message Loop------------------");
    WriteLog("%s", "");

    // Restores the display mode; the window itself is already gone.
    g_pApplication.reset();
    return exitCode;
}
