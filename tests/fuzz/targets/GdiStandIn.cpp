// The GDI calls of the face pictures' reader done as the system does them
// with the memory they are given: a DIB section reads the whole colour table
// the header calls for and gets pixel memory of the size the header gives, a
// copy reads every source byte it covers, clipped to the section. Every
// handle is kept track of, so one given back twice, or never, traps.
#include "GdiStandIn.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

struct CStandInSection
{
    LONG width = 0;
    LONG height = 0;
    WORD bitCount = 0;
    size_t stride = 0;
    std::vector<RGBQUAD> table;
    std::vector<BYTE> pixels;
};

// The bitmap every new memory context starts with.
HGDIOBJ const kStockBitmap = reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(0x5700C));
// Larger sections are refused, as a system short of memory would.
const size_t kMostPixelBytes = 256u << 20;

std::map<HBITMAP, std::unique_ptr<CStandInSection>> g_sections;
std::map<HDC, HGDIOBJ> g_memoryContexts;  // with what is selected into each
std::set<HDC> g_windowContexts;
bool g_misused = false;

[[noreturn]] void Misused()
{
    g_misused = true;
    __builtin_trap();
}

HDC NewHandle()
{
    return reinterpret_cast<HDC>(new char);
}

CStandInSection* SectionOf(HGDIOBJ object)
{
    const auto found = g_sections.find(static_cast<HBITMAP>(object));
    return found == g_sections.end() ? nullptr : found->second.get();
}

}  // namespace

size_t StandInSectionBytes(HBITMAP bitmap)
{
    const CStandInSection* section = SectionOf(bitmap);
    return section == nullptr ? 0 : section->pixels.size();
}

bool StandInAllGivenBack()
{
    return !g_misused && g_sections.empty() && g_memoryContexts.empty() && g_windowContexts.empty();
}

HDC GetDC(HWND /*window*/)
{
    HDC dc = NewHandle();
    g_windowContexts.insert(dc);
    return dc;
}

int ReleaseDC(HWND /*window*/, HDC dc)
{
    if (g_windowContexts.erase(dc) != 1)
        Misused();
    delete reinterpret_cast<char*>(dc);
    return 1;
}

HBITMAP CreateDIBSection(HDC /*dc*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE /*section*/,
                         DWORD /*offset*/)
{
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || bits == nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biCompression != BI_RGB)
        return nullptr;
    switch (header.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return nullptr;
    }
    auto section = std::make_unique<CStandInSection>();
    section->width = header.biWidth;
    section->height = header.biHeight;
    section->bitCount = header.biBitCount;
    section->stride = (static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const size_t rows = header.biHeight < 0 ? 0 - static_cast<size_t>(header.biHeight) : static_cast<size_t>(header.biHeight);
    if (rows != 0 && section->stride > kMostPixelBytes / rows)
        return nullptr;
    // Colours used at 0 means a full table up to 8 bits; the table is read
    // right behind the header, whatever size field the header gives.
    if (header.biBitCount <= 8) {
        const size_t full = size_t{1} << header.biBitCount;
        const size_t entries = header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
        const RGBQUAD* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
        section->table.assign(colours, colours + entries);
    }
    section->pixels.assign(section->stride * rows, 0);
    *bits = section->pixels.data();
    HBITMAP handle = reinterpret_cast<HBITMAP>(NewHandle());
    g_sections[handle] = std::move(section);
    return handle;
}

BOOL DeleteObject(HGDIOBJ object)
{
    const auto found = g_sections.find(static_cast<HBITMAP>(object));
    if (found == g_sections.end())
        Misused();
    for (const auto& context : g_memoryContexts)
        if (context.second == object)
            Misused();
    g_sections.erase(found);
    delete static_cast<char*>(object);
    return 1;
}

HDC CreateCompatibleDC(HDC /*dc*/)
{
    HDC dc = NewHandle();
    g_memoryContexts[dc] = kStockBitmap;
    return dc;
}

BOOL DeleteDC(HDC dc)
{
    const auto found = g_memoryContexts.find(dc);
    if (found == g_memoryContexts.end() || found->second != kStockBitmap)
        Misused();
    g_memoryContexts.erase(found);
    delete reinterpret_cast<char*>(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    const auto found = g_memoryContexts.find(dc);
    if (found == g_memoryContexts.end() || (object != kStockBitmap && SectionOf(object) == nullptr))
        Misused();
    HGDIOBJ previous = found->second;
    found->second = object;
    return previous;
}

int SetStretchBltMode(HDC /*dc*/, int /*mode*/)
{
    return 1;
}

BOOL BitBlt(HDC /*destination*/, int /*x*/, int /*y*/, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD /*rop*/)
{
    const auto found = g_memoryContexts.find(source);
    if (found == g_memoryContexts.end())
        Misused();
    const CStandInSection* section = SectionOf(found->second);
    if (section == nullptr)
        return 0;
    // Clipped to the section, in 64 bits so that no size overflows.
    const int64_t rows = section->height < 0 ? -int64_t{section->height} : section->height;
    const int64_t left = sourceX < 0 ? 0 : sourceX;
    const int64_t top = sourceY < 0 ? 0 : sourceY;
    const int64_t right = std::min<int64_t>(int64_t{sourceX} + width, section->width);
    const int64_t bottom = std::min<int64_t>(int64_t{sourceY} + height, rows);
    volatile unsigned sum = 0;
    for (int64_t y = top; y < bottom; ++y) {
        // Addressed top-down; a positive height stores the bottom row first.
        const int64_t stored = section->height > 0 ? rows - 1 - y : y;
        const BYTE* row = section->pixels.data() + static_cast<size_t>(stored) * section->stride;
        for (int64_t at = left * section->bitCount / 8; at < (right * section->bitCount + 7) / 8; ++at)
            sum = sum + row[at];
    }
    for (const RGBQUAD& colour : section->table)
        sum = sum + colour.rgbRed;
    return 1;
}
