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

void PutLE(Bytes& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t GetLE(const Bytes& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// At most 40 x 40 pixels of a 24-bit picture, from its middle or from half
// way up its left edge (where a sticker's outline meets the magenta round
// it), as a picture of its own: the keyed-image target turns over a
// sticker's real runs many times faster at this size. Anything else comes
// back as it was.
Bytes Cropped(const Bytes& picture, bool middle)
{
    const uint32_t kMost = 40;
    if (picture.size() < 54 || GetLE(picture, 10, 4) != 54 || GetLE(picture, 28, 2) != 24)
        return picture;
    const uint32_t width = GetLE(picture, 18, 4), height = GetLE(picture, 22, 4);
    const uint32_t stride = (3 * width + 3) & ~3u;
    if (width == 0 || height == 0 || width > 0x10000 || height > 0x10000 ||
        picture.size() < 54 + static_cast<size_t>(stride) * height)
        return picture;
    const uint32_t cropWidth = std::min(width, kMost), cropHeight = std::min(height, kMost);
    const uint32_t left = middle ? (width - cropWidth) / 2 : 0, bottom = (height - cropHeight) / 2;
    const uint32_t cropStride = (3 * cropWidth + 3) & ~3u;
    Bytes cropped(picture.begin(), picture.begin() + 54);
    PutLE(cropped, 2, 54 + cropStride * cropHeight, 4);
    PutLE(cropped, 18, cropWidth, 4);
    PutLE(cropped, 22, cropHeight, 4);
    PutLE(cropped, 34, cropStride * cropHeight, 4);
    for (uint32_t row = 0; row < cropHeight; ++row) {
        const size_t from = 54 + static_cast<size_t>(bottom + row) * stride + 3 * left;
        cropped.insert(cropped.end(), picture.begin() + static_cast<long>(from),
                       picture.begin() + static_cast<long>(from + 3 * cropWidth));
        cropped.insert(cropped.end(), cropStride - 3 * cropWidth, 0);
    }
    return cropped;
}

// A small image data file of that depth with that many colour table entries,
// colours used saying so, and pixels striped across the table.
Bytes IndexedFace(int bitCount, int entries)
{
    const int width = 13, height = 6;
    const uint32_t stride = static_cast<uint32_t>((bitCount * width + 31) / 32 * 4);
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(entries);
    Bytes bytes(offset + stride * height, 0);
    bytes[0] = 'P';
    bytes[1] = '2';
    PutLE(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    PutLE(bytes, 10, offset, 4);
    PutLE(bytes, 14, 40, 4);
    PutLE(bytes, 18, width, 4);
    PutLE(bytes, 22, height, 4);
    PutLE(bytes, 26, 1, 2);
    PutLE(bytes, 28, static_cast<uint32_t>(bitCount), 2);
    PutLE(bytes, 34, stride * height, 4);
    PutLE(bytes, 46, static_cast<uint32_t>(entries), 4);
    for (int i = 0; i < entries; ++i)
        PutLE(bytes, 54 + 4 * static_cast<size_t>(i), 0x00123456u * static_cast<uint32_t>(i + 1) & 0xFFFFFF, 4);
    for (size_t at = offset; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(bitCount > 8 ? at * 7 : (entries > 1 ? (at % static_cast<size_t>(entries)) : 0));
    return bytes;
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
    for (const char* target : {"page", "options", "archive", "packed_dib", "keyed_image", "midi", "dib_section"})
        fs::create_directories(seeds / target);
    const fs::path scratch = seeds / "scratch.bin";

    std::vector<Bytes> archives;
    for (int count : {0, 1, 3, 100}) {
        const Bytes page = Written(scratch, [count](COutArchive& a) { WritePageRecords(a, Page(count)); });
        WriteAll(seeds / "page" / ("page" + std::to_string(count) + ".sav"), page);
        archives.push_back(page);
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
        const Bytes picture = ReadAll(pictures[i]);
        const std::string stem = pictures[i].stem().string();
        WriteAll(seeds / "keyed_image" / (stem + "-edge.dat"), Cropped(picture, false));
        WriteAll(seeds / "keyed_image" / (stem + "-middle.dat"), Cropped(picture, true));
        fs::copy_file(pictures[i], seeds / "dib_section" / pictures[i].filename(), fs::copy_options::overwrite_existing);
    }
    // Faces of every depth the reader takes, the indexed ones with full and
    // with short colour tables.
    const struct {
        int bitCount;
        int entries;
    } faces[] = {{1, 2}, {1, 1}, {4, 16}, {4, 5}, {8, 256}, {8, 20}, {16, 0}, {32, 0}};
    for (const auto& face : faces)
        WriteAll(seeds / "dib_section" / ("face" + std::to_string(face.bitCount) + "-" + std::to_string(face.entries)),
                 IndexedFace(face.bitCount, face.entries));

    const Bytes song = ReadAll(dist / "Plakora2.mid");
    WriteAll(seeds / "midi" / "Plakora2.mid", song);
    // "RIFF", its size, "RMID", "data", the chunk's size, then the song.
    Bytes wrapped = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
    wrapped.insert(wrapped.end(), song.begin(), song.end());
    WriteAll(seeds / "midi" / "Plakora2-riff.mid", wrapped);
    return pictures.empty() || song.empty() ? 1 : 0;
}
