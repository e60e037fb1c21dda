#pragma once

#include "controls/ButtonFace.h"
#include "controls/SubClass.h"
#include "pages/Catalogue.h"
#include "pages/FaceDescriptor.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

// One button window: where it stands and the command it sends. The window
// is 0 until the button is created.
struct ButtonLayout
{
    HWND window;
    int32_t spare;
    int32_t identifier;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A group of owner-drawn buttons of one kind: the faces they draw and the
// windows made from a layout table. A group may have more faces than
// windows: the palette's 28 windows show one set's faces out of 224.
class CButtonGroup
{
public:
    CButtonGroup(int faceCount, int windowCount);
    CButtonGroup(const CButtonGroup&) = delete;
    CButtonGroup& operator=(const CButtonGroup&) = delete;

    virtual ~CButtonGroup();
    virtual void SubclassAll();
    virtual void UnsubclassAll();

    // Face i is read as descriptorOf(i) names it. The faces the windows show
    // together (the first set of the palette) are read at the loop's next
    // idle moment (ReadWaitingSet), so a screen that does not show them is
    // not kept waiting; every further set is read as a whole. Whatever set
    // is drawn before it has been read is read there and then. The group
    // keeps one set's faces at a time: reading another gives back the faces
    // of the one before, which are read again when they are shown again.
    void LoadFaces(const FaceDescriptor* (*descriptorOf)(int), HWND mainWindow);
    // Reads the first set if it still waits and no set has been read since
    // the load; true when the wait ended now.
    bool ReadWaitingSet();
    // Whether the set holding face `index` is read and kept.
    bool IsSetLoaded(int index) const;
    // Creates a window for each of the group's rows and keeps the table.
    void CreateButtons(HWND parent, ButtonLayout* layout);
    void DrawButton(HDC dc, int requested, int faceIndex, const POINT* destination);

    // The window of row `index`, or none before the buttons are created.
    HWND GetWindow(int index) const;
    CButtonFace& GetFace(int index) { return m_faces[index]; }
    int GetFaceCount() const { return m_faceCount; }
    int GetWindowCount() const { return m_windowCount; }

protected:
    // The subclass object of the group's kind that belongs to row `index`.
    virtual CSubClass& SubClassOf(int index) = 0;

    void LoadSet(int set);
    template <typename Action>
    void ForEachFaceOf(int set, Action action);

    std::vector<CButtonFace> m_faces;
    int m_faceCount;
    int m_windowCount;
    ButtonLayout* m_pLayout = nullptr;
    static const int kNoSet = -1;
    // The set of m_windowCount faces that is read; the window the faces are
    // made for is kept for the sets read later.
    int m_loadedSet = kNoSet;
    HWND m_hFaceWindow = nullptr;
    bool m_firstSetWaits = false;
};

class CStartButtons : public CButtonGroup
{
public:
    CStartButtons() : CButtonGroup(kFaceCount, kWindowCount) {}
    CStartButtons(const CStartButtons&) = delete;
    CStartButtons& operator=(const CStartButtons&) = delete;
    ~CStartButtons() override;
    static constexpr int kFaceCount = 1;
    static constexpr int kWindowCount = 1;

protected:
    CSubClass& SubClassOf(int index) override;
};

class CToolButtons : public CButtonGroup
{
public:
    CToolButtons() : CButtonGroup(kFaceCount, kWindowCount) {}
    CToolButtons(const CToolButtons&) = delete;
    CToolButtons& operator=(const CToolButtons&) = delete;
    ~CToolButtons() override;
    static constexpr int kFaceCount = kToolButtonCount;
    static constexpr int kWindowCount = kToolButtonCount;

protected:
    CSubClass& SubClassOf(int index) override;
};

class CTabButtons : public CButtonGroup
{
public:
    CTabButtons() : CButtonGroup(kFaceCount, kWindowCount) {}
    CTabButtons(const CTabButtons&) = delete;
    CTabButtons& operator=(const CTabButtons&) = delete;
    ~CTabButtons() override;
    static constexpr int kFaceCount = kSetCount;
    static constexpr int kWindowCount = kSetCount;

protected:
    CSubClass& SubClassOf(int index) override;
};

class CPaletteButtons : public CButtonGroup
{
public:
    CPaletteButtons() : CButtonGroup(kFaceCount, kWindowCount) {}
    CPaletteButtons(const CPaletteButtons&) = delete;
    CPaletteButtons& operator=(const CPaletteButtons&) = delete;
    ~CPaletteButtons() override;
    static constexpr int kFaceCount = kStickerCount;
    static constexpr int kWindowCount = kStickersPerSet;

protected:
    CSubClass& SubClassOf(int index) override;
};

// The layout tables, one row per window, made from the album's table of its
// furniture.
extern std::array<ButtonLayout, CStartButtons::kWindowCount> g_startButtonLayout;
extern std::array<ButtonLayout, CToolButtons::kWindowCount> g_toolButtonLayout;
extern std::array<ButtonLayout, CTabButtons::kWindowCount> g_tabButtonLayout;
extern std::array<ButtonLayout, CPaletteButtons::kWindowCount> g_paletteButtonLayout;

// The subclass objects, object i for row i of its group.
extern CStartButtonSub g_startButtonSubs[CStartButtons::kWindowCount];
extern CToolButtonSub g_toolButtonSubs[CToolButtons::kWindowCount];
extern CTabButtonSub g_tabButtonSubs[CTabButtons::kWindowCount];
extern CPaletteButtonSub g_paletteButtonSubs[CPaletteButtons::kWindowCount];

// Reads the first set of the first group that still waits for it; true when
// there was one. The message loop calls it whenever it has nothing to do.
bool ReadWaitingFaces();

extern CStartButtons g_startButtons;
extern CToolButtons g_toolButtons;
extern CTabButtons g_tabButtons;
extern CPaletteButtons g_paletteButtons;
