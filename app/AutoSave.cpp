#include "app/AutoSave.h"

#include "app/AlbumScreen.h"
#include "app/PageObjects.h"
#include "app/ShellState.h"
#include "base/Guard.h"
#include "base/ModalScope.h"
#include "controls/KeyPress.h"
#include "pages/SaveSchedule.h"

#include <mmsystem.h>

namespace {

// While a due save waits for a key's look, the loop looks again this often;
// the look ends with a message anyway.
const DWORD kBlockedRetryMs = 100;
// How often a dialog's loop looks for a due save.
const UINT kDialogTickMs = 250;

CSaveSchedule g_saveSchedule;
UINT_PTR g_dialogTimer = 0;

bool MaySaveNow()
{
    return g_shellState.phase == kAlbumRunning && !g_keyPress.IsPressing();
}

// The page on show is built again from its file only when nothing of it is
// in the child's hand or under a dialog.
bool MayRebuildPage()
{
    return !g_pageHand.IsCarrying() && ::GetCapture() == nullptr && !CModalScope::IsRunning();
}

void CALLBACK DialogTick(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/)
{
    GuardedCall("DialogTick", 0, [] {
        RunDueSave(::timeGetTime());
        if (!CModalScope::IsRunning() && g_dialogTimer != 0) {
            ::KillTimer(nullptr, g_dialogTimer);
            g_dialogTimer = 0;
        }
        return 0;
    });
}

void StartDialogTicks()
{
    // What brought the dialog up (the sticker just stuck, say) is drawn
    // first: the page is otherwise flushed only by the main loop, which
    // waits under the dialog, and the dialog would stand over the page as
    // it was a moment before.
    const HWND pageWindow = g_albumScreen.GetPageWindow();
    if (pageWindow != nullptr && !g_pageView.GetDirtyList().empty())
        g_pageView.FlushDirty(pageWindow);
    if (g_dialogTimer == 0)
        g_dialogTimer = ::SetTimer(nullptr, 0, kDialogTickMs, DialogTick);
}

}  // namespace

bool RunDueSave(DWORD now)
{
    g_saveSchedule.Note(g_pageDocument.ChangeCount(), g_pageDocument.SavedChangeCount(), now);
    if (!g_saveSchedule.IsDue(now) || !MaySaveNow())
        return false;
    if (g_pageDocument.SaveChangedPage(MayRebuildPage()) == CAnimDoc::kSaveFailed)
        g_saveSchedule.Failed(now);
    else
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

void SaveDuringDialogs()
{
    CModalScope::SetOnFirstStart(&StartDialogTicks);
}
