#include "pages/AnimDoc.h"

#include "files/Archive.h"
#include "files/File.h"
#include "files/SafeSave.h"
#include "graphics/SharedImages.h"
#include "pages/Catalogue.h"
#include "pages/PageFile.h"
#include "pages/PageHistoryFile.h"
#include "pages/PageSelector.h"
#include "base/Log.h"

#include <memory>
#include <vector>

namespace {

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
    return CFile::MakeAlbumPath(PageFileName(g_pageSelector.CurrentPage()));
}

void CAnimDoc::SavePage()
{
    const int32_t current = g_pageSelector.CurrentPage();
    const bool built = GetBackground() != nullptr;
    if (built) {
        StickersChanged();
        if (SaveRecords(current, CurrentRecords()))
            m_savedChangeCount = m_changeCount;
    } else {
        WriteLog("CAnimDoc::SavePage: page %i is not built, its file stays as it is", static_cast<int>(current));
    }

    std::vector<int32_t> others;
    for (const auto& entry : m_unsaved) {
        if (!built || entry.first != current)
            others.push_back(entry.first);
    }
    for (int32_t page : others) {
        const CStickerRecords records = m_unsaved[page];
        SaveRecords(page, records);
    }
}

bool CAnimDoc::SaveRecords(int32_t page, const CStickerRecords& records)
{
    // The file already holds this page: it stays byte for byte.
    if (IsOnDisk(page, records))
        return true;
    PageFile& file = m_files[page];
    const std::string path = CFile::MakeAlbumPath(PageFileName(page));
    const bool damaged = file.keepAside;
    if (damaged && CSafeSave::KeepAside(path, path + ".damaged")) {
        WriteLog("CAnimDoc::SavePage: %s was damaged, it is kept as %s.damaged", path.c_str(), path.c_str());
        file.keepAside = false;
    }
    // A damaged file is no generation to go back to: the earlier one stays.
    if (WritePageFile(path, records, !damaged)) {
        CPageHistoryFile::Write(CPageHistoryFile::PathFor(path), m_histories[page]);
        m_unsaved.erase(page);
        file.known = true;
        file.records = records;
        file.keepAside = false;
        file.existed = true;
        return true;
    }
    WriteLog("CAnimDoc::SavePage: page %i is kept in memory until it can be saved", static_cast<int>(page));
    m_unsaved[page] = records;
    return false;
}

void CAnimDoc::LoadPage()
{
    const int32_t current = g_pageSelector.CurrentPage();
    const auto unsaved = m_unsaved.find(current);
    if (unsaved == m_unsaved.end()) {
        PageFile& file = m_files[current];
        const std::string path = CurrentPageFilePath();
        const PageRead read = ReadPageFile(path);
        if (read.Unreadable()) {
            // It gave no sticker: the earlier generation is the page, if it
            // can be read.
            const std::string earlier = CSafeSave::EarlierPathFor(path);
            if (ReadPageFile(earlier).header)
                WriteLog("CAnimDoc::LoadPage: %s cannot be read, %s is used", path.c_str(), earlier.c_str());
            else
                WriteLog("CAnimDoc::LoadPage: %s cannot be read, the page is empty", path.c_str());
        }
        file.known = true;
        file.records = CurrentRecords();
        file.keepAside = read.exists && read.damaged;
        file.existed = read.exists;
        // Once a run: the steps of the page's last day come back.
        if (!History().Knows())
            CPageHistoryFile::Read(CPageHistoryFile::PathFor(path), file.records, History());
    } else {
        WriteLog("CAnimDoc::LoadPage: page %i comes from memory, its file could not be saved",
                 static_cast<int>(unsaved->first));
        const CStickerRecords records = unsaved->second;
        for (const CStickerRecord& record : records)
            AddStickerFromRecord(record);
    }
    StickersChanged();
    // A page from memory is not on disk: the next save writes it.
    if (unsaved == m_unsaved.end())
        m_savedChangeCount = m_changeCount;
}

bool CAnimDoc::ReadAheadStep()
{
    if (!m_bReadAheadListed) {
        m_bReadAheadListed = true;
        for (int32_t page = 0; page < kPageCount; ++page) {
            if (page != g_pageSelector.CurrentPage())
                m_readAheadPages.push_back(page);
        }
    }
    while (!m_readAheadRecords.empty()) {
        const CStickerRecord record = m_readAheadRecords.back();
        m_readAheadRecords.pop_back();
        if (ReadAheadPicture(record))
            return true;
    }
    if (m_readAheadPages.empty())
        return false;
    const int32_t page = m_readAheadPages.back();
    m_readAheadPages.pop_back();
    // A page shown since the list was made has its pictures already.
    if (page != g_pageSelector.CurrentPage())
        m_readAheadRecords = OtherPageRecords(page);
    return true;
}

bool CAnimDoc::ReadAheadPicture(const CStickerRecord& record)
{
    const char* imageName = StickerImageName(record.number);
    if (imageName == nullptr || g_pAlbumImages == nullptr)
        return false;
    const size_t before = g_pAlbumImages->Count();
    const std::shared_ptr<const CKeyedImage> image = g_pAlbumImages->Get(imageName, CSprite::kStickerKey);
    const bool read = g_pAlbumImages->Count() != before;
    const bool mirrored = image && record.flipped != 0 && image->MakeMirrored();
    return read || mirrored;
}

CStickerRecords CAnimDoc::OtherPageRecords(int32_t page) const
{
    const auto unsaved = m_unsaved.find(page);
    if (unsaved != m_unsaved.end())
        return unsaved->second;
    if (m_files[page].known)
        return m_files[page].records;
    // As LoadPage reads it: the earlier generation when the file gives no
    // sticker.
    const std::string path = CFile::MakeAlbumPath(PageFileName(page));
    CStickerRecords records;
    // A record of no sticker is one LoadPage leaves out.
    const auto take = [&records](const CStickerRecord& record) {
        if (StickerImageName(record.number) == nullptr)
            return false;
        records.push_back(record);
        return true;
    };
    if (!ReadPageFile(path, take).Unreadable())
        return records;
    records.clear();
    if (!ReadPageFile(CSafeSave::EarlierPathFor(path), take).header)
        records.clear();
    return records;
}

bool CAnimDoc::SaveChangedPage()
{
    if (GetBackground() == nullptr)
        return false;
    const int32_t current = g_pageSelector.CurrentPage();
    const CStickerRecords records = CurrentRecords();
    // A change still under way is saved once it is complete.
    if (CurrentHistory().Knows() && !IsSamePage(records, CurrentHistory().Current()))
        return false;
    if (IsOnDisk(current, records)) {
        m_savedChangeCount = m_changeCount;
        return false;
    }
    if (SaveRecords(current, records))
        m_savedChangeCount = m_changeCount;
    return true;
}

bool CAnimDoc::IsOnDisk(int32_t page, const CStickerRecords& records) const
{
    const PageFile& file = m_files[page];
    if (!file.known || !IsSamePage(records, file.records) || m_unsaved.count(page) != 0)
        return false;
    // A file deleted under the running program (its whole save folder, say)
    // is written again from the page in memory.
    return !file.existed ||
           ::GetFileAttributesA(CFile::MakeAlbumPath(PageFileName(page)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

CStickerRecords CAnimDoc::CurrentRecords()
{
    // Bottom first, so reading the records back in order rebuilds the
    // stack; corner pieces (layers under 10) come from the data files.
    CStickerRecords records;
    CSpriteList& sprites = GetSprites();
    for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
        if (sprite->GetLayer() >= CSprite::kNewLayer)
            records.push_back(CStickerRecord{sprite->GetNumber(), sprite->GetX(), sprite->GetY(), sprite->GetLayer(),
                                             sprite->IsFlipped() ? 1 : 0});
    }
    return records;
}

void CAnimDoc::RemoveSaveTemporaries()
{
    for (int page = 0; page < kPageCount; ++page) {
        const std::string path = CFile::MakeAlbumPath(PageFileName(page));
        CSafeSave::RemoveTemporaries(path);
        CPageHistoryFile::RemoveTemporaries(CPageHistoryFile::PathFor(path));
        ::DeleteFileA((path + ".damaged.new").c_str());
    }
}

bool CAnimDoc::WriteSprites(const std::string& fullPath)
{
    return WritePageFile(fullPath, CurrentRecords(), true);
}

bool CAnimDoc::WritePageFile(const std::string& fullPath, const CStickerRecords& records, bool keepEarlier)
{
    try {
        CSafeSave::Write(fullPath, [&records](COutArchive& archive) { WritePageRecords(archive, records); },
                         keepEarlier ? CSafeSave::kKeepEarlier : CSafeSave::kReplaceOnly);
    } catch (...) {
        return false;
    }
    return true;
}

bool CAnimDoc::ReadSprites(const std::string& fullPath)
{
    return ReadPageFile(fullPath).header;
}

CAnimDoc::PageRead CAnimDoc::ReadPageFile(const std::string& fullPath)
{
    WriteLog("CAnimDoc::ReadSprites: ***********Start Here***********");
    const CSpriteList::CInsertBatch batch(GetSprites());
    const PageRead read = ReadPageFile(fullPath, [this](const CStickerRecord& record) {
        return AddStickerFromRecord(record) != nullptr;
    });
    // Without a header nothing was read: a missing file or a wrong header.
    if (read.header)
        WriteLog("CAnimDoc::ReadSprites: END");
    return read;
}

CAnimDoc::PageRead CAnimDoc::ReadPageFile(const std::string& fullPath,
                                          const std::function<bool(const CStickerRecord&)>& take)
{
    PageRead read;
    read.exists = ::GetFileAttributesA(fullPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    // A file that is there but is no page file at all is damaged; one that
    // turns out good says so below.
    read.damaged = read.exists;
    try {
        CInArchive archive(fullPath);
        const PageRecordsRead records = ReadPageRecords(archive, [&take, &read](const CStickerRecord& record) {
            if (!take(record))
                return false;
            ++read.stickers;
            return true;
        });
        read.header = records.header;
        read.damaged = records.damaged;
    } catch (...) {
        // A missing file or a wrong header: the page has no stickers.
    }
    return read;
}

CSprite* CAnimDoc::AddStickerFromRecord(const CStickerRecord& record)
{
    const char* imageName = StickerImageName(record.number);
    if (imageName == nullptr) {
        // A damaged record: no sticker has that number. The records after it
        // may still be good.
        WriteLog("CAnimDoc::ReadSprites: no sticker %i", static_cast<int>(record.number));
        return nullptr;
    }
    const POINT position = {record.x, record.y};
    // A picture that cannot be read now may be repaired, and a place far off
    // any screen may be what a later program wrote: either record stays.
    CSprite* sprite = IsWithinReach(record) ? AddSprite(imageName, record.number, &position) : nullptr;
    if (sprite == nullptr)
        sprite = AddUnshownSticker(record.number, &position);
    sprite->SetFlip(record.flipped != 0);
    return sprite;
}

void CAnimDoc::ShowRecords(const CStickerRecords& records)
{
    // Every sticker goes and the records' come, bottom first, each on top;
    // the corner pieces stay as they are. The stickers at the bottom and at
    // the top that both pages share show the same pixels in the same order,
    // so only those between them are drawn again, where they were and where
    // they come: an undone stick redraws one sticker, not the whole page.
    const CStickerRecords shown = CurrentRecords();
    size_t below = 0;
    while (below < shown.size() && below < records.size() && IsSameSticker(shown[below], records[below]))
        ++below;
    size_t above = 0;
    while (below + above < shown.size() && below + above < records.size() &&
           IsSameSticker(shown[shown.size() - 1 - above], records[records.size() - 1 - above]))
        ++above;
    CSpriteList& sprites = GetSprites();
    const auto drawBetween = [&sprites, below, above](size_t count) {
        size_t index = 0;
        for (CSprite* sprite = sprites.Last(); sprite != nullptr; sprite = sprites.Previous()) {
            if (sprite->GetLayer() < CSprite::kNewLayer)
                continue;
            if (index >= below && index + above < count)
                sprite->Invalidate(sprite->GetRect());
            ++index;
        }
    };
    drawBetween(shown.size());
    // The stickers built again report nothing as they come.
    sprites.SetDirtyRectTarget(nullptr);
    sprites.DeleteStickers();
    {
        const CSpriteList::CInsertBatch batch(sprites);
        for (const CStickerRecord& record : records)
            AddStickerFromRecord(record);
    }
    sprites.SetDirtyRectTarget(GetView());
    drawBetween(records.size());
}

bool CAnimDoc::StickersChanged()
{
    if (!History().Record(CurrentRecords()))
        return false;
    ++m_changeCount;
    return true;
}

bool CAnimDoc::Undo()
{
    StickersChanged();
    if (!History().CanUndo())
        return false;
    ShowRecords(History().Undo());
    ++m_changeCount;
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
    ++m_changeCount;
    return kRedone;
}
