// Prints what reading ahead costs the message loop: with the album's own
// art, 100 stickers on each of the three pages (every sticker among them, a
// third flipped) and page 1 shown, each step of the read-ahead is timed on
// its own, and so is the turn to each page afterwards, against the turns of
// a document that did not read ahead. A click or key that comes during a
// step waits at most that step.
//
//   tools/wine-run build/tests/bench/read_ahead_benchmark.exe DIST
//
// DIST is a folder holding the program's data2 folder (build/dist).

#include "bench/PerCall.h"
#include "common/TempFolder.h"
#include "files/Archive.h"
#include "pages/AnimDoc.h"
#include "pages/PageFile.h"
#include "base/FileManager.h"
#include "view/AnimView.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRounds = 5;

// The start-up benchmark's full pages: 100 stickers from `first` on.
void WritePage(const std::string& path, int first)
{
    CStickerRecords records;
    for (int i = 0; i < 100; ++i)
        records.push_back(CStickerRecord{first + i, 84 * (i % 10) - 20, 58 * (i / 10) - 20, 110 - i, i % 3 == 0});
    COutArchive archive(path);
    WritePageRecords(archive, records);
}

struct Round
{
    std::vector<double> steps;
    double firstTurns = 0;
};

// Page 1 shown; with reading ahead, every step of it; then the turns to
// pages 2 and 0, the first to each.
Round Measure(bool readAhead)
{
    Round round;
    CAnimDoc document;
    CAnimView view;
    view.SetDocument(&document);
    document.SetView(&view);
    if (!document.LoadPageContent(nullptr, BackgroundName(1), CornerPieceTable()))
        return round;
    document.LoadPage();
    for (bool more = readAhead; more;) {
        const double start = Now();
        more = document.ReadAheadStep();
        if (more)
            round.steps.push_back(Now() - start);
    }
    const double start = Now();
    document.SwitchPage(CAnimDoc::kNext);
    document.SwitchPage(CAnimDoc::kNext);
    round.firstTurns = Now() - start;
    return round;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Before the temporary folder becomes the current one.
    char dist[MAX_PATH] = {};
    if (::GetFullPathNameA(argv[1], MAX_PATH, dist, nullptr) == 0)
        return 2;
    g_programFolder = dist;
    TempFolder album;
    g_albumFolder = album.Path();
    ::CreateDirectoryA(album.PathOf("save2").c_str(), nullptr);
    const int firsts[kPageCount] = {124, 0, 100};
    for (int page = 0; page < kPageCount; ++page)
        WritePage(album.Path() + PageFileName(page), firsts[page]);

    std::vector<double> steps, ahead, cold;
    for (int i = 0; i < kRounds; ++i) {
        const Round read = Measure(true);
        steps.insert(steps.end(), read.steps.begin(), read.steps.end());
        ahead.push_back(read.firstTurns);
        cold.push_back(Measure(false).firstTurns);
    }
    if (steps.empty())
        return 1;
    std::sort(steps.begin(), steps.end());
    std::printf("read_ahead_steps: %zu\n", steps.size() / kRounds);
    std::printf("read_ahead_step_median_us: %.0f\n", 1e6 * Median(steps));
    std::printf("read_ahead_step_p99_us: %.0f\n", 1e6 * steps[steps.size() * 99 / 100]);
    std::printf("read_ahead_step_max_us: %.0f\n", 1e6 * steps.back());
    std::printf("read_ahead_total_ms: %.1f\n", 1e3 * Median(steps) * static_cast<double>(steps.size()) / kRounds);
    std::printf("first_two_turns_read_ahead_ms: %.1f\n", 1e3 * Median(ahead));
    std::printf("first_two_turns_cold_ms: %.1f\n", 1e3 * Median(cold));
    std::printf("first_two_turns_read_ahead_vs_cold: %.2f\n", Median(ahead) / Median(cold));
    g_albumFolder.clear();
    g_programFolder.clear();
    return 0;
}
