#include "app/AutoSave.h"

#include "app/PageObjects.h"
#include "app/ShellState.h"
#include "base/ModalScope.h"
#include "controls/KeyPress.h"
#include "pages/SaveSchedule.h"

namespace {

// While a due save waits for the hand or a dialog, the loop looks again this
// often; each of those ends with a message anyway.
const DWORD kBlockedRetryMs = 100;

CSaveSchedule g_saveSchedule;

bool MaySaveNow()
{
    return g_shellState.phase == kAlbumRunning && !g_pageHand.IsCarrying() && ::GetCapture() == nullptr &&
           !CModalScope::IsRunning() && !g_keyPress.IsPressing();
}

}  // namespace

bool RunDueSave(DWORD now)
{
    g_saveSchedule.Note(g_pageDocument.ChangeCount(), g_pageDocument.SavedChangeCount(), now);
    if (!g_saveSchedule.IsDue(now) || !MaySaveNow())
        return false;
    g_pageDocument.SaveChangedPage();
    g_saveSchedule.Saved();
    return true;
}

DWORD DueSaveWaitMs(DWORD now)
{
    const uint32_t wait = g_saveSchedule.WaitMs(now);
    if (wait == CSaveSchedule::kNothingWaits)
        return INFINITE;
    return wait == 0 ? kBlockedRetryMs : wait;
}
