#pragma once

#include "graphics/Sprite.h"

// A sprite whose image is a grid of equal frames, of which one is shown: the
// corner pieces, four frames cut from one image. It is drawn whether visible
// or not and never mirrored, and it is hit-tested against the pixels of
// frame (0, 0) whichever frame it shows.
class CFrameSprite : public CSprite
{
public:
    // At 0, 0 with one frame the size of the current image; the caller loads
    // the image and then sets the columns and rows.
    CFrameSprite(int32_t serial, int32_t number);
    CFrameSprite(const CFrameSprite&) = delete;
    CFrameSprite& operator=(const CFrameSprite&) = delete;

    ~CFrameSprite() override;
    RECT GetRect() const override;
    void Draw(CPackedDIB& destination, const RECT* clip) override;
    bool HitTest(int32_t x, int32_t y) override;
    virtual int32_t GetRows() const;
    virtual int32_t GetColumns() const;
    virtual int32_t GetRow() const;
    virtual int32_t GetColumn() const;
    // Both start again at frame 0 of the new grid and report nothing.
    virtual bool SetRows(int32_t rows);
    virtual bool SetColumns(int32_t columns);
    // False when out of range or already shown; a change is reported.
    virtual bool SetRow(int32_t row);
    virtual bool SetColumn(int32_t column);
    virtual int32_t GetFrameHeight() const;
    virtual int32_t GetFrameWidth() const;

private:
    // The grid along one direction: `count` frames of the image's size in
    // that direction, the first of them shown.
    static bool SetFrameCount(int32_t count, LONG imageSize, int32_t& counted, int32_t& shown, int32_t& frameSize);
    bool ShowFrame(int32_t value, int32_t count, int32_t& shown, const char* refusal);

    int32_t m_rows = 1;
    int32_t m_columns = 1;
    int32_t m_row = 0;
    int32_t m_column = 0;
    int32_t m_frameHeight;
    int32_t m_frameWidth;
};
