// The album on a screen that kept a mode bigger than the album: where it
// stands, and the dark bands round it, which follow it through the messages
// the main window passes on; on monitors of the test's own making.
#include "app/Backdrop.h"

#include "app/WindowTemplate.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

// Rectangles compared, and printed when they differ, as their four edges.
std::tuple<LONG, LONG, LONG, LONG> Edges(const RECT& r)
{
    return std::make_tuple(r.left, r.top, r.right, r.bottom);
}

TEST(AlbumOriginTest, TheAlbumStandsInTheMiddleOfABiggerMonitorAndAtTheCornerOfOneItsSizeOrSmaller)
{
    const struct {
        const char* what;
        RECT monitor;
        POINT expected;
    } cases[] = {
        {"the album's size", {0, 0, 1024, 768}, {0, 0}},
        {"1280 x 1024", {0, 0, 1280, 1024}, {128, 128}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {448, 156}},
        {"smaller than the album", {0, 0, 800, 600}, {0, 0}},
        {"wider, not as tall", {0, 0, 1280, 720}, {128, 0}},
        {"taller, not as wide", {0, 0, 1000, 900}, {0, 66}},
        {"odd sizes truncate", {0, 0, 1025, 771}, {0, 1}},
        {"a monitor right of the first one", {1920, 0, 3200, 1024}, {2048, 128}},
    };
    for (const auto& c : cases) {
        const POINT origin = AlbumOrigin(c.monitor);
        EXPECT_EQ(c.expected.x, origin.x) << c.what;
        EXPECT_EQ(c.expected.y, origin.y) << c.what;
    }
}

TEST(SurroundBandsTest, TheBandsCoverTheMonitorRoundTheAlbumAndNeverUnderIt)
{
    const struct {
        const char* what;
        RECT monitor;
        RECT album;
        std::vector<std::tuple<LONG, LONG, LONG, LONG>> expected;
    } cases[] = {
        {"1280 x 1024", {0, 0, 1280, 1024}, {128, 128, 1152, 896},
         {{0, 0, 1280, 128}, {0, 896, 1280, 1024}, {0, 128, 128, 896}, {1152, 128, 1280, 896}}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {448, 156, 1472, 924},
         {{0, 0, 1920, 156}, {0, 924, 1920, 1080}, {0, 156, 448, 924}, {1472, 156, 1920, 924}}},
        {"the album's size", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {}},
        // Only the album's rows that are on the monitor have bands beside them.
        {"wider, not as tall", {0, 0, 1280, 720}, {128, 0, 1152, 768}, {{0, 0, 128, 720}, {1152, 0, 1280, 720}}},
        {"taller, not as wide", {0, 0, 1000, 900}, {0, 66, 1024, 834}, {{0, 0, 1000, 66}, {0, 834, 1000, 900}}},
        {"a monitor right of the first one", {1920, 0, 3200, 1024}, {2048, 128, 3072, 896},
         {{1920, 0, 3200, 128}, {1920, 896, 3200, 1024}, {1920, 128, 2048, 896}, {3072, 128, 3200, 896}}},
    };
    for (const auto& c : cases) {
        RECT bands[kMaxBands] = {};
        const int count = SurroundBands(c.monitor, c.album, bands);
        std::vector<std::tuple<LONG, LONG, LONG, LONG>> found;
        for (int i = 0; i < count; ++i)
            found.push_back(Edges(bands[i]));
        EXPECT_EQ(c.expected, found) << c.what;
    }
}

// A window standing in for the main window, passing on what the main
// window passes on to the backdrop.
class BackdropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (s_album == nullptr) {
            // One window for the whole suite: Wine takes seconds to map a
            // new top-level window on a display with no window manager.
            const HINSTANCE instance = ::GetModuleHandleA(nullptr);
            CWindowTemplate album;
            album.SetClassDefaults(AlbumProc, "BackdropTestAlbum", instance);
            album.Register();
            album.SetCreateDefaults("BackdropTestAlbum", nullptr, instance);
            album.create.style = WS_POPUP;
            album.create.width = 1024;
            album.create.height = 768;
            s_album = album.Create("");
        }
        m_album = s_album;
        ASSERT_NE(nullptr, m_album);
        ::ShowWindow(m_album, SW_SHOWNORMAL);
        ::SetWindowPos(m_album, nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_NOACTIVATE);
        s_backdrop = &m_backdrop;
    }

    void TearDown() override
    {
        m_backdrop.Remove();
        s_backdrop = nullptr;
    }

    static LRESULT CALLBACK AlbumProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (s_backdrop != nullptr) {
            if (message == WM_WINDOWPOSCHANGING)
                s_backdrop->KeepAlbumPlace(window, *reinterpret_cast<WINDOWPOS*>(lParam));
            else if (message == WM_WINDOWPOSCHANGED)
                s_backdrop->Follow(window);
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    RECT AlbumRect() const { return WindowRect(m_album); }

    static RECT WindowRect(HWND window)
    {
        RECT rect = {};
        ::GetWindowRect(window, &rect);
        return rect;
    }

    // Every band shown and directly beneath the album: the next windows
    // down in the order, in any order among themselves.
    // Under load Wine's X11 driver can bring the stacking it reads back
    // from the display a moment later: the messages are let through, and
    // the bands must be beneath the album within a second.
    bool BandsBeneath() const
    {
        for (int look = 0; look < 40; ++look) {
            if (BandsBeneathNow())
                return true;
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(25);
        }
        return false;
    }

    bool BandsBeneathNow() const
    {
        std::set<HWND> bands;
        std::set<HWND> next;
        HWND below = m_album;
        for (int i = 0; i < m_backdrop.GetBandCount(); ++i) {
            if (!::IsWindowVisible(m_backdrop.GetBand(i)))
                return false;
            bands.insert(m_backdrop.GetBand(i));
            below = ::GetWindow(below, GW_HWNDNEXT);
            next.insert(below);
        }
        return !bands.empty() && bands == next;
    }

    bool AnyBandShown() const
    {
        for (int i = 0; i < m_backdrop.GetBandCount(); ++i) {
            if (::IsWindowVisible(m_backdrop.GetBand(i)))
                return true;
        }
        return false;
    }

    static CBackdrop* s_backdrop;
    static HWND s_album;
    CBackdrop m_backdrop;
    HWND m_album = nullptr;
};

CBackdrop* BackdropTest::s_backdrop = nullptr;
HWND BackdropTest::s_album = nullptr;

const RECT kAlbumSizedMonitor = {0, 0, 1024, 768};
const RECT kBigMonitor = {0, 0, 1280, 1024};
const RECT kCentredAlbum = {128, 128, 1152, 896};

TEST_F(BackdropTest, OnAMonitorOfTheAlbumsSizeThereIsNoBackdropAndTheWindowIsLeftAlone)
{
    m_backdrop.Place(m_album, kAlbumSizedMonitor);
    EXPECT_FALSE(m_backdrop.IsCentred());
    EXPECT_EQ(0, m_backdrop.GetBandCount());
    EXPECT_EQ(Edges(RECT{0, 0, 1024, 768}), Edges(AlbumRect()));

    ::SetWindowPos(m_album, nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Edges(RECT{10, 20, 310, 220}), Edges(AlbumRect()));
}

TEST_F(BackdropTest, OnABiggerMonitorTheAlbumStandsInItsMiddleOverBandsThatNeverTakeTheFront)
{
    m_backdrop.Place(m_album, kBigMonitor);
    EXPECT_TRUE(m_backdrop.IsCentred());
    EXPECT_EQ(Edges(kCentredAlbum), Edges(AlbumRect()));

    ASSERT_EQ(4, m_backdrop.GetBandCount());
    RECT expected[kMaxBands] = {};
    SurroundBands(kBigMonitor, kCentredAlbum, expected);
    for (int i = 0; i < 4; ++i) {
        HWND band = m_backdrop.GetBand(i);
        EXPECT_EQ(Edges(expected[i]), Edges(WindowRect(band))) << i;
        // No taskbar button, no owner, and never active.
        const LONG exStyle = ::GetWindowLongA(band, GWL_EXSTYLE);
        EXPECT_EQ(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                  exStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_APPWINDOW)) << i;
        EXPECT_EQ(nullptr, ::GetWindow(band, GW_OWNER)) << i;
        EXPECT_NE(band, ::GetActiveWindow()) << i;
    }
    EXPECT_TRUE(BandsBeneath());

    // Raised by anyone, a band stays beneath the album; the album sent to
    // the bottom takes the bands with it.
    ::SetWindowPos(m_backdrop.GetBand(2), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(BandsBeneath());
    ::SetWindowPos(m_album, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(BandsBeneath());
}

TEST_F(BackdropTest, TheCentredAlbumKeepsItsPlaceWhenAnyoneMovesOrStretchesIt)
{
    m_backdrop.Place(m_album, kBigMonitor);
    // As exclusive full-screen DirectDraw stretches its window.
    ::SetWindowPos(m_album, HWND_TOPMOST, 0, 0, 1280, 1024, SWP_NOACTIVATE);
    EXPECT_EQ(Edges(kCentredAlbum), Edges(AlbumRect()));
    ::MoveWindow(m_album, 5, 5, 1024, 768, TRUE);
    EXPECT_EQ(Edges(kCentredAlbum), Edges(AlbumRect()));
    ::ShowWindow(m_album, SW_MAXIMIZE);
    EXPECT_EQ(Edges(kCentredAlbum), Edges(AlbumRect()));
    EXPECT_TRUE(BandsBeneath());
    ::SetWindowPos(m_album, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TEST_F(BackdropTest, TheBandsHideWhileTheAlbumIsMinimisedOrHiddenAndComeBackBeneathItsPlace)
{
    m_backdrop.Place(m_album, kBigMonitor);
    ASSERT_TRUE(BandsBeneath());

    ::ShowWindow(m_album, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(m_album));
    EXPECT_FALSE(AnyBandShown());

    ::ShowWindow(m_album, SW_RESTORE);
    EXPECT_FALSE(::IsIconic(m_album));
    EXPECT_EQ(Edges(kCentredAlbum), Edges(AlbumRect()));
    EXPECT_TRUE(BandsBeneath());

    ::ShowWindow(m_album, SW_HIDE);
    EXPECT_FALSE(AnyBandShown());
}

TEST_F(BackdropTest, AChangeOfTheDisplayPlacesTheAlbumAgainAndAtTheAlbumsSizeTakesTheBandsAway)
{
    m_backdrop.Place(m_album, kBigMonitor);
    HWND first = m_backdrop.GetBand(0);
    // A change that keeps the monitor's size keeps the bands.
    m_backdrop.Place(m_album, kBigMonitor);
    EXPECT_EQ(first, m_backdrop.GetBand(0));
    EXPECT_TRUE(BandsBeneath());

    m_backdrop.Place(m_album, RECT{0, 0, 1920, 1080});
    EXPECT_EQ(Edges(RECT{448, 156, 1472, 924}), Edges(AlbumRect()));
    ASSERT_EQ(4, m_backdrop.GetBandCount());
    EXPECT_EQ(Edges(RECT{0, 0, 1920, 156}), Edges(WindowRect(m_backdrop.GetBand(0))));
    EXPECT_TRUE(BandsBeneath());
    EXPECT_FALSE(::IsWindow(first));

    first = m_backdrop.GetBand(0);
    m_backdrop.Place(m_album, kAlbumSizedMonitor);
    EXPECT_FALSE(m_backdrop.IsCentred());
    EXPECT_EQ(0, m_backdrop.GetBandCount());
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(Edges(RECT{0, 0, 1024, 768}), Edges(AlbumRect()));
}

TEST_F(BackdropTest, WithTheAlbumsEndTheBandsGoAndTheWindowIsFreeAgain)
{
    m_backdrop.Place(m_album, kBigMonitor);
    HWND bands[kMaxBands] = {};
    for (int i = 0; i < kMaxBands; ++i)
        bands[i] = m_backdrop.GetBand(i);
    m_backdrop.Remove();
    for (HWND band : bands)
        EXPECT_FALSE(::IsWindow(band));
    EXPECT_EQ(0, m_backdrop.GetBandCount());

    ::SetWindowPos(m_album, nullptr, 0, 0, 1280, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Edges(kBigMonitor), Edges(AlbumRect()));
    // A change of the display after the end places nothing.
    m_backdrop.OnDisplayChange(m_album);
    EXPECT_EQ(0, m_backdrop.GetBandCount());
    EXPECT_EQ(Edges(kBigMonitor), Edges(AlbumRect()));
}

}  // namespace
