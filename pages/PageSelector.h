#pragma once

#include <cstdint>

// Which of the album's three pages is shown. The album always opens on page 1;
// turning past either end wraps round.
class CPageSelector
{
public:
    static const int32_t kFirstPage = 1;

    int32_t CurrentPage() const { return m_page; }
    void NextPage();
    void PreviousPage();

private:
    int32_t m_page = kFirstPage;
};

extern CPageSelector g_pageSelector;
