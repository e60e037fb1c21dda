/*
 * Cuts a sprite's image into a grid of equal frames and draws the chosen one. SetRows and
 * SetColumns divide the image's current size into frames; SetRow and SetColumn then pick one, and
 * Draw turns that choice into an offset within the image. Load the image before setting the grid,
 * since frame sizes are stored rather than followed.
 */
#include "graphics/FrameSprite.h"

#include "base/Log.h"

CFrameSprite::CFrameSprite(int32_t serial, int32_t number)
    : CSprite(serial, number, nullptr), m_frameHeight(Height()), m_frameWidth(Width())
{
}

CFrameSprite::~CFrameSprite() = default;

RECT CFrameSprite::GetRect() const
{
    return RECT{m_x, m_y, FarEdge(m_x, m_frameWidth), FarEdge(m_y, m_frameHeight)};
}

void CFrameSprite::Draw(CPackedDIB& destination, const RECT* clip)
{
    RECT area = GetRect();
    if (!ClipToDestination(area, destination, clip))
        return;
    // The area lies inside the rectangle, so its offsets from the corner fit.
    const LONG sourceX = (area.left - m_x) + m_column * m_frameWidth;
    // With frames 20 high, row 2 shown and 5 lines clipped off the top, the copy starts at 5 + 2 *
    // 20 = 45.
    const LONG sourceY = (area.top - m_y) + m_row * m_frameHeight;
    if (sourceX < 0 || sourceX > Width() || sourceY < 0 || sourceY > Height())
        return;
    CopyTo(destination, area.left, area.top, area.right - area.left, area.bottom - area.top, sourceX, sourceY, false);
}

bool CFrameSprite::HitTest(int32_t x, int32_t y)
{
    // The qualified call keeps a derived class's GetRect out of the test.
    if (!StrictlyInside(CFrameSprite::GetRect(), x, y))
        return false;
    DWORD value = 0;
    return GetPixel(x - m_x, y - m_y, value) && value != m_colourKey;
}

int32_t CFrameSprite::GetRows() const { return m_rows; }

int32_t CFrameSprite::GetColumns() const { return m_columns; }

int32_t CFrameSprite::GetRow() const { return m_row; }

int32_t CFrameSprite::GetColumn() const { return m_column; }

bool CFrameSprite::SetFrameCount(int32_t count, LONG imageSize, int32_t& counted, int32_t& shown, int32_t& frameSize)
{
    // Callers have ruled out a count below 1, so this cannot divide by zero. The remainder is
    // dropped: 10 lines in 4 rows give frames of 2, and the last 2 lines belong to none.
    const int32_t size = imageSize / count;
    if (size < 1) {
        WriteLog("Can't make them that small");
        return false;
    }
    // Nothing is written until the size is accepted, so a refusal keeps the old grid.
    counted = count;
    shown = 0;
    frameSize = size;
    return true;
}

bool CFrameSprite::SetRows(int32_t rows)
{
    if (rows < 1) {
        WriteLog("Invalid number of rows");
        return false;
    }
    return SetFrameCount(rows, Height(), m_rows, m_row, m_frameHeight);
}

bool CFrameSprite::SetColumns(int32_t columns)
{
    if (columns < 1)
        return false;
    return SetFrameCount(columns, Width(), m_columns, m_column, m_frameWidth);
}

bool CFrameSprite::ShowFrame(int32_t value, int32_t count, int32_t& shown, const char* refusal)
{
    if (value >= count || value < 0) {
        WriteLog("%s", refusal);
        return false;
    }
    if (value == shown)
        return false;
    // Stored before the report, so an observer that asks already sees the new frame.
    shown = value;
    if (m_pObserver != nullptr)
        m_pObserver->SpriteChanged(this, kSpriteFrameChanged, GetRect(), nullptr);
    return true;
}

bool CFrameSprite::SetRow(int32_t row) { return ShowFrame(row, m_rows, m_row, "Invalid row"); }

bool CFrameSprite::SetColumn(int32_t column) { return ShowFrame(column, m_columns, m_column, "Invalid column"); }

int32_t CFrameSprite::GetFrameHeight() const { return m_frameHeight; }

int32_t CFrameSprite::GetFrameWidth() const { return m_frameWidth; }
