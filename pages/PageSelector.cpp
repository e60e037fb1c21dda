/*
 * Turns pages modulo kPageCount, so the page numbers start at 0.
 */
#include "pages/PageSelector.h"

#include "pages/Catalogue.h"

CPageSelector g_pageSelector;

void CPageSelector::NextPage()
{
    m_page = (m_page + 1) % kPageCount;
}

void CPageSelector::PreviousPage()
{
    // Adding kPageCount first keeps page 0 from going to -1.
    m_page = (m_page + kPageCount - 1) % kPageCount;
}
