#pragma once

#include <windows.h>

// Where the album's top-left corner stands on a monitor: in the middle of a
// monitor bigger than the album, at the corner of one of its size or
// smaller; across and down each on its own.
POINT AlbumOrigin(const RECT& monitor);

// The parts of the monitor round the album: the bands above and below it
// the monitor's width, the bands left and right of it as tall as the album.
// Writes only the bands that are not empty, and answers how many.
const int kMaxBands = 4;
int SurroundBands(const RECT& monitor, const RECT& album, RECT bands[kMaxBands]);

// Where the display could not switch to the album's size and kept a bigger
// mode, the main window stands in the middle of its monitor and the rest of
// the monitor is plain and dark: a window for each band round the album,
// kept directly beneath the main window, never above it. They never become
// active, have no taskbar button, ignore clicks, are hidden while the album
// is minimised and go with the main window. On a monitor of the album's
// size there are none and the main window stays where it is.
//
// The bands never reach under the album: under Wine a window is stacked on
// the X display only by raising it, so a backdrop under the whole album
// could be left over it; and a window that covers the screen is taken by
// Wine for one a window manager handles, whose hiding waits up to two
// seconds when there is none.
class CBackdrop
{
public:
    CBackdrop() = default;
    ~CBackdrop();
    CBackdrop(const CBackdrop&) = delete;
    CBackdrop& operator=(const CBackdrop&) = delete;

    // Once the display has kept its mode: places the album on the monitor
    // the main window is on, and again on every change of the display's
    // mode after that. The second form takes the monitor as given.
    void Place(HWND mainWindow);
    void Place(HWND mainWindow, const RECT& monitor);
    // The main window's WM_DISPLAYCHANGE.
    void OnDisplayChange(HWND mainWindow);
    // The main window's WM_WINDOWPOSCHANGING: whoever moves or sizes the
    // centred album, it stays in its place. DirectDraw's exclusive mode
    // stretches its window over the whole screen, also each time the album
    // comes back to the front.
    void KeepAlbumPlace(HWND mainWindow, WINDOWPOS& position) const;
    // The main window's WM_WINDOWPOSCHANGED: the bands shown directly
    // beneath it, or hidden while it is minimised or hidden.
    void Follow(HWND mainWindow);
    // The main window's end.
    void Remove();

    bool IsCentred() const { return m_centred; }
    // The bands' windows; none unless the album is centred.
    int GetBandCount() const { return m_bandCount; }
    HWND GetBand(int index) const { return index >= 0 && index < m_bandCount ? m_bands[index] : nullptr; }

private:
    void CreateBands(HWND mainWindow);
    void DestroyBands();
    void OnWindowPosChanging(WINDOWPOS& position) const;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_bands[kMaxBands] = {};
    RECT m_bandRects[kMaxBands] = {};
    int m_bandCount = 0;
    HWND m_hAlbum = nullptr;
    RECT m_monitor = {};
    RECT m_album = {};
    // Placed at all: the display kept its own mode.
    bool m_placed = false;
    bool m_centred = false;
};

extern CBackdrop g_backdrop;
