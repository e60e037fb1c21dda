/*
 * Keeps one page's undo and redo as whole snapshots that move between two stacks around a current
 * page. Record compares the new page with the current one, while Undo and Redo shift one snapshot
 * across. With A, B and C recorded, undo holds A and B; one Undo leaves A there, makes B current
 * and puts C on redo.
 */
#include "pages/PageHistory.h"

#include <utility>

bool IsSameSticker(const CStickerRecord& a, const CStickerRecord& b)
{
    return a.number == b.number && a.x == b.x && a.y == b.y && (a.flipped != 0) == (b.flipped != 0);
}

bool IsSamePage(const CStickerRecords& a, const CStickerRecords& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!IsSameSticker(a[i], b[i]))
            return false;
    }
    return true;
}

bool CPageHistory::Record(const CStickerRecords& page)
{
    if (!m_bKnown) {
        m_current = page;
        m_bKnown = true;
        return false;
    }
    if (IsSamePage(page, m_current))
        return false;
    // The old page has to be moved away before m_current takes the new one below.
    KeepForUndo(std::move(m_current));
    m_redo.clear();
    m_current = page;
    return true;
}

const CStickerRecords& CPageHistory::Undo()
{
    m_redo.push_back(std::move(m_current));
    // Needs a step to go back to: back() of an empty deque is undefined, so CanUndo must hold
    // before the call.
    m_current = std::move(m_undo.back());
    m_undo.pop_back();
    return m_current;
}

const CStickerRecords& CPageHistory::Redo()
{
    KeepForUndo(std::move(m_current));
    m_current = std::move(m_redo.back());
    m_redo.pop_back();
    return m_current;
}

void CPageHistory::KeepForUndo(CStickerRecords page)
{
    m_undo.push_back(std::move(page));
    if (m_undo.size() > kStepLimit)
        m_undo.pop_front();
}

void CPageHistory::Restore(std::deque<CStickerRecords> undo, std::vector<CStickerRecords> redo,
                           CStickerRecords current)
{
    while (undo.size() > kStepLimit)
        undo.pop_front();
    m_undo = std::move(undo);
    m_redo = std::move(redo);
    m_current = std::move(current);
    m_bKnown = true;
}
