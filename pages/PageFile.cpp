/*
 * Turns sticker records into an archive's bytes and back. WriteRecord and ReadRecord share one
 * field order, so a change to one must be made in the other or existing pages are misread. Reading
 * checks the header first, then passes record after record to the caller's callback, and the
 * result tells a plain end from a torn or refused record.
 */
#include "pages/PageFile.h"

#include "files/Archive.h"
#include "base/Log.h"

const char kPageFileTag[] = "PLAKORA2";

namespace {

const char kWrongText[] = "CAnimDoc::ReadSprites: file text is wrong";
const char kWrongVersion[] = "CAnimDoc::ReadSprites: file version number is wrong";

// The record's form is the sprite's own (CSprite::Serialize): number, x, y,
// layer and flipped, each a 32-bit integer.
void WriteRecord(COutArchive& archive, const CStickerRecord& record)
{
    archive.WriteInt(record.number);
    archive.WriteInt(record.x);
    archive.WriteInt(record.y);
    archive.WriteInt(record.layer);
    archive.WriteInt(record.flipped != 0 ? 1 : 0);
}

CStickerRecord ReadRecord(CInArchive& archive)
{
    CStickerRecord record = {};
    record.number = archive.ReadInt();
    record.x = archive.ReadInt();
    record.y = archive.ReadInt();
    record.layer = archive.ReadInt();
    record.flipped = archive.ReadInt() != 0 ? 1 : 0;
    return record;
}

}  // namespace

PageRecordsRead ReadPageRecords(CInArchive& archive, const std::function<bool(const CStickerRecord&)>& take)
{
    PageRecordsRead read;
    if (archive.ReadString() != kPageFileTag)
        throw CArchiveError(kWrongText);
    if (archive.ReadInt() != kPageFileVersion)
        throw CArchiveError(kWrongVersion);
    read.header = true;

    for (;;) {
        // Asked before the read, since afterwards a clean end and a torn record look alike: with
        // nothing left the failed read is the normal end, with 8 of the 20 bytes left it marks
        // damage.
        const bool atEnd = archive.AtEnd();
        CStickerRecord record = {};
        try {
            record = ReadRecord(archive);
        } catch (const CArchiveError& e) {
            WriteLog("%s", e.what());
            read.damaged = read.damaged || !atEnd;
            break;
        } catch (...) {
            WriteLog("DeSerialize: catch exception");
            read.damaged = true;
            break;
        }
        // A refused record marks the page but does not stop the loop. The call stands outside the
        // try, so an exception from take goes on to the caller.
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
        WriteRecord(archive, record);
}

bool IsWithinReach(const CStickerRecord& record)
{
    const int32_t kNearest = -32768;
    const int32_t kFarthest = 32767;
    return record.x >= kNearest && record.x <= kFarthest && record.y >= kNearest && record.y <= kFarthest;
}
