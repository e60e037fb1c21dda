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
#include "files/File.h"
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

// The files the window's creation reads at once, relative names.
std::vector<std::string> ReadAtCreation()
{
    std::vector<std::string> names = {ScreenPictureFace(ScreenPicture::TitlePicture)->fileName,
                                      ScreenPictureFace(ScreenPicture::TitleBackdrop)->fileName,
                                      StartButtonFace()->fileName};
    auto add = [&](const char* const* list, int count) { names.insert(names.end(), list, list + count); };
    add(ToolButtonFaceNames(), kToolButtonCount);
    add(SetTabFaceNames(), kSetCount);
    add(PaletteFaceNames(), kStickerCount);
    return names;
}

// Each read as the faces are read: plainly, whole, into a buffer.
void ReadFiles(const std::vector<std::string>& names)
{
    std::vector<char> buffer;
    for (const std::string& name : names) {
        CFile file(false);
        if (file.OpenRead(name.c_str()) != nullptr) {
            buffer.resize(file.GetSize());
            if (!buffer.empty())
                file.Read(buffer.data(), static_cast<DWORD>(buffer.size()));
        }
        file.Close();
    }
}

template <typename Work>
double MedianMs(Work work)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const double start = Now();
        work();
        times.push_back(1000.0 * (Now() - start));
    }
    return Median(times);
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
        opened.push_back(MedianMs([&] { CCheckFile check(folder); }));
        attributes.push_back(MedianMs([&] {
            for (const std::string& path : paths)
                ::GetFileAttributesA(path.c_str());
        }));
    }
    // The check as the start pays for it: with the reads that follow it.
    g_programFolder = folder;
    const std::vector<std::string> readNow = ReadAtCreation();
    std::vector<double> readsAlone;
    std::vector<double> keptThenReads;
    std::vector<double> closedThenReads;
    size_t keptAfterReads = 0;
    for (int round = 0; round < kRounds; ++round) {
        readsAlone.push_back(MedianMs([&] { ReadFiles(readNow); }));
        std::vector<double> kept;
        for (int i = 0; i < kRounds; ++i) {
            const double start = Now();
            CCheckFile check(folder, &g_keptFiles);
            ReadFiles(readNow);
            kept.push_back(1000.0 * (Now() - start));
            // Those no reader took yet (the stickers, the backgrounds) stay
            // open in the program until their pages are shown.
            keptAfterReads = g_keptFiles.Count();
            g_keptFiles.CloseAll();
        }
        keptThenReads.push_back(Median(kept));
        closedThenReads.push_back(MedianMs([&] {
            CCheckFile check(folder);
            ReadFiles(readNow);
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
    return 0;
}
