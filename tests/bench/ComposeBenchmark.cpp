// Prints how long composing the page takes: the whole 844 x 588 page with
// 100 stickers of about 120 x 120 on it, and one dragged 150 x 150 rectangle
// composed and copied to a window, each per operation and as a ratio to a
// plain memcpy of the same number of bytes, measured in the same run.
//
//   tools/wine-run build/tests/bench/compose_benchmark.exe

#include "bench/PerCall.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDocBase.h"
#include "support/FileManager.h"
#include "view/AnimView.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double MemcpyPerCall(size_t bytes)
{
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    return PerCall([&] {
        std::memcpy(to.data(), from.data(), bytes);
        // Keep the copy from being optimised away.
        from[bytes / 2] = static_cast<unsigned char>(to[bytes / 3] + 1);
    });
}

void Report(const char* what, double seconds, double memcpySeconds)
{
    std::printf("%-44s %9.1f us per operation, %6.1f x memcpy of the same bytes (%.1f us)\n", what,
                seconds * 1e6, seconds / memcpySeconds, memcpySeconds * 1e6);
}

}  // namespace

int main()
{
    TempFolder folder;
    g_programFolder = folder.Path();
    ::CreateDirectoryA(folder.PathOf("data2").c_str(), nullptr);
    // A round sticker: opaque inside, the key colour outside, as the art is.
    TempFolder::WriteBytes(folder.PathOf("data2\\sticker.dat"), fixtures::PackedFile(120, 120, [](LONG x, LONG y) {
                               const LONG dx = x - 60, dy = y - 60;
                               return dx * dx + dy * dy < 58 * 58 ? 0x00336699u + static_cast<DWORD>(x) : fixtures::kMagenta;
                           }));

    CAnimDocBase document;
    CAnimView view;
    view.SetDocument(&document);
    document.SetView(&view);
    auto page = std::make_unique<CPackedDIB>(844, 588);
    fixtures::Fill(*page, [](LONG x, LONG y) { return static_cast<DWORD>((x * 7 + y * 13) & 0xFFFFFF); });
    if (!document.SetBackground(nullptr, page.get()))
        return 1;
    page.release();
    for (int i = 0; i < 100; ++i) {
        const POINT at = {(i % 10) * 75 - 20, (i / 10) * 52 - 20};
        CSprite* sprite = document.AddSprite("\\data2\\sticker.dat", i, &at);
        if (sprite != nullptr && i % 3 == 0)
            sprite->SetFlip(true);
    }

    const CPackedDIB& buffer = *view.GetBuffer();
    std::printf("page %ld x %ld, %d sprites (4 corner pieces left out)\n", buffer.Width(), buffer.Height(),
                document.GetSprites().Count());

    Report("compose the whole page, 100 stickers", PerCall([&] { view.Compose(nullptr); }),
           MemcpyPerCall(buffer.GetByteSize()));

    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 844, 588, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    const RECT drag = {300, 200, 450, 350};
    Report("compose and copy one dragged 150 x 150 area", PerCall([&] {
               view.AddDirtyRect(drag);
               view.FlushDirty(window);
           }),
           MemcpyPerCall(150 * 150 * 3));
    ::DestroyWindow(window);
    g_programFolder.clear();
    return 0;
}
