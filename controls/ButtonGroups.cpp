#include "controls/ButtonGroups.h"

#include "controls/CommandIds.h"
#include "pages/Layout.h"

ButtonLayout g_startButtonLayout[CStartButtons::kWindowCount] = {
    {nullptr, 0, IDM_START, 450, 538, kStartButtonWidth, kStartButtonHeight},
};

// In command order: quit, print, clear, flip, remove, information, previous
// page, next page.
ButtonLayout g_toolButtonLayout[CToolButtons::kWindowCount] = {
    {nullptr, 0, IDM_QUIT, 13, 20, kQuitButtonWidth, kQuitButtonHeight},
    {nullptr, 0, IDM_PRINT, 885, 15, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_CLEAR, 416, 15, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_FLIP, 481, 15, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_REMOVE, 546, 15, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_INFO, 951, 15, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_PREV_PAGE, 350, 694, kToolButtonWidth, kToolButtonHeight},
    {nullptr, 0, IDM_NEXT_PAGE, 609, 694, kToolButtonWidth, kToolButtonHeight},
};

// Four tabs left of the tools, four right of them.
ButtonLayout g_tabButtonLayout[CTabButtons::kWindowCount] = {
    {nullptr, 0, IDM_SET_1, 150, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 1, 215, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 2, 280, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 3, 345, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 4, 619, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 5, 684, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_1 + 6, 749, 9, kTabWidth, kTabHeight},
    {nullptr, 0, IDM_SET_8, 814, 9, kTabWidth, kTabHeight},
};

// The palette runs round the page.
ButtonLayout g_paletteButtonLayout[CPaletteButtons::kWindowCount] = {
    // Down the left side.
    {nullptr, 0, IDM_PALETTE_1, 15, 109, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 1, 15, 174, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 2, 15, 239, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 3, 15, 304, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 4, 15, 369, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 5, 15, 434, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 6, 15, 499, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 7, 15, 564, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 8, 15, 629, kPaletteButtonSize, kPaletteButtonSize},
    // Along the bottom, left of the page buttons.
    {nullptr, 0, IDM_PALETTE_1 + 9, 15, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 10, 80, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 11, 145, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 12, 210, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 13, 275, 694, kPaletteButtonSize, kPaletteButtonSize},
    // Along the bottom, right of the page buttons.
    {nullptr, 0, IDM_PALETTE_1 + 14, 689, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 15, 754, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 16, 819, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 17, 884, 694, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 18, 949, 694, kPaletteButtonSize, kPaletteButtonSize},
    // Up the right side.
    {nullptr, 0, IDM_PALETTE_1 + 19, 949, 629, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 20, 949, 564, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 21, 949, 499, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 22, 949, 434, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 23, 949, 369, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 24, 949, 304, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 25, 949, 239, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_1 + 26, 949, 174, kPaletteButtonSize, kPaletteButtonSize},
    {nullptr, 0, IDM_PALETTE_28, 949, 109, kPaletteButtonSize, kPaletteButtonSize},
};

CButtonGroup::CButtonGroup(int faceCount, int windowCount)
    : m_faces(faceCount), m_faceCount(faceCount), m_windowCount(windowCount)
{
}

CButtonGroup::~CButtonGroup() = default;

void CButtonGroup::SubclassAll()
{
    for (int i = 0; i < m_windowCount; ++i)
        SubClassOf(i).SetWindow(GetWindow(i));
}

void CButtonGroup::UnsubclassAll()
{
    for (int i = 0; i < m_windowCount; ++i)
        SubClassOf(i).SetWindow(nullptr);
}

void CButtonGroup::LoadFaces(const FaceDescriptor* (*descriptorOf)(int), HWND mainWindow)
{
    for (int i = 0; i < m_faceCount; ++i)
        m_faces[i].SetDescriptor(descriptorOf(i));
    for (CButtonFace& face : m_faces)
        face.Free();
    m_loadedSet = kNoSet;
    m_hFaceWindow = mainWindow;
    m_firstSetWaits = true;
}

bool CButtonGroup::ReadWaitingSet()
{
    if (!m_firstSetWaits)
        return false;
    if (m_loadedSet == kNoSet)
        LoadSet(0);
    m_firstSetWaits = false;
    return true;
}

bool CButtonGroup::IsSetLoaded(int index) const
{
    return index >= 0 && index < m_faceCount && index / m_windowCount == m_loadedSet;
}

void CButtonGroup::LoadSet(int set)
{
    // A palette set's faces are about 1.2 MB; the sets not shown would hold
    // seven times that.
    if (m_loadedSet != kNoSet)
        ForEachFaceOf(m_loadedSet, [](CButtonFace& face) { face.Free(); });
    ForEachFaceOf(set, [this](CButtonFace& face) { face.LoadFace(m_hFaceWindow); });
    m_loadedSet = set;
}

template <typename Action>
void CButtonGroup::ForEachFaceOf(int set, Action action)
{
    const int first = set * m_windowCount;
    const int end = first + m_windowCount < m_faceCount ? first + m_windowCount : m_faceCount;
    for (int i = first; i < end; ++i)
        action(m_faces[i]);
}

void CButtonGroup::CreateButtons(HWND parent, ButtonLayout* layout)
{
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongA(parent, GWL_HINSTANCE));
    for (int i = 0; i < m_windowCount; ++i) {
        ButtonLayout& row = layout[i];
        // A button that cannot be made keeps handle 0; messages to it are lost.
        row.window = ::CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, row.x, row.y,
                                       row.width, row.height, parent,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.identifier)), instance,
                                       nullptr);
    }
    m_pLayout = layout;
}

void CButtonGroup::DrawButton(HDC dc, int requested, int faceIndex, const POINT* destination)
{
    if (faceIndex < 0 || faceIndex >= m_faceCount)
        return;
    if (faceIndex / m_windowCount != m_loadedSet)
        LoadSet(faceIndex / m_windowCount);
    m_faces[faceIndex].SetFaceState(dc, requested, destination != nullptr ? *destination : POINT{0, 0});
}

HWND CButtonGroup::GetWindow(int index) const
{
    if (m_pLayout == nullptr || index < 0 || index >= m_windowCount)
        return nullptr;
    return m_pLayout[index].window;
}

CStartButtons::~CStartButtons() { UnsubclassAll(); }
CToolButtons::~CToolButtons() { UnsubclassAll(); }
CTabButtons::~CTabButtons() { UnsubclassAll(); }
CPaletteButtons::~CPaletteButtons() { UnsubclassAll(); }

CSubClass& CStartButtons::SubClassOf(int index) { return g_startButtonSubs[index]; }
CSubClass& CToolButtons::SubClassOf(int index) { return g_toolButtonSubs[index]; }
CSubClass& CTabButtons::SubClassOf(int index) { return g_tabButtonSubs[index]; }
CSubClass& CPaletteButtons::SubClassOf(int index) { return g_paletteButtonSubs[index]; }
