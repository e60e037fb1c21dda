#include "pages/AnimDoc.h"

#include "files/File.h"
#include "files/SafeSave.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "support/Log.h"

#include <memory>
#include <vector>

namespace {

const char kPageFileTag[] = "PLAKORA2";
const char kWrongText[] = "CAnimDoc::ReadSprites: file text is wrong";
const char kWrongVersion[] = "CAnimDoc::ReadSprites: file version number is wrong";

}  // namespace

CAnimDoc::~CAnimDoc() = default;

bool CAnimDoc::LoadPageContent(HWND window, const char* backgroundName, const CornerPieceRecord* cornerTable)
{
    m_hWindow = window;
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
    StickersChanged();
    WriteSprites(CurrentPageFilePath());
}

void CAnimDoc::LoadPage()
{
    ReadSprites(CurrentPageFilePath());
    StickersChanged();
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
            AddStickerFromRecord(holder.GetNumber(), holder.GetX(), holder.GetY(), holder.IsFlipped());
        }
    } catch (...) {
        // A missing file or a wrong header: the page has no stickers.
        return false;
    }
    WriteLog("CAnimDoc::ReadSprites: END");
    return true;
}

CSprite* CAnimDoc::AddStickerFromRecord(int32_t number, int32_t x, int32_t y, bool flipped)
{
    const char* imageName = StickerImageName(number);
    if (imageName == nullptr) {
        // A damaged record: no sticker has that number. The records after it
        // may still be good.
        WriteLog("CAnimDoc::ReadSprites: no sticker %i", static_cast<int>(number));
        return nullptr;
    }
    const POINT position = {x, y};
    CSprite* sprite = AddSprite(imageName, number, &position);
    if (sprite != nullptr)
        sprite->SetFlip(flipped);
    return sprite;
}

CStickerRecords CAnimDoc::TakeRecords()
{
    CStickerRecords records;
    CSpriteList& sprites = GetSprites();
    for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
        if (sprite->GetLayer() >= CSprite::kNewLayer)
            records.push_back(CStickerRecord{sprite->GetNumber(), sprite->GetX(), sprite->GetY(), sprite->GetLayer(),
                                             sprite->IsFlipped() ? 1 : 0});
    }
    return records;
}

void CAnimDoc::ShowRecords(const CStickerRecords& records)
{
    // Every sticker goes and the records' come, bottom first, each on top;
    // the corner pieces stay as they are.
    CSpriteList& sprites = GetSprites();
    std::vector<CSprite*> stickers;
    for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
        if (sprite->GetLayer() >= CSprite::kNewLayer)
            stickers.push_back(sprite);
    }
    for (CSprite* sticker : stickers) {
        sticker->Invalidate(sticker->GetRect());
        delete sprites.Remove(sticker);
    }
    for (const CStickerRecord& record : records)
        AddStickerFromRecord(record.number, record.x, record.y, record.flipped != 0);
}

void CAnimDoc::StickersChanged()
{
    History().Record(TakeRecords());
}

bool CAnimDoc::Undo()
{
    StickersChanged();
    if (!History().CanUndo())
        return false;
    ShowRecords(History().Undo());
    return true;
}

CAnimDoc::RedoResult CAnimDoc::Redo(int32_t spriteLimit)
{
    StickersChanged();
    CPageHistory& history = History();
    if (!history.CanRedo())
        return kNothingToRedo;
    const size_t others = static_cast<size_t>(GetSprites().Count()) - history.Current().size();
    if (others + history.NextRedo().size() > static_cast<size_t>(spriteLimit))
        return kRedoRefused;
    ShowRecords(history.Redo());
    return kRedone;
}

void CAnimDoc::RevertToLastStep()
{
    if (History().Knows())
        ShowRecords(History().Current());
}
