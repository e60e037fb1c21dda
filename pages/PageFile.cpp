#include "pages/PageFile.h"

#include "files/Archive.h"
#include "base/Log.h"

#include <deque>
#include <utility>

const char kPageFileTag[] = "PLAKORA2";

namespace {

const char kWrongText[] = "CAnimDoc::ReadSprites: file text is wrong";
const char kWrongVersion[] = "CAnimDoc::ReadSprites: file version number is wrong";

}  // namespace

// The record's form is the sprite's own (CSprite::Serialize): number, x, y,
// layer and flipped, each a 32-bit integer.
void WriteStickerRecord(COutArchive& archive, const CStickerRecord& record)
{
    archive.WriteInt(record.number);
    archive.WriteInt(record.x);
    archive.WriteInt(record.y);
    archive.WriteInt(record.layer);
    archive.WriteInt(record.flipped != 0 ? 1 : 0);
}

CStickerRecord ReadStickerRecord(CInArchive& archive)
{
    CStickerRecord record = {};
    record.number = archive.ReadInt();
    record.x = archive.ReadInt();
    record.y = archive.ReadInt();
    record.layer = archive.ReadInt();
    record.flipped = archive.ReadInt() != 0 ? 1 : 0;
    return record;
}

PageRecordsRead ReadPageRecords(CInArchive& archive, const std::function<bool(const CStickerRecord&)>& take)
{
    PageRecordsRead read;
    if (archive.ReadString() != kPageFileTag)
        throw CArchiveError(kWrongText);
    if (archive.ReadInt() != kPageFileVersion)
        throw CArchiveError(kWrongVersion);
    read.header = true;

    for (;;) {
        const bool atEnd = archive.AtEnd();
        CStickerRecord record = {};
        try {
            record = ReadStickerRecord(archive);
        } catch (const CArchiveError& e) {
            WriteLog("%s", e.what());
            read.damaged = read.damaged || !atEnd;
            break;
        } catch (...) {
            WriteLog("DeSerialize: catch exception");
            read.damaged = true;
            break;
        }
        if (!take(record))
            read.damaged = true;
    }
    return read;
}

void WritePageRecords(COutArchive& archive, const CStickerRecords& records)
{
    archive.WriteString(kPageFileTag);
    archive.WriteInt(kPageFileVersion);
    for (const CStickerRecord& record : records)
        WriteStickerRecord(archive, record);
}

namespace {

const char kHistoryTag[] = "PLAKORA2 UNDO";
const char kHistoryDamaged[] = "CPageHistoryFile: the history is damaged";

void WritePage(COutArchive& archive, const CStickerRecords& page)
{
    archive.WriteInt(static_cast<int32_t>(page.size()));
    for (const CStickerRecord& record : page)
        WriteStickerRecord(archive, record);
}

int32_t ReadCount(CInArchive& archive, int32_t limit)
{
    const int32_t count = archive.ReadInt();
    if (count < 0 || count > limit)
        throw CArchiveError(kHistoryDamaged);
    return count;
}

CStickerRecords ReadPage(CInArchive& archive, const std::function<bool(const CStickerRecord&)>& accept)
{
    const int32_t count = ReadCount(archive, kHistoryRecordLimit);
    CStickerRecords page;
    page.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const CStickerRecord record = ReadStickerRecord(archive);
        if (!accept(record))
            throw CArchiveError(kHistoryDamaged);
        page.push_back(record);
    }
    return page;
}

}  // namespace

void WriteHistoryRecords(COutArchive& archive, const CPageHistory& history)
{
    archive.WriteString(kHistoryTag);
    archive.WriteInt(kHistoryVersion);
    WritePage(archive, history.Current());
    archive.WriteInt(static_cast<int32_t>(history.UndoSteps().size()));
    for (const CStickerRecords& step : history.UndoSteps())
        WritePage(archive, step);
    archive.WriteInt(static_cast<int32_t>(history.RedoSteps().size()));
    for (const CStickerRecords& step : history.RedoSteps())
        WritePage(archive, step);
}

CPageHistory ReadHistoryRecords(CInArchive& archive, const std::function<bool(const CStickerRecord&)>& accept)
{
    if (archive.ReadString() != kHistoryTag || archive.ReadInt() != kHistoryVersion)
        throw CArchiveError(kHistoryDamaged);
    CStickerRecords current = ReadPage(archive, accept);
    const auto steps = [&archive, &accept] {
        const int32_t count = ReadCount(archive, static_cast<int32_t>(CPageHistory::kStepLimit));
        std::vector<CStickerRecords> pages;
        pages.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            pages.push_back(ReadPage(archive, accept));
        return pages;
    };
    std::vector<CStickerRecords> undo = steps();
    std::vector<CStickerRecords> redo = steps();
    if (!archive.AtEnd())
        throw CArchiveError(kHistoryDamaged);
    CPageHistory history;
    history.Restore(std::deque<CStickerRecords>(undo.begin(), undo.end()), std::move(redo), std::move(current));
    return history;
}

bool IsWithinReach(const CStickerRecord& record)
{
    const int32_t kNearest = -32768;
    const int32_t kFarthest = 32767;
    return record.x >= kNearest && record.x <= kFarthest && record.y >= kNearest && record.y <= kFarthest;
}
