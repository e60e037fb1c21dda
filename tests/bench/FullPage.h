#pragma once

#include "bench/AlbumFolder.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDoc.h"
#include "pages/Catalogue.h"
#include "view/AnimView.h"

#include <windows.h>

// The page benchmarks' album: a program folder of its own with the three
// backgrounds, a corner image and 100 round stickers of 120 x 120, and page
// 1 shown holding all of them, each change told to the document.
class CFullPage
{
public:
    CFullPage()
    {
        for (int page = 0; page < kPageCount; ++page)
            m_folder.Write(BackgroundName(page), fixtures::PackedFile(844, 588, [](LONG x, LONG y) {
                               return static_cast<DWORD>(x ^ y);
                           }));
        m_folder.Write("\\data2\\m0002.dat", fixtures::PackedFile(32, 8, [](LONG, LONG) { return fixtures::kWhite; }));
        for (int number = 0; number < 100; ++number)
            m_folder.Write(StickerImageName(number), fixtures::PackedFile(120, 120, [](LONG x, LONG y) {
                               const LONG dx = x - 60, dy = y - 60;
                               return dx * dx + dy * dy < 58 * 58 ? 0x00336699u : fixtures::kMagenta;
                           }));
        m_view.SetDocument(&m_document);
        m_document.SetView(&m_view);
    }
    CFullPage(const CFullPage&) = delete;
    CFullPage& operator=(const CFullPage&) = delete;

    // Page 1's background and corner pieces, and no sticker yet; false when
    // the page could not be built.
    bool BuildEmpty() { return m_document.LoadPageContent(nullptr, BackgroundName(1), CornerPieceTable()); }

    // False when the page could not be built.
    bool Build()
    {
        if (!BuildEmpty())
            return false;
        m_document.LoadPage();
        for (int i = 0; i < 100; ++i) {
            const POINT at = {(i % 10) * 75 - 20, (i / 10) * 52 - 20};
            m_document.AddSprite(StickerImageName(i), i, &at);
        }
        m_document.StickersChanged();
        return true;
    }

    CAnimDoc& Document() { return m_document; }
    std::string PathOf(const char* relativeName) const { return m_folder.PathOf(relativeName); }

private:
    CAlbumFolder m_folder;
    CAnimDoc m_document;
    CAnimView m_view;
};
