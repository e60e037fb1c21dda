#include "controls/ButtonFace.h"

#include "files/File.h"
#include "base/Log.h"

#include <set>
#include <string>

void LoadFace(CDIBCellSection& picture, const FaceDescriptor* descriptor, HWND mainWindow)
{
    if (descriptor == nullptr)
        return;
    picture.SetCellTable(&descriptor->cellTable);
    // Plain reads: for a face of a few kilobytes, read once, making and
    // undoing a mapping costs more than the copy it saves.
    CFile file(false);
    // A failed open shows up as a failed read.
    file.OpenRead(descriptor->fileName);
    const bool read = picture.ReadSection(file, mainWindow);
    file.Close();
    if (!read) {
        // Named once, however often the face is asked for again.
        static std::set<std::string> logged;
        if (logged.insert(descriptor->fileName).second)
            WriteLog("LoadFace: picture %s cannot be read", descriptor->fileName);
    }
}

CButtonFace::~CButtonFace() = default;

void CButtonFace::SetDescriptor(const FaceDescriptor* descriptor)
{
    m_pDescriptor = descriptor;
    SetCellTable(descriptor != nullptr ? &descriptor->cellTable : nullptr);
}

void CButtonFace::LoadFace(HWND mainWindow)
{
    ::LoadFace(*this, m_pDescriptor, mainWindow);
}

void CButtonFace::SetFaceState(HDC dc, int requested, POINT destination)
{
    int state = requested;
    if (requested == kReset)
        state = kReleased;
    else if (m_faceState == kChosen)
        state = kChosen;
    m_faceState = state;

    const CellTable* cells = GetCellTable();
    const int count = cells != nullptr ? cells->count : 0;
    if (count == 2) {
        // Hover and chosen have no look of their own: the face keeps its cell.
        if (state == kReleased)
            m_currentCell = 0;
        else if (state == kPressed)
            m_currentCell = 1;
    } else if (count == 4) {
        m_currentCell = state;
    }
    DrawCell(dc, m_currentCell, destination);
}
