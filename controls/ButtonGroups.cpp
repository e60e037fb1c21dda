/*
 * Makes the button windows of each group from a layout table, and reads and draws the faces they
 * show. Faces are numbered in sets as long as the group's window count: LoadFaces only assigns the
 * descriptors, and LoadSet reads the pictures later, from ReadWaitingSet or from a DrawButton that
 * needs them. CreateButtons has to come before SubclassAll, because GetWindow has no handles to
 * give until the table is kept.
 */
#include "controls/ButtonGroups.h"

#include "pages/Furniture.h"

namespace {

// A group's windows, one a row of the album's table of its furniture, in
// the table's order.
template <int Count>
std::array<ButtonLayout, Count> LayoutOf(ButtonGroup group)
{
    // Zeroed first, so a row the furniture table lacks stays with command 0 and no size.
    std::array<ButtonLayout, Count> layout{};
    for (int i = 0; i < Count; ++i) {
        const FurnitureRow* row = GroupRow(group, i);
        if (row != nullptr)
            layout[i] = ButtonLayout{nullptr, 0, row->command, row->x, row->y, row->width, row->height};
    }
    return layout;
}

}  // namespace

// These tables are filled during static initialisation, in no fixed order against other files'
// globals, so GroupRow must not depend on objects constructed elsewhere.
std::array<ButtonLayout, CStartButtons::kWindowCount> g_startButtonLayout =
    LayoutOf<CStartButtons::kWindowCount>(ButtonGroup::kStart);
std::array<ButtonLayout, CToolButtons::kWindowCount> g_toolButtonLayout =
    LayoutOf<CToolButtons::kWindowCount>(ButtonGroup::kTools);
std::array<ButtonLayout, CTabButtons::kWindowCount> g_tabButtonLayout =
    LayoutOf<CTabButtons::kWindowCount>(ButtonGroup::kTabs);
std::array<ButtonLayout, CPaletteButtons::kWindowCount> g_paletteButtonLayout =
    LayoutOf<CPaletteButtons::kWindowCount>(ButtonGroup::kPalette);

// The faces are built in place at their final number; they cannot be copied or moved, so the
// vector cannot grow later.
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
    // Done here because LoadSet frees nothing once m_loadedSet is kNoSet.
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
    // If a draw has already read some set, the wait simply ends; reading set 0 now would free the
    // faces on show.
    if (m_loadedSet == kNoSet)
        LoadSet(0);
    m_firstSetWaits = false;
    return true;
}

bool CButtonGroup::IsSetLoaded(int index) const
{
    // The sign is tested first because -1 / 28 is 0 and would pass for set 0.
    return index >= 0 && index < m_faceCount && index / m_windowCount == m_loadedSet;
}

void CButtonGroup::LoadSet(int set)
{
    // A palette set's faces are about 1.2 MB; the sets not shown would hold
    // seven times that.
    if (m_loadedSet != kNoSet)
        ForEachFaceOf(m_loadedSet, [](CButtonFace& face) { face.Free(); });
    ForEachFaceOf(set, [this](CButtonFace& face) { face.LoadFace(m_hFaceWindow); });
    // Set even if a picture could not be read, so a missing file is not tried again at every draw.
    m_loadedSet = set;
}

template <typename Action>
void CButtonGroup::ForEachFaceOf(int set, Action action)
{
    const int first = set * m_windowCount;
    // With 28 windows and 224 faces, set 7 runs from 196 up to 224; the cap matters when the last
    // set is short.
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
    // Only the pointer is kept, so the table must outlive its use by GetWindow.
    m_pLayout = layout;
}

void CButtonGroup::DrawButton(HDC dc, int requested, int faceIndex, const POINT* destination)
{
    if (faceIndex < 0 || faceIndex >= m_faceCount)
        return;
    // For the palette, face 30 belongs to set 1 (30 / 28); drawing faces of two sets in turn would
    // read files each time.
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

// Each derived destructor does this itself: in the base destructor SubClassOf would already be
// pure virtual.
CStartButtons::~CStartButtons() { UnsubclassAll(); }
CToolButtons::~CToolButtons() { UnsubclassAll(); }
CTabButtons::~CTabButtons() { UnsubclassAll(); }
CPaletteButtons::~CPaletteButtons() { UnsubclassAll(); }

// The index is not checked here; the loops above keep it below the window count.
CSubClass& CStartButtons::SubClassOf(int index) { return g_startButtonSubs[index]; }
CSubClass& CToolButtons::SubClassOf(int index) { return g_toolButtonSubs[index]; }
CSubClass& CTabButtons::SubClassOf(int index) { return g_tabButtonSubs[index]; }
CSubClass& CPaletteButtons::SubClassOf(int index) { return g_paletteButtonSubs[index]; }
