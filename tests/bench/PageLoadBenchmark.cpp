// Prints how the cost of a page grows with its file: a page file of 100,
// 1,000, 10,000 and 50,000 records is read when the page is shown, changed
// once, written at the page turn and the page put away, each timed on its
// own (medians of a few rounds). The records are the full page's 100
// stickers over and over, and every record is kept, as the album keeps
// them. The last line divides what each record adds from 10,000 to 50,000
// by what each adds from 1,000 to 10,000: about 1 when the cost grows
// linearly, about 5 when it grows with the square.
//
//   tools/wine-run build/tests/bench/page_load_benchmark.exe

#include "bench/FullPage.h"
#include "bench/PerCall.h"
#include "files/Archive.h"
#include "pages/PageFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void WritePage(const std::string& path, int count)
{
    CStickerRecords records;
    for (int i = 0; i < count; ++i)
        records.push_back(CStickerRecord{i % 100, (i * 53) % 800, (i * 29) % 560, 11 + i, i % 2});
    COutArchive archive(path);
    WritePageRecords(archive, records);
}

struct Costs
{
    double load = 0, save = 0, close = 0;
};

Costs Measure(int count, int rounds)
{
    std::vector<double> loads, saves, closes;
    for (int round = 0; round < rounds; ++round) {
        CFullPage page;
        if (!page.BuildEmpty())
            return Costs{};
        WritePage(page.PathOf(PageFileName(1)), count);
        CAnimDoc& document = page.Document();

        double start = Now();
        document.LoadPage();
        loads.push_back(Now() - start);
        if (document.CurrentHistory().Current().size() != static_cast<size_t>(count))
            return Costs{};

        CSprite* moved = document.GetSprites().Last();
        moved->MoveTo(moved->GetX() + 1, moved->GetY());
        start = Now();
        document.SavePage();
        saves.push_back(Now() - start);

        start = Now();
        document.DeleteContents();
        closes.push_back(Now() - start);
    }
    return Costs{Median(loads), Median(saves), Median(closes)};
}

}  // namespace

int main()
{
    const int counts[] = {100, 1000, 10000, 50000};
    Costs costs[4];
    for (int i = 0; i < 4; ++i) {
        costs[i] = Measure(counts[i], counts[i] >= 10000 ? 3 : 7);
        if (costs[i].load == 0)
            return 1;
        std::printf("page_load_ms_%d: %.2f\n", counts[i], costs[i].load * 1e3);
        std::printf("page_save_ms_%d: %.2f\n", counts[i], costs[i].save * 1e3);
        std::printf("page_close_ms_%d: %.2f\n", counts[i], costs[i].close * 1e3);
        std::fflush(stdout);
    }
    const auto total = [&](int i) { return costs[i].load + costs[i].save + costs[i].close; };
    const double late = (total(3) - total(2)) / (counts[3] - counts[2]);
    const double early = (total(2) - total(1)) / (counts[2] - counts[1]);
    std::printf("page_record_us_10000_to_50000: %.2f\n", late * 1e6);
    std::printf("page_record_us_1000_to_10000: %.2f\n", early * 1e6);
    std::printf("page_record_growth: %.2f\n", late / early);
    return 0;
}
