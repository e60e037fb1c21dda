/*
 * Runs one print job from start to finish inside the CPrinter constructor, with the operating
 * system reached mostly through a replaceable CPrintSystem. GetPrinterDC asks for the default
 * printer, presets landscape and then shows the dialog, and the device context it yields carries
 * the document, its single page and the drawing. The dialog record m_printDlg is the shared state:
 * its device context gives FitToPage the paper size, and its two memory handles live until
 * FreeDialogHandles. So the page must be measured and drawn before the context is deleted.
 */
#include "view/Printer.h"

#include "base/Log.h"
#include "base/ModalScope.h"
#include "base/SystemLibrary.h"

// 66 is not a multiple of four, so it holds only with the byte packing commdlg.h sets for 32-bit
// builds; a 64-bit build stops here.
static_assert(sizeof(PRINTDLGA) == 66, "the print dialog record is 66 bytes on 32-bit Windows");
static_assert(sizeof(DOCINFOA) == 20, "the document record is 20 bytes on 32-bit Windows");

namespace {

// Without PD_NOWARNING a computer with no printer answers with a text box
// a child cannot read.
const DWORD kDefaultPrinterFlags = PD_RETURNDEFAULT | PD_RETURNDC | PD_NOWARNING;
const DWORD kDialogFlags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;

}  // namespace

BOOL CPrintSystem::PrintDlg(PRINTDLGA& data)
{
    using PrintDlgCall = BOOL(WINAPI*)(PRINTDLGA*);
    // Looked up once, on the first call, and a null result is kept too. PrintDlg then returns
    // FALSE, which GetPrinterDC treats as having no default printer.
    static const PrintDlgCall printDlg = SystemProcedure<PrintDlgCall>("comdlg32.dll", "PrintDlgA");
    const CModalScope dialog(data.hwndOwner);
    return printDlg != nullptr && printDlg(&data);
}

CPrintSystem& CPrintSystem::Real()
{
    static CPrintSystem system;
    return system;
}

CPrinter::CPrinter(HWND owner, const char* documentName, COffScreenBufferView& view, CPrintSystem& system)
    : m_system(system)
{
    WriteLog("CPrinter::CPrinter: Printer Dialog");

    HDC dc = GetPrinterDC(owner);
    // Reached on a cancelled dialog as well as without a printer; after a cancel the handles from
    // the default-printer query may still need freeing.
    if (dc == nullptr) {
        WriteLog("CPrinter::CPrinter: Unable to get a printer DC");
        FreeDialogHandles();
        return;
    }

    m_docInfo.cbSize = sizeof m_docInfo;
    m_docInfo.lpszDocName = documentName;
    bool started = true;
    if (m_system.StartDoc(dc, m_docInfo) <= 0) {
        WriteLog("CPrinter::CPrinter: StartDoc failed");
        started = false;
    } else if (m_system.StartPage(dc) <= 0) {
        WriteLog("CPrinter::CPrinter: StartPage failed");
        started = false;
    }

    if (started) {
        RECT image;
        view.GetPrintRect(image);
        view.PrintTo(dc, FitToPage(image));
        if (m_system.EndPage(dc) < 1)
            WriteLog("CPrinter::CPrinter: EndPage failed");
        if (m_system.EndDoc(dc) < 1)
            WriteLog("CPrinter::CPrinter: EndDoc failed");
    } else {
        // A document that did not start is still ended, so the spooler
        // keeps no half-made job.
        m_system.EndDoc(dc);
    }

    m_system.DeleteDC(dc);
    m_printDlg.hDC = nullptr;
    FreeDialogHandles();
}

CPrinter::~CPrinter() = default;

HDC CPrinter::GetPrinterDC(HWND owner)
{
    m_printDlg.lStructSize = sizeof m_printDlg;
    m_printDlg.hwndOwner = owner;
    // PD_RETURNDEFAULT requires both handles to be null on entry, or the call fails.
    m_printDlg.hDevMode = nullptr;
    m_printDlg.hDevNames = nullptr;
    m_printDlg.hDC = nullptr;
    m_printDlg.Flags = kDefaultPrinterFlags;
    m_printDlg.nFromPage = 0;
    m_printDlg.nToPage = 0;
    m_printDlg.nMinPage = 0;
    m_printDlg.nMaxPage = 0;
    m_printDlg.nCopies = 1;

    // No default printer is no printer (Windows makes one of any printer
    // there is): the dialog would offer nothing to print on.
    if (!m_system.PrintDlg(m_printDlg)) {
        WriteLog("CPrinter::GetPrinterDC: no default printer");
        m_printDlg.hDC = nullptr;
        m_printDlg.hDevMode = nullptr;
        m_printDlg.hDevNames = nullptr;
        m_bNoPrinter = true;
        return nullptr;
    }
    HDC defaultDC = m_printDlg.hDC;
    PresetLandscape();

    // The handles from the first call stay in the record, so the dialog opens on the default
    // printer with the landscape setting.
    m_printDlg.Flags = kDialogFlags;
    m_printDlg.hDC = nullptr;
    const BOOL confirmed = m_system.PrintDlg(m_printDlg);

    // The dialog returns its own context, so the default one is released here unless both are the
    // same.
    if (defaultDC != nullptr && defaultDC != m_printDlg.hDC)
        m_system.DeleteDC(defaultDC);
    if (!confirmed) {
        if (m_printDlg.hDC != nullptr)
            m_system.DeleteDC(m_printDlg.hDC);
        m_printDlg.hDC = nullptr;
    }
    return m_printDlg.hDC;
}

void CPrinter::PresetLandscape()
{
    if (m_printDlg.hDevMode == nullptr)
        return;
    auto* mode = static_cast<DEVMODEA*>(::GlobalLock(m_printDlg.hDevMode));
    if (mode == nullptr)
        return;
    // The driver reads dmOrientation only when its bit is set in dmFields.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    if (m_printDlg.hDC != nullptr)
        m_system.ResetDC(m_printDlg.hDC, *mode);
    ::GlobalUnlock(m_printDlg.hDevMode);
}

void CPrinter::FreeDialogHandles()
{
    if (m_printDlg.hDevMode != nullptr)
        m_system.FreeHandle(m_printDlg.hDevMode);
    if (m_printDlg.hDevNames != nullptr)
        m_system.FreeHandle(m_printDlg.hDevNames);
    m_printDlg.hDevMode = nullptr;
    m_printDlg.hDevNames = nullptr;
}

RECT CPrinter::FitToPage(const RECT& image)
{
    return FitToPage(image, m_system.GetDeviceCaps(m_printDlg.hDC, HORZRES),
                     m_system.GetDeviceCaps(m_printDlg.hDC, VERTRES));
}

RECT CPrinter::FitToPage(const RECT& image, int printableWidth, int printableHeight)
{
    // 64-bit operands keep width * h from overflowing 32 bits at high printer resolutions.
    const long long w = image.right - image.left;
    const long long h = image.bottom - image.top;
    const LONG width = printableWidth * 3 / 4;
    const LONG x = (printableWidth - width) / 2;
    // For an 800 by 600 image on 4000 by 3000 printable pixels, width is 3000, x 500, height 2250
    // and y 375. An image without width gets height 0 instead of a division by zero.
    const LONG height = w > 0 ? static_cast<LONG>(width * h / w) : 0;
    const LONG y = (printableHeight - height) / 2;
    return RECT{x, y, width, height};
}
