// Prints what reading the album's first button faces costs at start: the
// 8 tool faces, 8 tabs and the first set's 28 palette faces, read as the
// program reads them (a mapped file), read through plain reads, and only
// opened and closed, each the median of several rounds.
//
//   face_load_benchmark DIST
//
// DIST is a folder holding the program's data2 folder (build/dist).

#include "PerCall.h"
#include "controls/ButtonFace.h"
#include "files/File.h"
#include "pages/Catalogue.h"
#include "base/FileManager.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const int kRounds = 9;

std::vector<const FaceDescriptor*> FirstFaces()
{
    std::vector<const FaceDescriptor*> faces;
    for (int i = 0; i < 8; ++i)
        faces.push_back(ToolButtonEntry(i));
    for (int i = 0; i < 8; ++i)
        faces.push_back(SetTabEntry(i));
    for (int i = 0; i < 28; ++i)
        faces.push_back(PaletteButtonEntry(i));
    return faces;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !::SetCurrentDirectoryA(argv[1])) {
        std::fprintf(stderr, "usage: face_load_benchmark DIST\n");
        return 2;
    }
    CFileManager::SetProgramFolder();
    const std::vector<const FaceDescriptor*> faces = FirstFaces();
    const HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);

    auto readAll = [&](bool mapped) {
        std::vector<CDIBCellSection> pictures(faces.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            CFile file(mapped);
            file.OpenRead(faces[i]->fileName);
            pictures[i].SetCellTable(&faces[i]->cellTable);
            pictures[i].ReadSection(file, window);
            file.Close();
        }
    };
    const double mapped = MedianMs(kRounds, [&] { readAll(true); });
    const double plain = MedianMs(kRounds, [&] { readAll(false); });
    const double openOnly = MedianMs(kRounds, [&] {
        for (const FaceDescriptor* face : faces) {
            CFile file(false);
            file.OpenRead(face->fileName);
            file.Close();
        }
    });
    std::printf("faces: %u\n", static_cast<unsigned>(faces.size()));
    std::printf("faces_read_mapped_ms: %.2f\n", mapped);
    std::printf("faces_read_plain_ms: %.2f\n", plain);
    std::printf("faces_open_close_ms: %.2f\n", openOnly);
    std::printf("plain_vs_mapped: %.2f\n", plain / mapped);
    ::DestroyWindow(window);
    return 0;
}
