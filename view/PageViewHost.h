#pragma once

// What the page view tells whoever holds the page's stickers in hand: a
// new background came, and with it the old page's sprites were deleted.
class CPageViewHost
{
public:
    virtual void PageReplaced() = 0;

protected:
    ~CPageViewHost() = default;
};
