// A page file's bytes as the album reads them at a page turn: the header,
// then the records until one cannot be read. Every record is kept, as a page
// keeps every sticker its catalogue knows.
#include "files/Archive.h"
#include "pages/PageFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        CInArchive archive(data, size);
        CStickerRecords records;
        const PageRecordsRead read = ReadPageRecords(archive, [&records](const CStickerRecord& record) {
            records.push_back(record);
            // A number outside the catalogue is refused by the page.
            return record.number >= 0 && record.number < 100000;
        });
        if (read.header && !IsSamePage(records, records))
            __builtin_trap();
    } catch (const CArchiveError&) {
    } catch (const CArchiveBadLength&) {
    }
    return 0;
}
