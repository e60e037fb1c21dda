#pragma once

#include "pages/Furniture.h"

class CSprite;
class CSpriteList;

// A tool the child arms with its button or its key: the next click on the
// page uses it on the sticker under the click. The hand holds the armed one;
// each tool says what it does to a sticker, its cursor, its hint, its sound
// and whether its button stays down while it is armed. Its command, the
// button's, comes from the album's table of its furniture, as its sound.
class CTool
{
public:
    explicit CTool(int command) : m_command(command) {}
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;
    virtual ~CTool() = default;

    // What the tool does to the sticker, one of the page's sprites.
    virtual void Use(CSpriteList& sprites, CSprite& sticker) const = 0;
    // The cursor state while it is armed, and the one a left click with it
    // leaves, when the click also puts it away.
    virtual int Cursor() const = 0;
    virtual int CursorAfterUse() const = 0;
    // Its once-only hint: the flag, still set while the hint is to come, and
    // the hint's dialog face.
    virtual int& HintFlag() const = 0;
    virtual const char* HintFace() const = 0;
    virtual bool StaysDown() const { return true; }

    int Command() const { return m_command; }
    FurnitureSound Sound() const;

private:
    int m_command;
};
