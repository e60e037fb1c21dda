#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// One sticker as its page file keeps it: sticker number, x, y, layer and
// flipped, 20 bytes.
struct CStickerRecord
{
    int32_t number;
    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t flipped;
};

// A page's stickers, bottom first, as its page file lists them.
using CStickerRecords = std::vector<CStickerRecord>;

// Whether two pages show the same: the same stickers in the same order, at
// the same places, flipped alike. The layers are not compared: they follow
// from the order, and a peeled sticker's layer is only renumbered at the
// next insert.
bool IsSamePage(const CStickerRecords& a, const CStickerRecords& b);
// The same for one sticker of each: the same sticker at the same place,
// flipped alike.
bool IsSameSticker(const CStickerRecord& a, const CStickerRecord& b);

// The undo and redo of one page; CPageHistoryFile keeps it beside the page.
//
// A step is a snapshot of the page's sticker records, not a command. The
// page is rebuilt from its file at every save, so the sprites a command
// would name do not outlive the next print or page turn, while records stay
// comparable; a snapshot is also what undoing a clear needs anyway, and what
// lets a sticker carried when undo is pressed go back with the rest of the
// page. A full page of 100 stickers is 2 KB, so the 50 steps of a page cost
// at most 100 KB. The corner pieces are not in the records: they come from
// the data files whenever the page is built.
class CPageHistory
{
public:
    static constexpr size_t kStepLimit = 50;

    // The page as it is now. The first call takes it as the starting point;
    // a later one that finds it changed keeps the page before as a step to
    // undo (the oldest goes beyond the limit) and forgets every redo. True
    // when a step was made.
    bool Record(const CStickerRecords& page);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }

    // One step back or forward: the page to show, which becomes the current
    // one. Only when there is such a step.
    const CStickerRecords& Undo();
    const CStickerRecords& Redo();
    // The page a redo would show; only when there is one.
    const CStickerRecords& NextRedo() const { return m_redo.back(); }

    // The steps, the oldest undo first and the next redo last, for the file.
    const std::deque<CStickerRecords>& UndoSteps() const { return m_undo; }
    const std::vector<CStickerRecords>& RedoSteps() const { return m_redo; }
    // A history read back: its steps as the two above give them, and the
    // page they lead to, which becomes the current one. Beyond the limit the
    // oldest steps go.
    void Restore(std::deque<CStickerRecords> undo, std::vector<CStickerRecords> redo, CStickerRecords current);

    // The page as last recorded; whether there is one yet.
    const CStickerRecords& Current() const { return m_current; }
    bool Knows() const { return m_bKnown; }

private:
    void KeepForUndo(CStickerRecords page);

    std::deque<CStickerRecords> m_undo;
    std::vector<CStickerRecords> m_redo;
    CStickerRecords m_current;
    bool m_bKnown = false;
};
