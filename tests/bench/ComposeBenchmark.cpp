// Prints how long the page view's drawing takes, one figure a line as
// `name: value`, each as the min, median and max of several runs:
//
//   compose_full_*      the whole 844 x 588 page with 100 stickers of about
//                       120 x 120 (a third of them flipped) and the corner
//                       pieces, in microseconds and as a ratio to a memcpy of
//                       the bytes it touches (the page buffer and every
//                       sticker pixel read), measured in the same run;
//   drag_compose_*      one 150 x 150 rectangle of that page, the same way;
//   drag_step_us        that rectangle composed and copied to a window;
//   page_switch_ms      the page saved and built again from its files (the
//                       background, the corner pieces, 100 stickers) and
//                       flushed to the window, by the album's own document.
//
//   tools/wine-run build/tests/bench/compose_benchmark.exe
//
// PLAKORA_BENCH_ONLY=drag in the environment measures only the drag figures
// and their parts, for quicker experiments. PLAKORA_BENCH_DRAG_CALLS=n only
// composes the drag rectangle n times, for a counter such as perf stat's
// instructions, which the machine's load does not change: the difference
// between two counts over the difference of their n is one compose.

#include "bench/PerCall.h"
#include "common/TempFolder.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDoc.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "base/FileManager.h"
#include "view/AnimView.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int kRuns = 7;

class Memcpy
{
public:
    explicit Memcpy(size_t bytes) : m_from(bytes, 1), m_to(bytes) {}
    double PerCall()
    {
        return ::PerCall([this] {
            std::memcpy(m_to.data(), m_from.data(), m_from.size());
            // Keeps the copy from being optimised away.
            m_from[m_from.size() / 2] = static_cast<unsigned char>(m_to[m_from.size() / 3] + 1);
        });
    }

private:
    std::vector<unsigned char> m_from, m_to;
};

void Print(const char* name, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s_min: %.3f\n%s_median: %.3f\n%s_max: %.3f\n", name, values.front(), name,
                values[values.size() / 2], name, values.back());
}

// The bytes a compose of the area touches: the buffer's pixels in it and
// every sprite pixel read for it.
size_t TouchedBytes(CSpriteList& sprites, const RECT& area)
{
    size_t pixels = static_cast<size_t>(area.right - area.left) * static_cast<size_t>(area.bottom - area.top);
    for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
        RECT part;
        const RECT rect = sprite->GetRect();
        if (::IntersectRect(&part, &rect, &area))
            pixels += static_cast<size_t>(part.right - part.left) * static_cast<size_t>(part.bottom - part.top);
    }
    return 3 * pixels;
}

// A compose against its memcpy, run after run.
template <typename Work>
void CompareWithMemcpy(const char* name, const char* ratioName, size_t bytes, Work work)
{
    Memcpy copy(bytes);
    std::vector<double> times, ratios;
    for (int run = 0; run < kRuns; ++run) {
        const double seconds = PerCall(work);
        ratios.push_back(seconds / copy.PerCall());
        times.push_back(seconds * 1e6);
    }
    Print(name, times);
    Print(ratioName, ratios);
}

}  // namespace

int main()
{
    const char* only = std::getenv("PLAKORA_BENCH_ONLY");
    const bool dragOnly = only != nullptr && std::strcmp(only, "drag") == 0;
    TempFolder folder;
    g_programFolder = folder.Path();
    ::CreateDirectoryA(folder.PathOf("data2").c_str(), nullptr);
    ::CreateDirectoryA(folder.PathOf("save2").c_str(), nullptr);
    const int page = g_pageSelector.CurrentPage();
    TempFolder::WriteBytes(folder.Path() + BackgroundName(page), fixtures::PackedFile(844, 588, [](LONG x, LONG y) {
                               return static_cast<DWORD>((x * 7 + y * 13) & 0xFFFFFF);
                           }));
    TempFolder::WriteBytes(folder.Path() + CornerPieceTable()[0].fileName, fixtures::PackedFile(32, 8, [](LONG x, LONG y) {
                               return x % 8 + y < 6 ? fixtures::kMagenta : fixtures::kWhite;
                           }));
    // Round stickers, opaque inside and the key colour outside, as the art is.
    const int stickers = 100;
    for (int n = 0; n < stickers; ++n) {
        const LONG size = 112 + n % 17, radius = size / 2 - 2;
        TempFolder::WriteBytes(folder.Path() + StickerImageName(n), fixtures::PackedFile(size, size, [=](LONG x, LONG y) {
                                   const LONG dx = x - size / 2, dy = y - size / 2;
                                   return dx * dx + dy * dy < radius * radius ? 0x00336699u + static_cast<DWORD>(x + n)
                                                                              : fixtures::kMagenta;
                               }));
    }

    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 844, 588, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    CAnimDoc document;
    CAnimView view;
    view.SetDocument(&document);
    document.SetView(&view);
    if (!document.LoadPageContent(window, BackgroundName(page), CornerPieceTable()))
        return 1;
    for (int i = 0; i < stickers; ++i) {
        const POINT at = {(i % 10) * 75 - 20, (i / 10) * 52 - 20};
        CSprite* sprite = document.AddSprite(StickerImageName(i), i, &at);
        if (sprite != nullptr && i % 3 == 0)
            sprite->SetFlip(true);
    }
    view.FlushDirty(window);
    std::printf("sprites: %d\n", document.GetSprites().Count());

    const RECT whole = view.GetBuffer()->GetRect();
    const size_t wholeBytes = TouchedBytes(document.GetSprites(), whole);
    std::printf("compose_full_touched_bytes: %u\n", static_cast<unsigned>(wholeBytes));
    if (!dragOnly)
        CompareWithMemcpy("compose_full_us", "compose_full_vs_memcpy_touched", wholeBytes,
                          [&] { view.Compose(nullptr); });

    const RECT drag = {300, 200, 450, 350};
    if (const char* calls = std::getenv("PLAKORA_BENCH_DRAG_CALLS")) {
        for (int call = std::atoi(calls); call > 0; --call)
            view.Compose(&drag);
        return 0;
    }
    const size_t dragBytes = TouchedBytes(document.GetSprites(), drag);
    std::printf("drag_touched_bytes: %u\n", static_cast<unsigned>(dragBytes));
    CompareWithMemcpy("drag_compose_us", "drag_compose_vs_memcpy_touched", dragBytes, [&] { view.Compose(&drag); });

    // Where the time goes: the background's copy alone and the stickers
    // alone, into the page buffer (a DIB section) and into plain memory.
    CPackedDIB& background = *document.GetBackground();
    CPackedDIB plain(whole.right, whole.bottom);
    const struct {
        const char* background;
        const char* stickers;
        const RECT& area;
        CPackedDIB& to;
    } parts[] = {{"compose_background_us", "compose_stickers_us", whole, *view.GetBuffer()},
                 {"compose_background_plain_us", "compose_stickers_plain_us", whole, plain},
                 {"drag_background_us", "drag_stickers_us", drag, *view.GetBuffer()}};
    for (const auto& part : parts) {
        if (dragOnly && &part.area != &drag)
            continue;
        std::vector<double> copies, draws;
        for (int run = 0; run < kRuns; ++run) {
            copies.push_back(1e6 * PerCall([&] {
                background.Blit(&part.to, part.area.left, part.area.top, part.area.right - part.area.left,
                                part.area.bottom - part.area.top, part.area.left, part.area.top,
                                CPackedDIB::kNoColourKey);
            }));
            draws.push_back(1e6 * PerCall([&] {
                document.GetSprites().ForEachFromBottom([&](CSprite& sprite) { sprite.Draw(part.to, &part.area); });
            }));
        }
        Print(part.background, copies);
        Print(part.stickers, draws);
    }

    std::vector<double> steps;
    for (int run = 0; run < kRuns; ++run) {
        steps.push_back(1e6 * PerCall([&] {
            view.AddDirtyRect(drag);
            view.FlushDirty(window);
        }));
    }
    Print("drag_step_us", steps);

    if (!dragOnly) {
        std::vector<double> switches;
        for (int run = 0; run < kRuns; ++run) {
            const double start = Now();
            document.SwitchPage(CAnimDoc::kSame);
            view.FlushDirty(window);
            switches.push_back(1e3 * (Now() - start));
        }
        std::printf("page_switch_sprites: %d\n", document.GetSprites().Count());
        Print("page_switch_ms", switches);
    }

    ::DestroyWindow(window);
    g_programFolder.clear();
    return 0;
}
