/*
 * Checks that a sound player passes the names it is asked for to its start function, in order and
 * without holding up the caller, on a thread that ends when idle. Each test swaps the real start
 * for HeldStarts, whose callback waits on an event and then records the name. A test queues names
 * with Play, opens the event with Release and lets WaitUntilStarted or the player's destructor
 * drain the queue. Only after that is the recorded list complete enough to compare.
 */
#include "audio/SoundEffectPlayer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Starts that record their names; the first is held until the test lets it
// go, as a start that waits for the sound device.
class HeldStarts
{
public:
    // Manual reset, so a single Release lets the first start and all later ones through.
    HeldStarts() : m_release(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~HeldStarts() { ::CloseHandle(m_release); }
    HeldStarts(const HeldStarts&) = delete;
    HeldStarts& operator=(const HeldStarts&) = delete;

    // The returned function captures this, so the object must outlive the player; the tests
    // declare it first for that reason.
    CSoundEffectPlayer::Start Start()
    {
        return [this](HINSTANCE, const char* name) {
            // A player that started the sound on the caller's thread would
            // hold the caller here: the wait gives up and says so.
            const bool released = ::WaitForSingleObject(m_release, 2000) == WAIT_OBJECT_0;
            // Locked only after the wait, so a start that is being held does not block Started.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_started.push_back(std::string(name) + (released ? "" : " (held the caller)"));
        };
    }
    void Release() { ::SetEvent(m_release); }
    std::vector<std::string> Started()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }

private:
    HANDLE m_release;
    std::mutex m_mutex;
    std::vector<std::string> m_started;
};

TEST(SoundEffectPlayerTest, AskingForSoundsNeverWaitsForAStartAndTheyStartInTheOrderAsked)
{
    HeldStarts starts;
    CSoundEffectPlayer player(starts.Start());
    player.Play(nullptr, "PeelWAVE");
    player.Play(nullptr, "StickWAVE");
    player.Play(nullptr, "PeelWAVE");
    starts.Release();
    player.WaitUntilStarted();
    EXPECT_EQ((std::vector<std::string>{"PeelWAVE", "StickWAVE", "PeelWAVE"}), starts.Started());
}

TEST(SoundEffectPlayerTest, APlayerThatEndsStartsWhatIsStillWaitingFirst)
{
    HeldStarts starts;
    {
        CSoundEffectPlayer player(starts.Start());
        player.Play(nullptr, "ClearWAVE");
        player.Play(nullptr, "FlipWAVE");
        // Must come before the closing brace: the destructor runs the waiting starts, and with the
        // event unset each would sit out its 2000 ms and be recorded with the suffix.
        starts.Release();
    }
    EXPECT_EQ((std::vector<std::string>{"ClearWAVE", "FlipWAVE"}), starts.Started());
}

TEST(SoundEffectPlayerTest, ThePlayersThreadEndsWhenNothingIsAskedForAWhileAndComesAgainForTheNextSound)
{
    HeldStarts starts;
    starts.Release();
    CSoundEffectPlayer player(starts.Start(), 50);
    EXPECT_FALSE(player.IsRunning());
    for (const char* name : {"RemoveWAVE", "SelectWAVE"}) {
        player.Play(nullptr, name);
        EXPECT_TRUE(player.IsRunning()) << name;
        player.WaitUntilStarted();
        // The thread ends in its own time after the last start, so its state is polled; a thread
        // that stays fails the check below instead of hanging the test.
        const DWORD deadline = ::GetTickCount() + 5000;
        while (player.IsRunning() && ::GetTickCount() < deadline)
            ::Sleep(10);
        EXPECT_FALSE(player.IsRunning()) << name;
    }
    EXPECT_EQ((std::vector<std::string>{"RemoveWAVE", "SelectWAVE"}), starts.Started());
}

}  // namespace
