#pragma once

#include "pages/PageHistory.h"

#include <cstdint>
#include <functional>

class CInArchive;
class COutArchive;

// A page file: the tag "PLAKORA2" as a counted string, the version 512, then
// one 20-byte record per sticker, bottom first, with no count.
extern const char kPageFileTag[];
const int32_t kPageFileVersion = 512;

// What reading a page file's records found.
struct PageRecordsRead
{
    bool header = false;
    // A record was cut short before the end, or `take` refused one.
    bool damaged = false;
};

// Reads the header and hands every record that can be read, in the file's
// order, to take, which answers whether the page kept it. The records run
// until one cannot be read, which at the end of a good file is the
// "unexpected end of file"; what stopped them is logged. A wrong tag or
// version, or a header cut short, throws (CArchiveError or
// CArchiveBadLength) before any record is read.
PageRecordsRead ReadPageRecords(CInArchive& archive, const std::function<bool(const CStickerRecord&)>& take);

// Whether a record's place is one a child could have given it: within what a
// 16-bit coordinate holds, far beyond any screen. The album keeps a record
// outside it, unshown, and writes it back unchanged.
bool IsWithinReach(const CStickerRecord& record);

// Writes the header and the records, bottom first, as the reader reads them.
void WritePageRecords(COutArchive& archive, const CStickerRecords& records);
