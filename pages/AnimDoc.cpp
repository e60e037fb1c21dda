#include "pages/AnimDoc.h"

#include "files/Archive.h"
#include "files/File.h"
#include "files/SafeSave.h"
#include "files/WholeFile.h"
#include "graphics/SharedImages.h"
#include "pages/Catalogue.h"
#include "pages/PageFile.h"
#include "pages/PageHistoryFile.h"
#include "pages/PageRescue.h"
#include "pages/PageSelector.h"
#include "base/Log.h"

#include <algorithm>
#include <iterator>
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

// The pauses between the tries of a page file that cannot be read now when
// its page is shown: about two seconds in all, which a virus scanner's look
// at a small file takes much less than.
std::vector<DWORD>& ReadRetryPauses()
{
    static std::vector<DWORD> pauses = {100, 200, 300, 400, 500, 500};
    return pauses;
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
    const bool built = GetBackground() != nullptr;
    if (built)
        StickersChanged();
    else
        WriteLog("CAnimDoc::SavePage: page %i is not built, its file stays as it is",
                 static_cast<int>(g_pageSelector.CurrentPage()));
    SaveEveryPage(built ? CurrentRecords() : CStickerRecords(), false);
}

CAnimDoc::SaveResult CAnimDoc::SaveEveryPage(const CStickerRecords& current, bool mayRebuild)
{
    const int32_t shown = g_pageSelector.CurrentPage();
    const bool built = GetBackground() != nullptr;
    bool written = false;
    bool failed = false;
    for (int32_t page = 0; page < kPageCount; ++page) {
        const PageFile& file = m_files[page];
        SaveResult result = kNothingToWrite;
        if (page == shown && built) {
            const bool unchangedUnread = file.unread && IsSamePage(current, file.records);
            if (unchangedUnread)
                result = mayRebuild ? ReadUnreadCurrentPage() : kSaveFailed;
            else
                result = SaveRecords(page, current);
        } else if (file.waiting) {
            const CStickerRecords records = file.waitingRecords;
            result = SaveRecords(page, records);
        } else if (file.known && file.existed && !file.unread) {
            // Read this run: a file that has gone since is written again.
            const CStickerRecords records = file.records;
            result = SaveRecords(page, records);
        }
        written = written || result == kWritten;
        failed = failed || result == kSaveFailed;
    }
    if (!failed && !AnythingWaits())
        m_savedChangeCount = m_changeCount;
    if (failed)
        return kSaveFailed;
    return written ? kWritten : kNothingToWrite;
}

bool CAnimDoc::AnythingWaits() const
{
    return std::any_of(std::begin(m_files), std::end(m_files), [](const PageFile& file) { return file.waiting; }) ||
           m_files[g_pageSelector.CurrentPage()].unread;
}

void CAnimDoc::Wait(int32_t page, const CStickerRecords& records)
{
    PageFile& file = m_files[page];
    if (!file.waiting)
        WriteLog("CAnimDoc::SavePage: page %i is kept in memory until it can be saved", static_cast<int>(page));
    file.waiting = true;
    file.waitingRecords = records;
}

CAnimDoc::SaveResult CAnimDoc::SaveRecords(int32_t page, const CStickerRecords& records)
{
    PageFile& file = m_files[page];
    const std::string path = CFile::MakeAlbumPath(PageFileName(page));
    if (file.unread) {
        // Shown from elsewhere and not changed: the file stays as it is,
        // whatever it holds.
        if (IsSamePage(records, file.records)) {
            file.waiting = false;
            return kNothingToWrite;
        }
        // Changed: what the file holds is kept aside first, which needs it
        // readable.
        const CWholeFile::Content content = CWholeFile::Read(path);
        if (content.outcome == CWholeFile::kNotNow) {
            Wait(page, records);
            return kSaveFailed;
        }
        if (content.outcome != CWholeFile::kMissing) {
            const std::string kept = CSafeSave::KeepAsideCopy(path);
            if (kept.empty()) {
                Wait(page, records);
                return kSaveFailed;
            }
            WriteLog("CAnimDoc::SavePage: %s could not be read when page %i was shown, it is kept as %s",
                     path.c_str(), static_cast<int>(page), kept.c_str());
        }
        file.unread = false;
        file.keepAside = false;
        // The earlier generation is the one the page came from: it stays.
        if (!WritePageFile(path, records, false)) {
            Wait(page, records);
            return kSaveFailed;
        }
    } else {
        // The file already holds this page: it stays byte for byte.
        if (IsOnDisk(page, records))
            return kNothingToWrite;
        const bool damaged = file.keepAside;
        if (damaged) {
            const std::string kept = CSafeSave::KeepAsideCopy(path);
            if (kept.empty()) {
                Wait(page, records);
                return kSaveFailed;
            }
            WriteLog("CAnimDoc::SavePage: %s was damaged, it is kept as %s", path.c_str(), kept.c_str());
            file.keepAside = false;
        }
        // A damaged file is no generation to go back to: the earlier one stays.
        if (!WritePageFile(path, records, !damaged)) {
            Wait(page, records);
            return kSaveFailed;
        }
    }
    CPageHistoryFile::Write(CPageHistoryFile::PathFor(path), m_histories[page]);
    if (file.waiting)
        WriteLog("CAnimDoc::SavePage: page %i is saved", static_cast<int>(page));
    if (!file.rescued.empty()) {
        ::DeleteFileA(file.rescued.c_str());
        file.rescued.clear();
    }
    file.waiting = false;
    file.known = true;
    file.records = records;
    file.existed = true;
    return kWritten;
}

void CAnimDoc::LoadPage()
{
    const int32_t current = g_pageSelector.CurrentPage();
    const PageFile& file = m_files[current];
    if (file.waiting) {
        WriteLog("CAnimDoc::LoadPage: page %i comes from memory, its file could not be saved", static_cast<int>(current));
        const CStickerRecords records = file.waitingRecords;
        const CSpriteList::CInsertBatch batch(GetSprites());
        for (const CStickerRecord& record : records)
            AddStickerFromRecord(record);
    } else {
        ShowCurrentPageFromDisk(true);
    }
    StickersChanged();
    // A page from memory, or one whose file is yet to be read, is not on
    // disk: it counts as a change, so that the next save writes or reads it.
    if (AnythingWaits())
        ++m_changeCount;
    else
        m_savedChangeCount = m_changeCount;
}

void CAnimDoc::ShowCurrentPageFromDisk(bool retry)
{
    const int32_t current = g_pageSelector.CurrentPage();
    PageFile& file = m_files[current];
    const std::string path = CurrentPageFilePath();
    const PageRead read = retry ? ReadPageFileWithRetries(path) : ReadPageFile(path);
    // Gone, or not readable now, after this run read it: memory holds it.
    const bool fromMemory = read.GivesWay() && (read.notNow || !read.exists) && file.known && file.existed;
    if (fromMemory) {
        if (read.notNow)
            WriteLog("CAnimDoc::LoadPage: %s cannot be read now, error %lu, page %i comes from memory", path.c_str(),
                     static_cast<unsigned long>(read.error), static_cast<int>(current));
        else
            WriteLog("CAnimDoc::LoadPage: %s has gone, page %i comes from memory", path.c_str(), static_cast<int>(current));
        const CStickerRecords records = file.records;
        const CSpriteList::CInsertBatch batch(GetSprites());
        for (const CStickerRecord& record : records)
            AddStickerFromRecord(record);
    } else if (read.GivesWay()) {
        // It gave no sticker: the earlier generation is the page, if it can
        // be read.
        const std::string earlier = CSafeSave::EarlierPathFor(path);
        const bool used = ReadPageFile(earlier).header;
        const std::string why = read.notNow ? " cannot be read now, error " + std::to_string(read.error) + ","
                                : read.exists ? " cannot be read,"
                                              : " is missing,";
        if (used)
            WriteLog("CAnimDoc::LoadPage: %s%s %s is used", path.c_str(), why.c_str(), earlier.c_str());
        else if (read.exists)
            WriteLog("CAnimDoc::LoadPage: %s%s the page is empty", path.c_str(), why.c_str());
    }
    if (!fromMemory || !read.notNow) {
        file.known = true;
        file.records = CurrentRecords();
        // A file that has gone is written again.
        file.existed = read.exists || fromMemory;
        // Once a run: the steps of the page's last day come back.
        if (!History().Knows())
            CPageHistoryFile::Read(CPageHistoryFile::PathFor(path), file.records, History());
    }
    file.unread = read.notNow;
    file.keepAside = read.exists && !read.notNow && read.damaged;
}

CAnimDoc::SaveResult CAnimDoc::ReadUnreadCurrentPage()
{
    const std::string path = CurrentPageFilePath();
    if (CWholeFile::Read(path).outcome == CWholeFile::kNotNow)
        return kSaveFailed;
    WriteLog("CAnimDoc::SaveChangedPage: %s can be read now, the page is shown from it", path.c_str());
    ShowRecords(CStickerRecords());
    ShowCurrentPageFromDisk(false);
    StickersChanged();
    return m_files[g_pageSelector.CurrentPage()].unread ? kSaveFailed : kNothingToWrite;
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
    if (m_files[page].waiting)
        return m_files[page].waitingRecords;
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
    if (!ReadPageFile(path, take).GivesWay())
        return records;
    records.clear();
    if (!ReadPageFile(CSafeSave::EarlierPathFor(path), take).header)
        records.clear();
    return records;
}

CAnimDoc::SaveResult CAnimDoc::SaveChangedPage(bool mayRebuild)
{
    // The page as its last complete change left it: what a carry or a held
    // button is doing is not on it yet.
    const CStickerRecords current = CurrentHistory().Knows() ? CurrentHistory().Current() : CurrentRecords();
    return SaveEveryPage(current, mayRebuild);
}

bool CAnimDoc::IsOnDisk(int32_t page, const CStickerRecords& records) const
{
    const PageFile& file = m_files[page];
    if (!file.known || file.unread || file.waiting || !IsSamePage(records, file.records))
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
    }
}

bool CAnimDoc::RescueWaitingPages()
{
    bool everyPage = true;
    const std::vector<std::string> places = CPageRescue::Places(CFile::MakeAlbumPath(""));
    for (int32_t page = 0; page < kPageCount; ++page) {
        if (!m_files[page].waiting)
            continue;
        bool rescued = false;
        for (const std::string& place : places) {
            const std::string path = CPageRescue::PathIn(place, PageFileName(page));
            if (WritePageFile(path, m_files[page].waitingRecords, false)) {
                WriteLog("CAnimDoc::RescueWaitingPages: page %i could not be saved in the album, it is kept as %s",
                         static_cast<int>(page), path.c_str());
                m_files[page].rescued = path;
                rescued = true;
                break;
            }
        }
        if (!rescued)
            WriteLog("CAnimDoc::RescueWaitingPages: page %i could not be kept anywhere", static_cast<int>(page));
        everyPage = everyPage && rescued;
    }
    return everyPage;
}

void CAnimDoc::TakeBackRescuedPages()
{
    const std::vector<std::string> places = CPageRescue::Places(CFile::MakeAlbumPath(""));
    for (int32_t page = 0; page < kPageCount; ++page) {
        const std::string path = CFile::MakeAlbumPath(PageFileName(page));
        for (const std::string& place : places) {
            const std::string rescued = CPageRescue::PathIn(place, PageFileName(page));
            if (::GetFileAttributesA(rescued.c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;
            if (!CPageRescue::IsNewer(rescued, path)) {
                WriteLog("CAnimDoc::TakeBackRescuedPages: %s is older than %s, it is left where it is", rescued.c_str(),
                         path.c_str());
                continue;
            }
            CStickerRecords records;
            const PageRead read = ReadPageFile(rescued, [&records](const CStickerRecord& record) {
                records.push_back(record);
                return true;
            });
            if (read.GivesWay()) {
                WriteLog("CAnimDoc::TakeBackRescuedPages: %s cannot be read, it is left where it is", rescued.c_str());
                continue;
            }
            if (!WritePageFile(path, records, true))
                continue;
            ::DeleteFileA(rescued.c_str());
            ::RemoveDirectoryA(place.c_str());
            WriteLog("CAnimDoc::TakeBackRescuedPages: %s is taken back from %s, the file it replaces is kept as %s",
                     path.c_str(), rescued.c_str(), CSafeSave::EarlierPathFor(path).c_str());
        }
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
    const CWholeFile::Content content = CWholeFile::Read(fullPath);
    read.exists = content.outcome != CWholeFile::kMissing;
    read.notNow = content.outcome == CWholeFile::kNotNow;
    read.error = content.error;
    // A file that is there but is no page file at all is damaged; one that
    // turns out good says so below.
    read.damaged = read.exists && !read.notNow;
    if (content.outcome != CWholeFile::kRead)
        return read;
    try {
        CInArchive archive(content.bytes.data(), content.bytes.size());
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

CAnimDoc::PageRead CAnimDoc::ReadPageFileWithRetries(const std::string& fullPath)
{
    PageRead read = ReadPageFile(fullPath);
    for (size_t attempt = 0; read.notNow && attempt < ReadRetryPauses().size(); ++attempt) {
        ::Sleep(ReadRetryPauses()[attempt]);
        read = ReadPageFile(fullPath);
    }
    return read;
}

void CAnimDoc::SetReadRetryPauses(const std::vector<DWORD>& pauses)
{
    ReadRetryPauses() = pauses;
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
