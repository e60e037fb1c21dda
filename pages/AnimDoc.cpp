#include "pages/AnimDoc.h"

#include "files/File.h"
#include "files/SafeSave.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "support/Log.h"

#include <memory>

namespace {

const char kPageFileTag[] = "PLAKORA2";
const char kWrongText[] = "CAnimDoc::ReadSprites: file text is wrong";
const char kWrongVersion[] = "CAnimDoc::ReadSprites: file version number is wrong";

// Blue, green, red: a warm off-white that any sticker stands out on.
const BYTE kPlainBackground[3] = {0xE6, 0xF4, 0xFA};

std::unique_ptr<CPackedDIB> PlainBackground()
{
    auto image = std::make_unique<CPackedDIB>(32, 32);
    if (!image->Create(kPageWidth, kPageHeight))
        return nullptr;
    for (LONG y = 0; y < kPageHeight; ++y) {
        BYTE* pixel = image->PixelAddress(0, y);
        for (LONG x = 0; x < kPageWidth; ++x, pixel += 3) {
            pixel[0] = kPlainBackground[0];
            pixel[1] = kPlainBackground[1];
            pixel[2] = kPlainBackground[2];
        }
    }
    return image;
}

}  // namespace

CAnimDoc::~CAnimDoc() = default;

bool CAnimDoc::LoadPageContent(HWND window, const char* backgroundName, const CornerPieceRecord* cornerTable)
{
    m_hWindow = window;
    auto image = std::make_unique<CPackedDIB>(32, 32);
    if (!image->LoadFile(backgroundName)) {
        // The page still works: its stickers are shown and saved.
        WriteLog("CAnimDoc::LoadPageContent: background %s cannot be read, the page gets a plain one", backgroundName);
        image = PlainBackground();
    }
    // Corner pieces go only onto the page whose background came: otherwise
    // they would pile up on the page that stayed.
    if (!SetOwnedBackground(window, std::move(image)))
        return false;
    if (cornerTable != nullptr) {
        for (int i = 0; i < kCornerPieceCount; ++i)
            AddCornerPiece(cornerTable[i]);
    }
    return true;
}

bool CAnimDoc::BuildCurrentPage()
{
    if (!LoadPageContent(m_hWindow, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable()))
        return false;
    LoadPage();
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

    if (!BuildCurrentPage()) {
        // The new page cannot be shown: stay on the old one, whole, rather
        // than let its stickers mix with the new page's and be saved there.
        WriteLog("CAnimDoc::SwitchPage: page %i cannot be shown, staying on page %i",
                 static_cast<int>(g_pageSelector.CurrentPage()), static_cast<int>(leaving));
        while (g_pageSelector.CurrentPage() != leaving)
            g_pageSelector.NextPage();
        // The refused background took the old page's sprites with it; they
        // come back from what was just saved. Should the view refuse this
        // page too, it has no background and no save touches its file.
        BuildCurrentPage();
    }
}

std::string CAnimDoc::CurrentPageFilePath() const
{
    return CFile::MakePath(PageFileName(g_pageSelector.CurrentPage()));
}

void CAnimDoc::SavePage()
{
    const int32_t current = g_pageSelector.CurrentPage();
    const bool built = GetBackground() != nullptr;
    if (built)
        SaveRecords(current, CurrentRecords());
    else
        WriteLog("CAnimDoc::SavePage: page %i is not built, its file stays as it is", static_cast<int>(current));

    std::vector<int32_t> others;
    for (const auto& entry : m_unsaved) {
        if (!built || entry.first != current)
            others.push_back(entry.first);
    }
    for (int32_t page : others) {
        const Records records = m_unsaved[page];
        SaveRecords(page, records);
    }
}

void CAnimDoc::SaveRecords(int32_t page, const Records& records)
{
    if (WritePageFile(CFile::MakePath(PageFileName(page)), records)) {
        m_unsaved.erase(page);
        return;
    }
    WriteLog("CAnimDoc::SavePage: page %i is kept in memory until it can be saved", static_cast<int>(page));
    m_unsaved[page] = records;
}

void CAnimDoc::LoadPage()
{
    const auto unsaved = m_unsaved.find(g_pageSelector.CurrentPage());
    if (unsaved == m_unsaved.end()) {
        ReadSprites(CurrentPageFilePath());
        return;
    }
    WriteLog("CAnimDoc::LoadPage: page %i comes from memory, its file could not be saved",
             static_cast<int>(unsaved->first));
    const Records records = unsaved->second;
    for (const Record& record : records)
        AddSticker(record);
}

CAnimDoc::Records CAnimDoc::CurrentRecords()
{
    // Bottom first, so reading the records back in order rebuilds the
    // stack; corner pieces (layers under 10) come from the data files.
    Records records;
    CSpriteList& sprites = GetSprites();
    for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
        if (sprite->GetLayer() >= CSprite::kNewLayer)
            records.push_back({sprite->GetNumber(), {sprite->GetX(), sprite->GetY()}, sprite->GetLayer(), sprite->IsFlipped()});
    }
    return records;
}

bool CAnimDoc::WriteSprites(const std::string& fullPath)
{
    return WritePageFile(fullPath, CurrentRecords());
}

bool CAnimDoc::WritePageFile(const std::string& fullPath, const Records& records)
{
    try {
        CSafeSave::Write(fullPath, [&records](COutArchive& archive) {
            archive.WriteString(kPageFileTag);
            archive.WriteInt(kPageFileVersion);
            for (const Record& record : records) {
                // The record's form is the sprite's own.
                CSprite holder(0, record.number, &record.position);
                holder.SetLayerValue(record.layer);
                holder.SetFlip(record.flipped);
                holder.Serialize(archive);
            }
        });
    } catch (...) {
        return false;
    }
    return true;
}

void CAnimDoc::AddSticker(const Record& record)
{
    const char* imageName = StickerImageName(record.number);
    if (imageName == nullptr) {
        // A damaged record: no sticker has that number. The records after
        // it may still be good.
        WriteLog("CAnimDoc::ReadSprites: no sticker %i", static_cast<int>(record.number));
        return;
    }
    CSprite* sprite = AddSprite(imageName, record.number, &record.position);
    // A picture that cannot be read now may be repaired: its record stays.
    if (sprite == nullptr)
        sprite = AddUnshownSticker(record.number, &record.position);
    sprite->SetFlip(record.flipped);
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
            AddSticker({holder.GetNumber(), {holder.GetX(), holder.GetY()}, holder.GetLayer(), holder.IsFlipped()});
        }
    } catch (...) {
        // A missing file or a wrong header: the page has no stickers.
        return false;
    }
    WriteLog("CAnimDoc::ReadSprites: END");
    return true;
}
