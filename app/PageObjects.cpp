#include "app/PageObjects.h"

CPlakoraDoc g_pageDocument;
CPlakoraView g_pageView;

CPlakoraDoc::~CPlakoraDoc() = default;

CPlakoraView::~CPlakoraView() = default;
