#pragma once

// What the fuzz targets ask of the stand-in GDI calls (GdiStandIn.cpp).

#include <windows.h>

#include <cstddef>

// The bytes of pixel memory the system gave the section, as it works them
// out from the header it was made from; 0 for a handle that is not a live
// section.
size_t StandInSectionBytes(HBITMAP bitmap);
// True when every section, device context and window context handed out has
// been given back, and nothing was left selected into a context as it went.
bool StandInAllGivenBack();
