// Prints how long the page view's drawing takes, one figure a line as
// `name: value`, each as the min, median and max of several runs, every
// ratio against a memcpy measured in the same run, the two taking turns:
//
//   compose_full_*      the whole 844 x 588 page with 100 stickers (a third
//                       of them flipped) and the corner pieces, in
//                       microseconds, against a memcpy of the bytes the
//                       compose reads (`_vs_memcpy_read`: the background's
//                       bytes it copies and each sticker's opaque bytes it
//                       copies, counted pixel by pixel from the images) and
//                       against a memcpy of one page buffer
//                       (`_vs_memcpy_page`, 844 x 588 x 3 bytes);
//   *_stickers_N        the medians of those for 0, 10, 25, 50 and 100
//                       stickers;
//   drag_compose_*      one 150 x 150 rectangle of that page, the same way
//                       (its `_vs_memcpy_page` copies the rectangle's bytes);
//   *_read_bytes        what each reads: the whole background and every
//                       opaque sticker byte, each written over the page
//                       buffer; `*_visible_sticker_bytes` counts the ones
//                       no sticker above covers;
//   drag_step_us        that rectangle composed and copied to a window;
//   page_switch_ms      the page saved and built again from its files (the
//                       background, the corner pieces, 100 stickers) and
//                       flushed to the window, by the album's own document.
//
// The figures come twice: for round test stickers of about 120 x 120, and,
// prefixed `art_`, for the album's own pictures (the first 100 stickers, the
// page's background and corner pieces) from the data folder of a built
// album, by default the build's dist folder beside the benchmark:
//
//   tools/wine-run build/tests/bench/compose_benchmark.exe [DIST]
//
// PLAKORA_BENCH_ONLY=drag in the environment measures only the drag figures
// and their parts, for quicker experiments. PLAKORA_BENCH_DRAG_CALLS=n only
// composes the drag rectangle n times, for a counter such as perf stat's
// instructions, which the machine's load does not change: the difference
// between two counts over the difference of their n is one compose.

#include "bench/AlbumFolder.h"
#include "bench/PerCall.h"
#include "graphics/FrameSprite.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDoc.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "view/AnimView.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kRuns = 7;
// Seconds each timing lasts, seven runs of three timings per figure; the
// figures for fewer stickers than the most take half as long.
const double kTiming = 0.2;
const int kMostStickers = 100;
const int kStickerCounts[] = {0, 10, 25, 50, kMostStickers};
const RECT kDrag = {300, 200, 450, 350};

class Memcpy
{
public:
    explicit Memcpy(size_t bytes) : m_from(bytes, 1), m_to(bytes) {}
    double PerCall(double seconds)
    {
        return ::PerCall(
            [this] {
                std::memcpy(m_to.data(), m_from.data(), m_from.size());
                // Keeps the copy from being optimised away.
                m_from[m_from.size() / 2] = static_cast<unsigned char>(m_to[m_from.size() / 3] + 1);
            },
            seconds);
    }

private:
    std::vector<unsigned char> m_from, m_to;
};

void Print(const std::string& name, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s_min: %.3f\n%s_median: %.3f\n%s_max: %.3f\n", name.c_str(), values.front(), name.c_str(),
                values[values.size() / 2], name.c_str(), values.back());
}

// The pixel bytes a compose of an area reads, worked out from the sprites'
// own pixels rather than from the compose: every sprite pixel Draw would
// copy (the opaque ones inside the area and the page), and which of them is
// the top-most at its place, so that it is the one seen.
struct ReadBytes
{
    size_t page = 0;              // the area's pixels in the page buffer
    size_t opaqueStickers = 0;    // every opaque sticker pixel in the area
    size_t visibleStickers = 0;   // the ones no sticker above covers

    // The compose copies the whole background and every opaque pixel.
    size_t Compose() const { return page + opaqueStickers; }
};

ReadBytes CountReads(const CSpriteList& sprites, const RECT& pageRect, const RECT& area)
{
    RECT inside;
    if (!::IntersectRect(&inside, &area, &pageRect))
        return ReadBytes{};
    const LONG width = inside.right - inside.left;
    const LONG height = inside.bottom - inside.top;
    // The sprite last seen at each pixel, bottom to top: the top-most.
    std::vector<char> covered(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    ReadBytes bytes;
    bytes.page = 3 * covered.size();
    sprites.ForEachFromBottom([&](CSprite& sprite) {
        const auto* frame = dynamic_cast<const CFrameSprite*>(&sprite);
        // Frames are drawn whether shown or not, and never mirrored.
        if (frame == nullptr && !sprite.IsVisible())
            return;
        const RECT rect = sprite.GetRect();
        RECT part;
        if (!::IntersectRect(&part, &rect, &inside))
            return;
        const LONG frameX = frame != nullptr ? frame->GetColumn() * frame->GetFrameWidth() : 0;
        const LONG frameY = frame != nullptr ? frame->GetRow() * frame->GetFrameHeight() : 0;
        const bool mirrored = frame == nullptr && sprite.IsFlipped();
        for (LONG y = part.top; y < part.bottom; ++y) {
            for (LONG x = part.left; x < part.right; ++x) {
                const LONG column = x - rect.left;
                DWORD value = 0;
                if (!sprite.GetPixel(mirrored ? sprite.Width() - 1 - column : frameX + column,
                                     frameY + y - rect.top, value) ||
                    value == sprite.GetColourKey())
                    continue;
                bytes.opaqueStickers += 3;
                covered[static_cast<size_t>(y - inside.top) * width + (x - inside.left)] = 1;
            }
        }
    });
    bytes.visibleStickers = 3 * static_cast<size_t>(std::count(covered.begin(), covered.end(), 1));
    return bytes;
}

struct Ratios
{
    std::vector<double> times, read, page;
};

// A compose against a memcpy of what it reads and one of the page's bytes,
// the three taking turns run after run.
template <typename Work>
Ratios CompareWithMemcpy(size_t readBytes, size_t pageBytes, Work work, double timing = kTiming)
{
    Memcpy read(readBytes), page(pageBytes);
    Ratios ratios;
    for (int run = 0; run < kRuns; ++run) {
        const double seconds = PerCall(work, timing);
        ratios.read.push_back(seconds / read.PerCall(timing));
        ratios.page.push_back(seconds / page.PerCall(timing));
        ratios.times.push_back(seconds * 1e6);
    }
    return ratios;
}

void PrintRatios(const std::string& name, const Ratios& ratios)
{
    Print(name + "_us", ratios.times);
    Print(name + "_vs_memcpy_read", ratios.read);
    Print(name + "_vs_memcpy_page", ratios.page);
}

void PrintMedians(const std::string& name, int stickers, const Ratios& ratios)
{
    const std::string suffix = "_stickers_" + std::to_string(stickers);
    std::printf("%s_us%s: %.3f\n%s_vs_memcpy_read%s: %.3f\n%s_vs_memcpy_page%s: %.3f\n", name.c_str(),
                suffix.c_str(), Median(ratios.times), name.c_str(), suffix.c_str(), Median(ratios.read),
                name.c_str(), suffix.c_str(), Median(ratios.page));
}

// The album's files the benchmark page is made of, in a program folder of
// its own: test pictures drawn here, or the album's own copied from a built
// album's data folder.
class CBenchArt
{
public:
    void DrawTestArt(int page)
    {
        m_folder.Write(BackgroundName(page), fixtures::PackedFile(844, 588, [](LONG x, LONG y) {
                           return static_cast<DWORD>((x * 7 + y * 13) & 0xFFFFFF);
                       }));
        m_folder.Write(CornerPieceTable()[0].fileName, fixtures::PackedFile(32, 8, [](LONG x, LONG y) {
                           return x % 8 + y < 6 ? fixtures::kMagenta : fixtures::kWhite;
                       }));
        // Round stickers, opaque inside and the key colour outside, as the
        // art is.
        for (int n = 0; n < kMostStickers; ++n) {
            const LONG size = 112 + n % 17, radius = size / 2 - 2;
            m_folder.Write(StickerImageName(n), fixtures::PackedFile(size, size, [=](LONG x, LONG y) {
                               const LONG dx = x - size / 2, dy = y - size / 2;
                               return dx * dx + dy * dy < radius * radius ? 0x00336699u + static_cast<DWORD>(x + n)
                                                                          : fixtures::kMagenta;
                           }));
        }
    }

    // False when the data folder lacks one of the files.
    bool CopyArt(const std::string& dist, int page)
    {
        std::vector<const char*> names = {BackgroundName(page), CornerPieceTable()[0].fileName};
        for (int n = 0; n < kMostStickers; ++n)
            names.push_back(StickerImageName(n));
        for (const char* name : names) {
            if (!::CopyFileA((dist + name).c_str(), m_folder.PathOf(name).c_str(), FALSE))
                return false;
        }
        return true;
    }

private:
    CAlbumFolder m_folder;
};

// The page in its document and view, shown in a window of its size.
class CBenchPage
{
public:
    CBenchPage()
        : m_window(::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 844, 588, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr))
    {
        m_view.SetDocument(&m_document);
        m_document.SetView(&m_view);
    }
    ~CBenchPage() { ::DestroyWindow(m_window); }
    CBenchPage(const CBenchPage&) = delete;
    CBenchPage& operator=(const CBenchPage&) = delete;

    // The background, the corner pieces and the first `stickers` stickers,
    // a third of them flipped, overlapping in rows; false when the page
    // could not be built.
    bool Build(int stickers)
    {
        if (!m_document.LoadPageContent(m_window, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable()))
            return false;
        for (int i = 0; i < stickers; ++i) {
            const POINT at = {(i % 10) * 75 - 20, (i / 10) * 52 - 20};
            CSprite* sprite = m_document.AddSprite(StickerImageName(i), i, &at);
            if (sprite == nullptr)
                return false;
            if (i % 3 == 0)
                sprite->SetFlip(true);
        }
        m_view.FlushDirty(m_window);
        return true;
    }

    HWND Window() const { return m_window; }
    CAnimDoc& Document() { return m_document; }
    CAnimView& View() { return m_view; }
    RECT Whole() const { return m_view.GetBuffer()->GetRect(); }
    ReadBytes Reads(const RECT& area) { return CountReads(m_document.GetSprites(), Whole(), area); }

    void Compose(const RECT* area) { m_view.Compose(area); }

private:
    HWND m_window;
    CAnimDoc m_document;
    CAnimView m_view;
};

void PrintReads(const std::string& name, const ReadBytes& bytes)
{
    std::printf("%s_page_bytes: %u\n%s_opaque_sticker_bytes: %u\n%s_visible_sticker_bytes: %u\n", name.c_str(),
                static_cast<unsigned>(bytes.page), name.c_str(), static_cast<unsigned>(bytes.opaqueStickers),
                name.c_str(), static_cast<unsigned>(bytes.visibleStickers));
}

// The whole page, for each number of stickers; the full figures at the most
// stickers.
bool MeasureWholePages(const std::string& prefix, CBenchPage& page)
{
    for (int stickers : kStickerCounts) {
        if (!page.Build(stickers))
            return false;
        const RECT whole = page.Whole();
        const ReadBytes bytes = page.Reads(whole);
        const size_t pageBytes = page.View().GetBuffer()->GetByteSize();
        const double timing = stickers == kMostStickers ? kTiming : kTiming / 2;
        const Ratios composed =
            CompareWithMemcpy(bytes.Compose(), pageBytes, [&] { page.Compose(nullptr); }, timing);
        PrintMedians(prefix + "compose_full", stickers, composed);
        if (stickers == kMostStickers) {
            std::printf("%ssprites: %d\n", prefix.c_str(), page.Document().GetSprites().Count());
            PrintReads(prefix + "full", bytes);
            std::printf("%scompose_full_read_bytes: %u\n", prefix.c_str(), static_cast<unsigned>(bytes.Compose()));
            PrintRatios(prefix + "compose_full", composed);
        }
    }
    return true;
}

void MeasureDrag(const std::string& prefix, CBenchPage& page)
{
    const ReadBytes bytes = page.Reads(kDrag);
    PrintReads(prefix + "drag", bytes);
    std::printf("%sdrag_compose_read_bytes: %u\n", prefix.c_str(), static_cast<unsigned>(bytes.Compose()));
    PrintRatios(prefix + "drag_compose",
                CompareWithMemcpy(bytes.Compose(), bytes.page, [&] { page.Compose(&kDrag); }));
}

// Where the time goes: the background's copy alone and the stickers alone,
// into the page buffer (a DIB section) and into plain memory; a drag step;
// a page switch.
void MeasureParts(CBenchPage& page, bool dragOnly)
{
    CAnimDoc& document = page.Document();
    const RECT whole = page.Whole();
    CPackedDIB& background = *document.GetBackground();
    CPackedDIB plain(whole.right, whole.bottom);
    const struct
    {
        const char* background;
        const char* stickers;
        const RECT& area;
        CPackedDIB& to;
    } parts[] = {{"compose_background_us", "compose_stickers_us", whole, *page.View().GetBuffer()},
                 {"compose_background_plain_us", "compose_stickers_plain_us", whole, plain},
                 {"drag_background_us", "drag_stickers_us", kDrag, *page.View().GetBuffer()}};
    for (const auto& part : parts) {
        if (dragOnly && &part.area != &kDrag)
            continue;
        std::vector<double> copies, draws;
        for (int run = 0; run < kRuns; ++run) {
            copies.push_back(1e6 * PerCall(
                                       [&] {
                                           background.Blit(&part.to, part.area.left, part.area.top,
                                                           part.area.right - part.area.left,
                                                           part.area.bottom - part.area.top, part.area.left,
                                                           part.area.top, CPackedDIB::kNoColourKey);
                                       },
                                       kTiming));
            draws.push_back(1e6 * PerCall(
                                      [&] {
                                          document.GetSprites().ForEachFromBottom(
                                              [&](CSprite& sprite) { sprite.Draw(part.to, &part.area); });
                                      },
                                      kTiming));
        }
        Print(part.background, copies);
        Print(part.stickers, draws);
    }

    std::vector<double> steps;
    for (int run = 0; run < kRuns; ++run) {
        steps.push_back(1e6 * PerCall(
                                  [&] {
                                      page.View().AddDirtyRect(kDrag);
                                      page.View().FlushDirty(page.Window());
                                  },
                                  kTiming));
    }
    Print("drag_step_us", steps);

    if (!dragOnly) {
        std::vector<double> switches;
        for (int run = 0; run < kRuns; ++run) {
            const double start = Now();
            document.SwitchPage(CAnimDoc::kSame);
            page.View().FlushDirty(page.Window());
            switches.push_back(1e3 * (Now() - start));
        }
        std::printf("page_switch_sprites: %d\n", document.GetSprites().Count());
        Print("page_switch_ms", switches);
    }
}

// The folder of a built album: the one given, or the build's dist folder
// two folders up from the benchmark.
std::string DistFolder(int argc, char** argv)
{
    if (argc > 1)
        return argv[1];
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    for (int up = 0; up < 3 && folder.find_last_of('\\') != std::string::npos; ++up)
        folder.erase(folder.find_last_of('\\'));
    return folder + "\\dist";
}

}  // namespace

int main(int argc, char** argv)
{
    const char* only = std::getenv("PLAKORA_BENCH_ONLY");
    const bool dragOnly = only != nullptr && std::strcmp(only, "drag") == 0;
    const int pageNumber = g_pageSelector.CurrentPage();
    {
        CBenchArt art;
        art.DrawTestArt(pageNumber);
        CBenchPage page;
        if (const char* calls = std::getenv("PLAKORA_BENCH_DRAG_CALLS")) {
            if (!page.Build(kMostStickers))
                return 1;
            for (int call = std::atoi(calls); call > 0; --call)
                page.Compose(&kDrag);
            return 0;
        }
        if (!dragOnly && !MeasureWholePages("", page))
            return 1;
        if (!page.Build(kMostStickers))
            return 1;
        MeasureDrag("", page);
        MeasureParts(page, dragOnly);
    }

    // The album's own pictures: a new document, so that no image read for
    // the test art is shared with them.
    const std::string dist = DistFolder(argc, argv);
    CBenchArt art;
    if (!art.CopyArt(dist, pageNumber)) {
        std::printf("art: none in %s\n", dist.c_str());
        return 0;
    }
    std::printf("art: %s\n", dist.c_str());
    CBenchPage page;
    if (!dragOnly && !MeasureWholePages("art_", page))
        return 1;
    if (!page.Build(kMostStickers))
        return 1;
    MeasureDrag("art_", page);
    return 0;
}
