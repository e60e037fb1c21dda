// Prints what a page's undo history costs on a full page of 100 stickers of
// about 120 x 120: the bytes of one step and of a page's 50, the time to
// make a step after a change, and an undo with its redo, each as a ratio to
// the save and rebuild that every page turn does, measured in the same run.
//
//   tools/wine-run build/tests/bench/history_benchmark.exe

#include "bench/PerCall.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDoc.h"
#include "pages/Catalogue.h"
#include "base/FileManager.h"
#include "view/AnimView.h"

#include <windows.h>

#include <cstdio>

int main()
{
    TempFolder folder;
    g_programFolder = folder.Path();
    ::CreateDirectoryA(folder.PathOf("data2").c_str(), nullptr);
    ::CreateDirectoryA(folder.PathOf("save2").c_str(), nullptr);
    for (int page = 0; page < kPageCount; ++page)
        TempFolder::WriteBytes(folder.Path() + BackgroundName(page),
                               fixtures::PackedFile(844, 588, [](LONG x, LONG y) { return static_cast<DWORD>(x ^ y); }));
    TempFolder::WriteBytes(folder.Path() + "\\data2\\m0002.dat",
                           fixtures::PackedFile(32, 8, [](LONG, LONG) { return fixtures::kWhite; }));
    for (int number = 0; number < 100; ++number)
        TempFolder::WriteBytes(folder.Path() + StickerImageName(number),
                               fixtures::PackedFile(120, 120, [](LONG x, LONG y) {
                                   const LONG dx = x - 60, dy = y - 60;
                                   return dx * dx + dy * dy < 58 * 58 ? 0x00336699u : fixtures::kMagenta;
                               }));

    CAnimDoc document;
    CAnimView view;
    view.SetDocument(&document);
    document.SetView(&view);
    if (!document.LoadPageContent(nullptr, BackgroundName(1), CornerPieceTable()))
        return 1;
    document.LoadPage();
    for (int i = 0; i < 100; ++i) {
        const POINT at = {(i % 10) * 75 - 20, (i / 10) * 52 - 20};
        document.AddSprite(StickerImageName(i), i, &at);
    }
    document.StickersChanged();
    std::printf("stickers on the page: %zu\n", document.CurrentHistory().Current().size());
    std::printf("bytes of one step of a full page: %zu\n",
                document.CurrentHistory().Current().size() * sizeof(CStickerRecord));
    std::printf("bytes of a page's %zu steps at most: %zu\n", CPageHistory::kStepLimit,
                CPageHistory::kStepLimit * document.CurrentHistory().Current().size() * sizeof(CStickerRecord));

    // A page only looked at is not written: the page changes before each
    // turn, so that every one saves.
    int turn = 0;
    const double rebuild = PerCall([&] {
        document.GetSprites().Last()->MoveTo(++turn % 700, 20);
        document.SwitchPage(CAnimDoc::kSame);
    });
    // The bottom sticker moves: the first sprite is a corner piece, whose
    // move is no change of the page and would make no step.
    int step = 0;
    const uint32_t changesBefore = document.ChangeCount();
    const double record = PerCall([&] {
        CSprite* bottom = document.GetSprites().Last();
        bottom->MoveTo(++step % 700, 10);
        document.StickersChanged();
    });
    if (document.ChangeCount() == changesBefore)
        return 2;
    const double undoRedo = PerCall([&] {
        document.Undo();
        document.Redo(104);
    });
    std::printf("save and rebuild of a full page, us: %.1f\n", rebuild * 1e6);
    std::printf("a step made after a change, us: %.1f\n", record * 1e6);
    std::printf("a step made after a change, x rebuild: %.6f\n", record / rebuild);
    std::printf("an undo and its redo, us: %.1f\n", undoRedo * 1e6);
    std::printf("an undo and its redo, x rebuild: %.3f\n", undoRedo / rebuild);
    g_programFolder.clear();
    return 0;
}
