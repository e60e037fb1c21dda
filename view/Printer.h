#pragma once

#include "view/OffScreenBufferView.h"

#include <windows.h>
#include <commdlg.h>

// The system calls a print job makes. The real one calls the system; the
// tests put one of their own in its place to follow the job and its
// clean-up on every path.
class CPrintSystem
{
public:
    virtual ~CPrintSystem() = default;
    // The dialog's library, and the printer system's libraries it brings,
    // are loaded at the first print rather than at start.
    virtual BOOL PrintDlg(PRINTDLGA& data);
    virtual HDC ResetDC(HDC dc, const DEVMODEA& mode) { return ::ResetDCA(dc, &mode); }
    virtual int StartDoc(HDC dc, const DOCINFOA& info) { return ::StartDocA(dc, &info); }
    virtual int StartPage(HDC dc) { return ::StartPage(dc); }
    virtual int EndPage(HDC dc) { return ::EndPage(dc); }
    virtual int EndDoc(HDC dc) { return ::EndDoc(dc); }
    virtual BOOL DeleteDC(HDC dc) { return ::DeleteDC(dc); }
    virtual int GetDeviceCaps(HDC dc, int index) { return ::GetDeviceCaps(dc, index); }
    // The device mode and device names handles the dialog gave.
    virtual void FreeHandle(HGLOBAL handle) { ::GlobalFree(handle); }

    static CPrintSystem& Real();
};

// The print job: prints the page on one sheet, framed and with rounded
// corners, at three quarters of the paper's printable width and centred.
// The constructor runs the whole job, from the print dialog (already set to
// landscape) to the end of the document; nothing of it remains afterwards.
class CPrinter
{
public:
    CPrinter(HWND owner, const char* documentName, COffScreenBufferView& view,
             CPrintSystem& system = CPrintSystem::Real());
    virtual ~CPrinter();
    CPrinter(const CPrinter&) = delete;
    CPrinter& operator=(const CPrinter&) = delete;

    // The default printer set to landscape, then the print dialog; the
    // device context the user confirmed, or none. With no printer to be had
    // nothing is shown, neither the system's warning nor a dialog with
    // nothing to choose, and FoundNoPrinter says so.
    HDC GetPrinterDC(HWND owner);
    bool FoundNoPrinter() const { return m_bNoPrinter; }
    // The print image's rectangle {0, 0, w, h} as the target on the paper:
    // {x, y, width, height}, its last two members a size.
    RECT FitToPage(const RECT& image);
    static RECT FitToPage(const RECT& image, int printableWidth, int printableHeight);

private:
    void PresetLandscape();
    void FreeDialogHandles();

    PRINTDLGA m_printDlg{};
    DOCINFOA m_docInfo{};
    CPrintSystem& m_system;
    bool m_bNoPrinter = false;
};
