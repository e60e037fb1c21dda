#pragma once

#include "app/PageHand.h"
#include "pages/AnimDoc.h"
#include "view/AnimView.h"

// The one page document, the one page view and the one hand on the page of
// the program, global objects that live from before the entry point until
// after it returns.
class CPlakoraDoc : public CAnimDoc
{
public:
    CPlakoraDoc() = default;
    CPlakoraDoc(const CPlakoraDoc&) = delete;
    CPlakoraDoc& operator=(const CPlakoraDoc&) = delete;
    ~CPlakoraDoc() override;
};

class CPlakoraView : public CAnimView
{
public:
    CPlakoraView() = default;
    CPlakoraView(const CPlakoraView&) = delete;
    CPlakoraView& operator=(const CPlakoraView&) = delete;
    ~CPlakoraView() override;
};

extern CPlakoraDoc g_pageDocument;
extern CPlakoraView g_pageView;
extern CPageHand g_pageHand;
