// Prints what a page's undo history costs on a full page of 100 stickers of
// about 120 x 120: the bytes of one step and of a page's 50, the time to
// make a step after a change, and an undo with its redo, each as a ratio to
// the save and rebuild that every page turn does, measured in the same run.
//
//   tools/wine-run build/tests/bench/history_benchmark.exe

#include "bench/FullPage.h"
#include "bench/PerCall.h"

#include <windows.h>

#include <cstdio>

int main()
{
    CFullPage page;
    if (!page.Build())
        return 1;
    CAnimDoc& document = page.Document();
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
    return 0;
}
