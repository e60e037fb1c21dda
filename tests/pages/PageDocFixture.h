#pragma once

#include "files/File.h"
#include "graphics/ImageFixtures.h"
#include "pages/AnimDoc.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// The page document's tests, shared by the tests of the document alone and
// those that drive it through the page view.
namespace pagefixtures {

using fixtures::Bytes;

// The sticker numbers whose images exist in the test's data folder.
const int kSticker0 = 0;    // s0101, 6 x 4
const int kSticker2 = 2;    // s0103, 5 x 5
const int kSticker3 = 3;    // s0104, 4 x 4
const int kSticker29 = 29;  // s0202, 5 x 5

inline Bytes PageFile(std::initializer_list<std::vector<int32_t>> records, const char* tag = "PLAKORA2",
               int32_t version = 512)
{
    Bytes bytes;
    testfiles::AppendString(bytes, tag);
    testfiles::AppendInt(bytes, version);
    for (const auto& record : records)
        for (int32_t v : record)
            testfiles::AppendInt(bytes, v);
    return bytes;
}

// A program folder with the three backgrounds, the corner image and a few
// sticker images, a document linked to the view the test brings, and page
// 1 current.
class PageDocTest : public fixtures::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        ::CreateDirectoryA(m_folder.PathOf("save2").c_str(), nullptr);
        for (int page = 0; page < kPageCount; ++page)
            WriteData(BackgroundName(page), fixtures::PackedFile(40, 30, [page](LONG, LONG) { return 0x101010u * (page + 1); }));
        WriteData("\\data2\\m0002.dat", fixtures::PackedFile(32, 8, [](LONG x, LONG) {
                      return x % 8 < 4 ? fixtures::kWhite : fixtures::kMagenta;
                  }));
        WriteSticker(kSticker0, 6, 4);
        WriteSticker(kSticker2, 5, 5);
        WriteSticker(kSticker3, 4, 4);
        WriteSticker(kSticker29, 5, 5);
        while (g_pageSelector.CurrentPage() != 1)
            g_pageSelector.NextPage();
        LinkView();
    }

    void TearDown() override
    {
        g_programFolder.clear();
        LoggedTest::TearDown();
    }

    void WriteData(const char* name, const Bytes& bytes) { TempFolder::WriteBytes(m_folder.Path() + name, bytes); }
    void WriteSticker(int number, LONG width, LONG height)
    {
        WriteData(StickerImageName(number), fixtures::PackedFile(width, height, [number](LONG x, LONG y) {
                      return x == 0 && y == 0 ? fixtures::kMagenta : 0x00200000u + static_cast<DWORD>(number);
                  }));
    }

    std::string PagePath(int page) const { return CFile::MakePath(PageFileName(page)); }

    // A folder that is not empty: nothing can take or remove its name.
    static void BlockName(const std::string& path)
    {
        ::CreateDirectoryA(path.c_str(), nullptr);
        TempFolder::WriteBytes(path + "\\inside", {1});
    }

    // The copies kept aside beside the page file, oldest first.
    std::vector<std::string> KeptCopies(int page) const
    {
        std::vector<std::string> copies;
        const std::string path = PagePath(page);
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((path + ".damaged-*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                copies.push_back(m_folder.PathOf(std::string("save2\\") + found.cFileName));
            while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }
    void RemoveKeptCopies(int page) const
    {
        for (const std::string& copy : KeptCopies(page))
            TempFolder::RemoveTree(copy);
    }
    // The one copy kept aside; empty when there is none or more.
    Bytes KeptCopy(int page) const
    {
        const std::vector<std::string> copies = KeptCopies(page);
        return copies.size() == 1 ? TempFolder::ReadBytes(copies[0]) : Bytes();
    }

    void BuildPage() { ASSERT_TRUE(m_doc.LoadPageContent(nullptr, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable())); }

    CSprite* Add(int number, LONG x, LONG y, bool flipped = false)
    {
        const POINT at = {x, y};
        CSprite* sprite = m_doc.AddSprite(StickerImageName(number), number, &at);
        if (sprite != nullptr)
            sprite->SetFlip(flipped);
        return sprite;
    }

    struct Sticker
    {
        int32_t number, x, y, layer;
        bool flipped;
        bool operator==(const Sticker& o) const
        {
            return number == o.number && x == o.x && y == o.y && layer == o.layer && flipped == o.flipped;
        }
    };

    // The stickers on the page, top first; corner pieces left out.
    std::vector<Sticker> Stickers() { return Stickers(m_doc); }
    static std::vector<Sticker> Stickers(CAnimDocBase& doc)
    {
        std::vector<Sticker> stickers;
        CSpriteList& list = doc.GetSprites();
        for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
            if (s->GetLayer() >= CSprite::kNewLayer)
                stickers.insert(stickers.begin(), {s->GetNumber(), s->GetX(), s->GetY(), s->GetLayer(), s->IsFlipped()});
        }
        return stickers;
    }

    bool LoggedInOrder(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> lines = LogLines();
        size_t at = 0;
        for (const std::string& line : lines) {
            if (at < expected.size() && line == expected[at])
                ++at;
        }
        return at == expected.size();
    }

    // Gives the document its view; the view is the test's own.
    virtual void LinkView() = 0;

    CAnimDoc m_doc;
};

// The history of a page as the program builds it: page file read, then
// each change told to the document once it is complete.
template <class DocTest>
class PageHistoryFixture : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        this->BuildPage();
        this->m_doc.LoadPage();
    }

    void Change(const std::function<void()>& change)
    {
        change();
        this->m_doc.StickersChanged();
        m_states.push_back(this->Stickers());
    }

    const CPageHistory& History() const { return this->m_doc.CurrentHistory(); }

    // The page after each change, the page as read first.
    std::vector<std::vector<PageDocTest::Sticker>> m_states{{}};
};

}  // namespace pagefixtures
