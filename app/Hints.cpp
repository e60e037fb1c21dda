#include "app/Hints.h"

#include "app/PageObjects.h"
#include "controls/BitmapDialog.h"
#include "support/Initialization.h"

void ShowHintOnce(int& hintFlag, HWND owner, const char* faceName)
{
    if (hintFlag == 0)
        return;
    // A dialog over a hidden, captured cursor could not be answered.
    g_pageView.DropCarry();
    ShowBitmapDialog(owner, kInfoDialogLayout, OkDialogProc, faceName);
    hintFlag = 0;
    CInitialization().SaveOptions();
}
