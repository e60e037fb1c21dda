#include "controls/ButtonGroups.h"

ButtonLayout g_startButtonLayout[CStartButtons::kWindowCount] = {
    {nullptr, 0, 1000, 450, 538, 124, 50},
};

// In command order: quit, print, clear, flip, remove, information, previous
// page, next page.
ButtonLayout g_toolButtonLayout[CToolButtons::kWindowCount] = {
    {nullptr, 0, 1001, 13, 20, 128, 50},
    {nullptr, 0, 1002, 885, 15, 64, 60},
    {nullptr, 0, 1003, 416, 15, 64, 60},
    {nullptr, 0, 1004, 481, 15, 64, 60},
    {nullptr, 0, 1005, 546, 15, 64, 60},
    {nullptr, 0, 1006, 951, 15, 64, 60},
    {nullptr, 0, 1007, 350, 694, 64, 60},
    {nullptr, 0, 1008, 609, 694, 64, 60},
};

// Four tabs left of the tools, four right of them.
ButtonLayout g_tabButtonLayout[CTabButtons::kWindowCount] = {
    {nullptr, 0, 1009, 150, 9, 60, 65},
    {nullptr, 0, 1010, 215, 9, 60, 65},
    {nullptr, 0, 1011, 280, 9, 60, 65},
    {nullptr, 0, 1012, 345, 9, 60, 65},
    {nullptr, 0, 1013, 619, 9, 60, 65},
    {nullptr, 0, 1014, 684, 9, 60, 65},
    {nullptr, 0, 1015, 749, 9, 60, 65},
    {nullptr, 0, 1016, 814, 9, 60, 65},
};

// The palette runs round the page.
ButtonLayout g_paletteButtonLayout[CPaletteButtons::kWindowCount] = {
    // Down the left side.
    {nullptr, 0, 1017, 15, 109, 60, 60},
    {nullptr, 0, 1018, 15, 174, 60, 60},
    {nullptr, 0, 1019, 15, 239, 60, 60},
    {nullptr, 0, 1020, 15, 304, 60, 60},
    {nullptr, 0, 1021, 15, 369, 60, 60},
    {nullptr, 0, 1022, 15, 434, 60, 60},
    {nullptr, 0, 1023, 15, 499, 60, 60},
    {nullptr, 0, 1024, 15, 564, 60, 60},
    {nullptr, 0, 1025, 15, 629, 60, 60},
    // Along the bottom, left of the page buttons.
    {nullptr, 0, 1026, 15, 694, 60, 60},
    {nullptr, 0, 1027, 80, 694, 60, 60},
    {nullptr, 0, 1028, 145, 694, 60, 60},
    {nullptr, 0, 1029, 210, 694, 60, 60},
    {nullptr, 0, 1030, 275, 694, 60, 60},
    // Along the bottom, right of the page buttons.
    {nullptr, 0, 1031, 689, 694, 60, 60},
    {nullptr, 0, 1032, 754, 694, 60, 60},
    {nullptr, 0, 1033, 819, 694, 60, 60},
    {nullptr, 0, 1034, 884, 694, 60, 60},
    {nullptr, 0, 1035, 949, 694, 60, 60},
    // Up the right side.
    {nullptr, 0, 1036, 949, 629, 60, 60},
    {nullptr, 0, 1037, 949, 564, 60, 60},
    {nullptr, 0, 1038, 949, 499, 60, 60},
    {nullptr, 0, 1039, 949, 434, 60, 60},
    {nullptr, 0, 1040, 949, 369, 60, 60},
    {nullptr, 0, 1041, 949, 304, 60, 60},
    {nullptr, 0, 1042, 949, 239, 60, 60},
    {nullptr, 0, 1043, 949, 174, 60, 60},
    {nullptr, 0, 1044, 949, 109, 60, 60},
};

CButtonGroup::CButtonGroup(int faceCount, int windowCount)
    : m_pFaces(new CButtonFace[faceCount]),
      m_faceCount(faceCount),
      m_windowCount(windowCount),
      m_setLoaded(static_cast<size_t>((faceCount + windowCount - 1) / windowCount), false)
{
}

CButtonGroup::~CButtonGroup()
{
    delete[] m_pFaces;
}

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
        m_pFaces[i].SetDescriptor(descriptorOf(i));
    m_setLoaded.assign(m_setLoaded.size(), false);
    m_hFaceWindow = mainWindow;
    m_firstSetWaits = true;
}

bool CButtonGroup::ReadWaitingSet()
{
    if (!m_firstSetWaits)
        return false;
    if (!m_setLoaded[0])
        LoadSet(0);
    m_firstSetWaits = false;
    return true;
}

bool CButtonGroup::IsSetLoaded(int index) const
{
    return index >= 0 && index < m_faceCount && m_setLoaded[index / m_windowCount];
}

void CButtonGroup::LoadSet(int set)
{
    const int first = set * m_windowCount;
    const int end = first + m_windowCount < m_faceCount ? first + m_windowCount : m_faceCount;
    for (int i = first; i < end; ++i)
        m_pFaces[i].LoadFace(m_hFaceWindow);
    m_setLoaded[set] = true;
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
    if (!m_setLoaded[faceIndex / m_windowCount])
        LoadSet(faceIndex / m_windowCount);
    m_pFaces[faceIndex].SetFaceState(dc, requested, destination != nullptr ? *destination : POINT{0, 0});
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
