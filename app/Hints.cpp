/*
 * Shows a hint dialog while the caller's flag is nonzero, clearing it before options are saved.
 */
#include "app/Hints.h"

#include "controls/BitmapDialog.h"
#include "support/Initialization.h"

void ShowHintOnce(int& hintFlag, HWND owner, const char* faceName)
{
    if (hintFlag == 0)
        return;
    ShowBitmapDialog(owner, kInfoDialogLayout, OkDialogProc, faceName);
    hintFlag = 0;
    CInitialization().SaveOptions();
}
