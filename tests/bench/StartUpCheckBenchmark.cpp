// Prints what the start-up check of the required files costs, now that it
// opens each of them, against looking only at each file's attributes as it
// did before, over the same files in the same run: the median of several
// rounds of each, and their ratio.
//
// Then what it costs the start as the program pays it: the check keeping
// the files it opened for their readers, followed by the reads the window's
// creation makes at once (the title's two pictures, the start button and the
// album's 240 button faces), against those reads alone, and against the
// check closing each file at once before them.
//
// Then the check run on its thread while a window is made, as the program
// does: how long the main thread still waits for it, against the window
// alone.
//
//   start_up_check_benchmark DIST
//
// DIST is a folder holding the program's data2 folder (build/dist).

#include "PerCall.h"
#include "base/FileManager.h"
#include "controls/ButtonFace.h"
#include "files/KeptFiles.h"
#include "pages/Catalogue.h"
#include "support/CheckFile.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRounds = 15;

// The files the check walks, whole paths.
std::vector<std::string> RequiredPaths(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const std::string& name : CCheckFile::RequiredNames())
        paths.push_back(folder + name);
    return paths;
}

// The faces the window's creation reads at once.
std::vector<const FaceDescriptor*> ReadAtCreation()
{
    std::vector<const FaceDescriptor*> faces = {ScreenPictureFace(ScreenPicture::TitlePicture),
                                                ScreenPictureFace(ScreenPicture::TitleBackdrop), StartButtonFace()};
    for (int i = 0; i < kToolButtonCount; ++i)
        faces.push_back(ToolButtonEntry(i));
    for (int i = 0; i < kSetCount; ++i)
        faces.push_back(SetTabEntry(i));
    for (int i = 0; i < kStickerCount; ++i)
        faces.push_back(PaletteButtonEntry(i));
    return faces;
}

// Each read as the program reads it.
void ReadFaces(const std::vector<const FaceDescriptor*>& faces, HWND window)
{
    std::vector<CDIBCellSection> pictures(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        LoadFace(pictures[i], faces[i], window);
}

// A window of the program's size made and gone, as the program makes its
// own before it asks for the check's outcome: the work the check is
// overlapped with in this stand-in.
void MakeWindow()
{
    static const char kClass[] = "StartUpCheckBenchmarkWindow";
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcA;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        ::RegisterClassA(&windowClass);
        registered = true;
    }
    const HWND window = ::CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                          ::GetModuleHandleA(nullptr), nullptr);
    ::DestroyWindow(window);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_up_check_benchmark DIST\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> paths = RequiredPaths(folder);
    if (CCheckFile(folder).IsMissing()) {
        std::fprintf(stderr, "%s lacks a required file: %s\n", folder.c_str(), CCheckFile(folder).GetMissingPath().c_str());
        return 1;
    }
    // The two in turn, round by round, so that the machine's load falls on both.
    std::vector<double> opened;
    std::vector<double> attributes;
    for (int round = 0; round < kRounds; ++round) {
        opened.push_back(MedianMs(kRounds, [&] { CCheckFile check(folder); }));
        attributes.push_back(MedianMs(kRounds, [&] {
            for (const std::string& path : paths)
                ::GetFileAttributesA(path.c_str());
        }));
    }
    // The check as the start pays for it: with the reads that follow it.
    g_programFolder = folder;
    const std::vector<const FaceDescriptor*> readNow = ReadAtCreation();
    const HWND faceWindow =
        ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    std::vector<double> readsAlone;
    std::vector<double> keptThenReads;
    std::vector<double> closedThenReads;
    size_t keptAfterReads = 0;
    for (int round = 0; round < kRounds; ++round) {
        readsAlone.push_back(MedianMs(kRounds, [&] { ReadFaces(readNow, faceWindow); }));
        std::vector<double> kept;
        for (int i = 0; i < kRounds; ++i) {
            const double start = Now();
            CCheckFile check(folder, &g_keptFiles);
            ReadFaces(readNow, faceWindow);
            kept.push_back(1000.0 * (Now() - start));
            // Those no reader took yet (the stickers, the backgrounds) stay
            // open in the program until their pages are shown.
            keptAfterReads = g_keptFiles.Count();
            g_keptFiles.CloseAll();
        }
        keptThenReads.push_back(Median(kept));
        closedThenReads.push_back(MedianMs(kRounds, [&] {
            CCheckFile check(folder);
            ReadFaces(readNow, faceWindow);
        }));
    }
    // The check on its thread while a window is made, against the window
    // alone: what the main thread waits for in the check, and in all.
    std::vector<double> waited;
    std::vector<double> overlapped;
    std::vector<double> windowOnly;
    for (int round = 0; round < kRounds; ++round) {
        double start = Now();
        CStartUpCheck check;
        check.Start(folder);
        MakeWindow();
        check.Wait(folder);
        overlapped.push_back(1000.0 * (Now() - start));
        waited.push_back(check.GetWaitedMs());
        g_keptFiles.CloseAll();
        start = Now();
        MakeWindow();
        windowOnly.push_back(1000.0 * (Now() - start));
    }
    const double open = Median(opened);
    const double look = Median(attributes);
    std::printf("start_up_check_files: %u\n", static_cast<unsigned>(paths.size()));
    std::printf("start_up_check_opening_ms: %.2f\n", open);
    std::printf("start_up_check_attributes_only_ms: %.2f\n", look);
    std::printf("start_up_check_opening_vs_attributes: %.2f x\n", look > 0 ? open / look : 0.0);
    const double alone = Median(readsAlone);
    const double kept = Median(keptThenReads);
    const double closed = Median(closedThenReads);
    std::printf("start_up_files_read_at_creation: %u\n", static_cast<unsigned>(readNow.size()));
    std::printf("start_up_reads_alone_ms: %.2f\n", alone);
    std::printf("start_up_check_keeping_files_then_reads_ms: %.2f\n", kept);
    std::printf("start_up_check_closing_files_then_reads_ms: %.2f\n", closed);
    std::printf("start_up_check_keeping_cost_ms: %.2f\n", kept - alone);
    std::printf("start_up_check_closing_cost_ms: %.2f\n", closed - alone);
    std::printf("start_up_check_keeping_then_reads_vs_reads_alone: %.2f x\n", alone > 0 ? kept / alone : 0.0);
    std::printf("start_up_files_kept_open_after_reads: %u\n", static_cast<unsigned>(keptAfterReads));
    const double window = Median(windowOnly);
    const double both = Median(overlapped);
    std::printf("start_up_check_wait_behind_window_ms: %.2f\n", Median(waited));
    std::printf("start_up_window_only_ms: %.2f\n", window);
    std::printf("start_up_window_with_check_ms: %.2f\n", both);
    std::printf("start_up_window_with_check_vs_without: %.2f x\n", window > 0 ? both / window : 0.0);
    ::DestroyWindow(faceWindow);
    return 0;
}
