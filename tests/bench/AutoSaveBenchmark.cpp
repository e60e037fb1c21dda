// Prints how long the save soon after a change holds the message loop on a
// full page of 100 stickers, against the save a page turn makes, measured
// in the same run with the same bytes written: both write the page file
// through the safe save and keep the file it replaces as the earlier
// generation. Each call is timed alone (a change is made between calls, so
// every call writes) and the medians are printed.
//
//   tools/wine-run build/tests/bench/autosave_benchmark.exe

#include "bench/FullPage.h"
#include "bench/PerCall.h"
#include "files/File.h"
#include "pages/Catalogue.h"
#include "pages/PageHistoryFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kCalls = 201;

}  // namespace

int main()
{
    CFullPage page;
    if (!page.Build())
        return 1;
    CAnimDoc& document = page.Document();
    document.SavePage();

    // The bottom sticker moves: the corner pieces stand above every sticker.
    CSprite* moved = document.GetSprites().Last();
    if (moved == nullptr || moved->GetLayer() < CSprite::kNewLayer)
        return 1;
    int step = 0;
    auto change = [&] {
        moved->MoveTo(++step % 700, 10);
        document.StickersChanged();
    };
    // One call of each in turn, so that the disk's and the machine's moods
    // fall on both alike.
    std::vector<double> idleSaves, turnSaves;
    for (int call = 0; call < kCalls; ++call) {
        change();
        double start = Now();
        const bool wrote = document.SaveChangedPage() == CAnimDoc::kWritten;
        idleSaves.push_back(Now() - start);
        change();
        start = Now();
        document.SavePage();
        turnSaves.push_back(Now() - start);
        if (!wrote)
            return 2;
    }
    const double idle = Median(idleSaves);
    const double turn = Median(turnSaves);
    // Nothing changed: what the idle step costs when it finds nothing to write.
    const double nothing = PerCall([&] { document.SaveChangedPage(); });
    std::printf("stickers on the page: %zu\n", document.CurrentHistory().Current().size());
    std::printf("autosave_ms: %.3f\n", idle * 1e3);
    std::printf("page_turn_save_ms: %.3f\n", turn * 1e3);
    std::printf("autosave_vs_page_turn_save: %.3f\n", idle / turn);
    std::printf("autosave_unchanged_ms: %.4f\n", nothing * 1e3);

    // What a save is made of now that the page's steps go with it: the page
    // file alone, and the history beside it, here full (50 steps of 100
    // stickers), each timed alone in turn.
    const std::string pagePath = CFile::MakeAlbumPath(PageFileName(1));
    const std::string historyPath = CPageHistoryFile::PathFor(pagePath);
    std::vector<double> pageWrites, historyWrites;
    for (int call = 0; call < kCalls; ++call) {
        double start = Now();
        document.WriteSprites(pagePath);
        pageWrites.push_back(Now() - start);
        start = Now();
        CPageHistoryFile::Write(historyPath, document.CurrentHistory());
        historyWrites.push_back(Now() - start);
    }
    const double pageWrite = Median(pageWrites);
    const double historyWrite = Median(historyWrites);
    std::printf("history_steps: %zu\n", document.CurrentHistory().UndoCount());
    std::printf("page_file_write_ms: %.3f\n", pageWrite * 1e3);
    std::printf("history_file_write_ms: %.3f\n", historyWrite * 1e3);
    std::printf("history_vs_page_file_write: %.3f\n", historyWrite / pageWrite);
    return 0;
}
