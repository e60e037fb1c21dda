// Writes the fuzz targets' first inputs, each made the way the album makes
// it: page and options files by the album's own writers, the pictures and the
// song copied from the build's data folder (the song also in the RIFF wrapper
// the reader accepts).
//
//   fuzz_seeds <seed folder> <the build's dist folder>
#include "files/Archive.h"
#include "pages/PageFile.h"
#include "support/OptionsFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

Bytes ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename Write>
Bytes Written(const fs::path& scratch, Write write)
{
    {
        COutArchive archive(scratch.string());
        write(archive);
    }
    return ReadAll(scratch);
}

CStickerRecords Page(int count)
{
    CStickerRecords records;
    for (int i = 0; i < count; ++i)
        records.push_back(CStickerRecord{(i * 37) % 472, 40 + (i * 53) % 900, 30 + (i * 29) % 600, 11 + i, i % 3 == 0 ? 1 : 0});
    return records;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <seed folder> <dist folder>\n");
        return 2;
    }
    const fs::path seeds = argv[1];
    const fs::path dist = argv[2];
    for (const char* target : {"page", "options", "archive", "packed_dib", "keyed_image", "midi", "history"})
        fs::create_directories(seeds / target);
    const fs::path scratch = seeds / "scratch.bin";

    std::vector<Bytes> archives;
    for (int count : {0, 1, 3, 100}) {
        const Bytes page = Written(scratch, [count](COutArchive& a) { WritePageRecords(a, Page(count)); });
        WriteAll(seeds / "page" / ("page" + std::to_string(count) + ".sav"), page);
        archives.push_back(page);
    }
    // Histories as the album writes them: none yet, a few steps with one
    // to redo, and the full fifty steps of full pages.
    for (int steps : {0, 3, 51}) {
        CPageHistory history;
        history.Record(Page(0));
        for (int i = 1; i <= steps; ++i) {
            // Only the album's own sticker numbers.
            CStickerRecords page = Page(steps > 10 ? 100 - (i % 2) : i);
            for (CStickerRecord& record : page)
                record.number %= 224;
            history.Record(page);
        }
        if (steps > 0)
            history.Undo();
        const Bytes file = Written(scratch, [&history](COutArchive& a) { WriteHistoryRecords(a, history); });
        WriteAll(seeds / "history" / ("history" + std::to_string(steps) + ".undo"), file);
    }
    for (int flags = 0; flags < 16; flags += 5) {
        g_flipHint = flags & 1;
        g_removeHint = (flags >> 1) & 1;
        g_newStickerHint = (flags >> 2) & 1;
        g_moveHint = (flags >> 3) & 1;
        const Bytes options = Written(scratch, [](COutArchive& a) { WriteOptionFlags(a); });
        WriteAll(seeds / "options" / ("options" + std::to_string(flags) + ".dta"), options);
        archives.push_back(options);
    }
    fs::remove(scratch);
    // The archive target's first byte says which reads are strings: the
    // first read of each file is its tag.
    for (size_t i = 0; i < archives.size(); ++i) {
        Bytes input(1, static_cast<char>(0x01));
        input.insert(input.end(), archives[i].begin(), archives[i].end());
        WriteAll(seeds / "archive" / ("stream" + std::to_string(i)), input);
    }

    // The smallest of the pictures, which cover every kind of picture the
    // data folder holds at a size the fuzzer turns over quickly.
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(dist / "data2"))
        if (entry.path().extension() == ".dat")
            pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end(),
              [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
    for (size_t i = 0; i < pictures.size() && i < 12; ++i) {
        fs::copy_file(pictures[i], seeds / "packed_dib" / pictures[i].filename(), fs::copy_options::overwrite_existing);
        fs::copy_file(pictures[i], seeds / "keyed_image" / pictures[i].filename(), fs::copy_options::overwrite_existing);
    }

    const Bytes song = ReadAll(dist / "Plakora2.mid");
    WriteAll(seeds / "midi" / "Plakora2.mid", song);
    // "RIFF", its size, "RMID", "data", the chunk's size, then the song.
    Bytes wrapped = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
    wrapped.insert(wrapped.end(), song.begin(), song.end());
    WriteAll(seeds / "midi" / "Plakora2-riff.mid", wrapped);
    return pictures.empty() || song.empty() ? 1 : 0;
}
