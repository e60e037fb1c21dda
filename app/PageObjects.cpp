/*
 * Globals are built in this order and destroyed in reverse, document last.
 */
#include "app/PageObjects.h"

CPlakoraDoc g_pageDocument;
CPlakoraView g_pageView;
CPageHand g_pageHand;

CPlakoraDoc::~CPlakoraDoc() = default;

CPlakoraView::~CPlakoraView() = default;
