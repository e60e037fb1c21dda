#include "pages/AnimDoc.h"

#include "files/File.h"
#include "files/SafeSave.h"
#include "graphics/SharedImages.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "support/Log.h"

#include <memory>

namespace {

const char kPageFileTag[] = "PLAKORA2";
const char kWrongText[] = "CAnimDoc::ReadSprites: file text is wrong";
const char kWrongVersion[] = "CAnimDoc::ReadSprites: file version number is wrong";

// While an album document lives, each sticker image and corner-piece image
// is read once and shared by all its sprites. A plain pointer, so that no
// order of static destructors at exit can matter.
CSharedImages* g_pAlbumImages = nullptr;

}  // namespace

CAnimDoc::~CAnimDoc()
{
    CSprite::ShareImages(nullptr);
    delete g_pAlbumImages;
    g_pAlbumImages = nullptr;
}

bool CAnimDoc::LoadPageContent(HWND window, const char* backgroundName, const CornerPieceRecord* cornerTable)
{
    m_hWindow = window;
    if (g_pAlbumImages == nullptr) {
        g_pAlbumImages = new CSharedImages(kStickerCount + kCornerPieceCount);
        CSprite::ShareImages(g_pAlbumImages);
    }
    // Corner pieces go only onto the page whose background came: otherwise
    // they would pile up on the page that stayed.
    if (!SetBackgroundFromFile(window, backgroundName))
        return false;
    if (cornerTable != nullptr) {
        for (int i = 0; i < kCornerPieceCount; ++i)
            AddCornerPiece(cornerTable[i]);
    }
    return true;
}

void CAnimDoc::SwitchPage(int direction)
{
    SavePage();
    const int32_t leaving = g_pageSelector.CurrentPage();
    if (direction == kNext)
        g_pageSelector.NextPage();
    else if (direction == kPrevious)
        g_pageSelector.PreviousPage();

    if (!LoadPageContent(m_hWindow, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable())) {
        // The new page cannot be shown: stay on the old one, whole, rather
        // than let its stickers mix with the new page's and be saved there.
        WriteLog("CAnimDoc::SwitchPage: page %i cannot be shown, staying on page %i",
                 static_cast<int>(g_pageSelector.CurrentPage()), static_cast<int>(leaving));
        while (g_pageSelector.CurrentPage() != leaving)
            g_pageSelector.NextPage();
        return;
    }
    LoadPage();
}

std::string CAnimDoc::CurrentPageFilePath() const
{
    return CFile::MakePath(PageFileName(g_pageSelector.CurrentPage()));
}

void CAnimDoc::SavePage()
{
    WriteSprites(CurrentPageFilePath());
}

void CAnimDoc::LoadPage()
{
    ReadSprites(CurrentPageFilePath());
}

bool CAnimDoc::WriteSprites(const std::string& fullPath)
{
    CSpriteList& sprites = GetSprites();
    try {
        CSafeSave::Write(fullPath, [&sprites](COutArchive& archive) {
            archive.WriteString(kPageFileTag);
            archive.WriteInt(kPageFileVersion);
            // Bottom first, so reading the records back in order rebuilds the
            // stack; corner pieces (layers under 10) come from the data files.
            for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
                if (sprite->GetLayer() >= CSprite::kNewLayer)
                    sprite->Serialize(archive);
            }
        });
    } catch (...) {
        return false;
    }
    return true;
}

bool CAnimDoc::ReadSprites(const std::string& fullPath)
{
    WriteLog("CAnimDoc::ReadSprites: ***********Start Here***********");
    CSprite holder;
    try {
        CInArchive archive(fullPath);
        if (archive.ReadString() != kPageFileTag)
            throw CArchiveError(kWrongText);
        if (archive.ReadInt() != kPageFileVersion)
            throw CArchiveError(kWrongVersion);

        // There is no count: the records run until one cannot be read, which
        // at the end of a good file is the "unexpected end of file".
        for (;;) {
            try {
                holder.DeSerialize(archive);
            } catch (const CArchiveError& e) {
                WriteLog("%s", e.what());
                break;
            } catch (...) {
                WriteLog("DeSerialize: catch exception");
                break;
            }
            const int32_t number = holder.GetNumber();
            const char* imageName = StickerImageName(number);
            if (imageName == nullptr) {
                // A damaged record: no sticker has that number. The records
                // after it may still be good.
                WriteLog("CAnimDoc::ReadSprites: no sticker %i", static_cast<int>(number));
                continue;
            }
            const POINT position = {holder.GetX(), holder.GetY()};
            CSprite* sprite = AddSprite(imageName, number, &position);
            if (sprite != nullptr)
                sprite->SetFlip(holder.IsFlipped());
        }
    } catch (...) {
        // A missing file or a wrong header: the page has no stickers.
        return false;
    }
    WriteLog("CAnimDoc::ReadSprites: END");
    return true;
}
