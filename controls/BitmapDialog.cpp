#include "controls/BitmapDialog.h"

#include "graphics/GdiGuards.h"
#include "pages/Layout.h"
#include "base/Guard.h"
#include "base/ModalScope.h"
#include "base/QuietHide.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const DWORD kOwnerDrawnButton = WS_VISIBLE | BS_OWNERDRAW;

DialogLayout g_dialogLayouts[kDialogLayoutCount] = {
    // The information screen and the hints: 360 x 360 pixels.
    {WS_POPUP, 0, 0, 180, 180, L"", L"", L"", 0, L"", nullptr},
    // The ending screen: the whole 1024 x 768 screen.
    {WS_POPUP, 0, 0, 512, 384, L"", L"", L"", 0, L"", nullptr},
};

// Writes a template into a fixed block and refuses, rather than runs past
// its end, what does not fit.
class CTemplateWriter
{
public:
    CTemplateWriter(BYTE* block, SIZE_T size) : m_pBlock(block), m_size(size) {}

    bool Fits() const { return m_bFits; }
    SIZE_T Offset() const { return m_offset; }
    BYTE* At(SIZE_T offset) const { return m_pBlock + offset; }

    void AlignToDword() { m_offset = (m_offset + 3) & ~static_cast<SIZE_T>(3); }

    void* Reserve(SIZE_T bytes)
    {
        if (!m_bFits || bytes > m_size || m_offset > m_size - bytes) {
            m_bFits = false;
            return nullptr;
        }
        void* at = m_pBlock + m_offset;
        m_offset += bytes;
        return at;
    }

    void Word(WORD value)
    {
        if (void* at = Reserve(sizeof value))
            std::memcpy(at, &value, sizeof value);
    }

    // A wide text and its zero; none writes the zero alone.
    void Text(const wchar_t* text)
    {
        if (text != nullptr) {
            for (; *text != L'\0'; ++text)
                Word(static_cast<WORD>(*text));
        }
        Word(0);
    }

private:
    BYTE* m_pBlock;
    SIZE_T m_size;
    SIZE_T m_offset = 0;
    bool m_bFits = true;
};

// Half-pixels into dialog units: the system turns units back into pixels as
// units x unit / 4 (horizontally) and units x unit / 8 (vertically).
short ToHorizontalUnits(LONG halfPixels, LONG unit) { return static_cast<short>(halfPixels * 8 / unit); }
short ToVerticalUnits(LONG halfPixels, LONG unit) { return static_cast<short>(halfPixels * 16 / unit); }

// One face name per procedure, so one dialog of each kind at a time. A copy:
// the caller's text is only borrowed for the call.
struct DialogFaces
{
    const char* pressed;
    const char* released;
    std::string face;
};

DialogFaces g_okFaces = {"OKButtonDown", "OKButtonUp", {}};
DialogFaces g_quitFaces = {"QuitButtonDown", "QuitButtonUp", {}};

// What both procedures share; only WM_COMMAND differs.
bool HandleBitmapDialogMessage(DialogFaces& faces, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                               INT_PTR& result)
{
    switch (message) {
    case WM_INITDIALOG:
        faces.face = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        CentreOverParent(dialog, 0);
        result = TRUE;
        return true;
    case WM_ERASEBKGND:
        DrawResourceBitmap(reinterpret_cast<HDC>(wParam), faces.face.c_str(), 0, 0);
        result = TRUE;
        return true;
    case WM_DRAWITEM:
        DrawButtonFace(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), faces.pressed, faces.released);
        result = FALSE;
        return true;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        result = reinterpret_cast<INT_PTR>(PrepareTransparentText(reinterpret_cast<HDC>(wParam)));
        return true;
    default:
        return false;
    }
}

// The dialog leaves the screen the moment it ends (see HideQuietly), and
// the modal loop then destroys it.
void EndBitmapDialog(HWND dialog, INT_PTR result)
{
    HideQuietly(dialog);
    ::EndDialog(dialog, result);
}

}  // namespace

// The only button carries the OK identifier, so Enter presses it too.
const DialogControl g_infoDialogControls[] = {
    {57, 148, 64, 25, IDOK, kOwnerDrawnButton, L"BUTTON", L"&OK"},
    {0, 0, 0, 0, 0, 0, nullptr, nullptr},
};

const DialogControl g_endingDialogControls[] = {
    {225, 348, 62, 26, IDOK, kOwnerDrawnButton, L"BUTTON", L"&OK"},
    {0, 0, 0, 0, 0, 0, nullptr, nullptr},
};

void AttachDialogControls(int layoutIndex, const DialogControl* controls)
{
    if (layoutIndex >= 0 && layoutIndex < kDialogLayoutCount)
        g_dialogLayouts[layoutIndex].controls = controls;
}

const DialogLayout& GetDialogLayout(int layoutIndex)
{
    if (layoutIndex < 0 || layoutIndex >= kDialogLayoutCount)
        layoutIndex = kInfoDialogLayout;
    return g_dialogLayouts[layoutIndex];
}

HGLOBAL BuildDialogTemplate(int layoutIndex)
{
    return BuildDialogTemplate(GetDialogLayout(layoutIndex), static_cast<LONG>(::GetDialogBaseUnits()));
}

HGLOBAL BuildDialogTemplate(const DialogLayout& layout, LONG baseUnits)
{
    LONG horizontalUnit = LOWORD(baseUnits);
    LONG verticalUnit = HIWORD(baseUnits);
    if (horizontalUnit == 0 || verticalUnit == 0)
        return nullptr;

    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, kDialogTemplateBytes);
    if (block == nullptr)
        return nullptr;
    CTemplateWriter writer(static_cast<BYTE*>(block), kDialogTemplateBytes);

    auto* header = static_cast<DLGTEMPLATE*>(writer.Reserve(sizeof(DLGTEMPLATE)));
    header->style = layout.style;
    header->dwExtendedStyle = 0;
    header->cdit = 0;
    header->x = layout.x;
    header->y = layout.y;
    header->cx = ToHorizontalUnits(layout.width, horizontalUnit);
    header->cy = ToVerticalUnits(layout.height, verticalUnit);
    writer.Text(layout.menu);
    writer.Text(layout.className);
    writer.Text(layout.caption);
    if ((layout.style & DS_SETFONT) != 0) {
        writer.Word(layout.pointSize);
        writer.Text(layout.faceName);
    }

    for (const DialogControl* control = layout.controls; control != nullptr && control->className != nullptr;
         ++control) {
        writer.AlignToDword();
        auto* item = static_cast<DLGITEMTEMPLATE*>(writer.Reserve(sizeof(DLGITEMTEMPLATE)));
        if (item == nullptr)
            break;
        item->style = control->style | WS_CHILD;
        item->dwExtendedStyle = 0;
        item->x = ToHorizontalUnits(control->x, horizontalUnit);
        item->y = ToVerticalUnits(control->y, verticalUnit);
        item->cx = ToHorizontalUnits(control->width, horizontalUnit);
        item->cy = ToVerticalUnits(control->height, verticalUnit);
        item->id = static_cast<WORD>(control->id);
        writer.Text(control->className);
        writer.Text(control->title);
        writer.Word(0);  // no creation data
        ++header->cdit;
    }

    if (!writer.Fits()) {
        ::GlobalFree(block);
        return nullptr;
    }
    return block;
}

INT_PTR ShowBitmapDialog(HWND owner, int layoutIndex, DLGPROC dialogProc, const char* faceName)
{
    const CModalScope dialog(owner);
    HGLOBAL block = BuildDialogTemplate(layoutIndex);
    if (block == nullptr) {
        ::MessageBoxA(owner, "Insufficient memory.", "Dialog Box Error", MB_OK);
        return 0;
    }
    HINSTANCE instance = owner != nullptr
                             ? reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                             : ::GetModuleHandleA(nullptr);
    const INT_PTR result = ::DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(block), owner,
                                                     dialogProc, reinterpret_cast<LPARAM>(faceName));
    ::GlobalFree(block);
    return result;
}

static INT_PTR OkDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = FALSE;
    if (HandleBitmapDialogMessage(g_okFaces, dialog, message, wParam, lParam, result))
        return result;
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndBitmapDialog(dialog, static_cast<INT_PTR>(wParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK OkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedCall("OkDialogProc", INT_PTR(FALSE), [=] { return OkDialogMessage(dialog, message, wParam, lParam); });
}

static INT_PTR QuitDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = FALSE;
    if (HandleBitmapDialogMessage(g_quitFaces, dialog, message, wParam, lParam, result))
        return result;
    // Esc's IDCANCEL is left alone: the ending screen closes only through
    // its button.
    if (message == WM_COMMAND && wParam == IDOK) {
        EndBitmapDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK QuitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedCall("QuitDialogProc", INT_PTR(FALSE), [=] { return QuitDialogMessage(dialog, message, wParam, lParam); });
}

int DrawResourceBitmap(HDC dc, const char* bitmapName, int x, int y)
{
    // Loaded anew for every paint: a bitmap lives only while it is copied.
    const CBitmapOwner bitmap(::LoadBitmapA(::GetModuleHandleA(nullptr), bitmapName));
    if (bitmap.Get() == nullptr)
        return 1;
    BITMAP info = {};
    ::GetObjectA(bitmap.Get(), sizeof info, &info);
    CMemoryDC memory(dc, bitmap.Get());
    if (memory.IsReady())
        ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
    return 1;
}

int DrawButtonFace(const DRAWITEMSTRUCT* item, const char* pressedName, const char* releasedName)
{
    if (item == nullptr)
        return 0;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    DrawResourceBitmap(item->hDC, pressed ? pressedName : releasedName, 0, 0);
    return 0;
}

void CentreOverParent(HWND window, int verticalOffset)
{
    HWND parent = ::GetParent(window);
    if (parent == nullptr)
        parent = ::GetDesktopWindow();
    RECT parentRect = {};
    RECT windowRect = {};
    ::GetWindowRect(parent, &parentRect);
    ::GetWindowRect(window, &windowRect);
    const LONG width = windowRect.right - windowRect.left;
    const LONG height = windowRect.bottom - windowRect.top;
    if (::IsIconic(::GetAncestor(parent, GA_ROOT))) {
        // A minimised owner stands as an icon far off the screen: the
        // middle of the screen is where the dialog can be answered.
        const LONG x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        const LONG y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2 + verticalOffset;
        ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        return;
    }
    // The album is drawn 1024 x 768 at the main window's top-left, also in
    // a main window stretched bigger (as exclusive full-screen DirectDraw
    // stretches it over a desktop that kept a bigger mode): the dialog
    // belongs over the album, the screen's size at the main window's
    // top-left, wherever the main window stands.
    const LONG albumWidth = std::min<LONG>(parentRect.right - parentRect.left, kScreenWidth);
    const LONG albumHeight = std::min<LONG>(parentRect.bottom - parentRect.top, kScreenHeight);
    const LONG x = parentRect.left + (albumWidth - width) / 2;
    const LONG y = parentRect.top + (albumHeight - height) / 2 + verticalOffset;
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

HBRUSH PrepareTransparentText(HDC dc)
{
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 0));
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
