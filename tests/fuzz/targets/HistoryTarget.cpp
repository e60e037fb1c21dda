// A page's undo history file as the album reads it when the page is first
// built: the whole history or nothing, within the step limit, taking
// exactly the bytes it was given.
#include "files/Archive.h"
#include "pages/PageFile.h"

#include <cstddef>
#include <cstdint>

namespace {

size_t PageBytes(const CStickerRecords& page)
{
    return 4 + 20 * page.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPageHistory history;
    try {
        CInArchive archive(data, size);
        // The album takes only the numbers of its stickers.
        history = ReadHistoryRecords(archive, [](const CStickerRecord& record) {
            return record.number >= 0 && record.number < 224;
        });
    } catch (const CArchiveError&) {
        return 0;
    } catch (const CArchiveBadLength&) {
        return 0;
    }
    if (!history.Knows() || history.UndoCount() > CPageHistory::kStepLimit ||
        history.RedoCount() > CPageHistory::kStepLimit)
        __builtin_trap();
    // The tag "PLAKORA2 UNDO" as a counted string, the version, the page,
    // the two counts and their steps: every byte, and no more.
    size_t expected = 4 + 13 + 4 + PageBytes(history.Current()) + 4 + 4;
    for (const CStickerRecords& step : history.UndoSteps())
        expected += PageBytes(step);
    for (const CStickerRecords& step : history.RedoSteps())
        expected += PageBytes(step);
    if (expected != size)
        __builtin_trap();
    return 0;
}
