#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Starts the sound effects on a thread of its own, in the order they were
// asked for. Starting a sound while the last one still plays stops that one
// first, and under Wine the stop waits for the sound device: several
// milliseconds that lay between a child's click and its picture on the
// screen. The thread that asks only hands the request over. The thread
// ends once nothing has been asked for a while, since under Wine each
// thread holds about a megabyte, and comes again with the next sound.
class CSoundEffectPlayer
{
public:
    // What starts one sound: the system's asynchronous play of a WAVE
    // resource, a recording in the tests.
    using Start = std::function<void(HINSTANCE module, const char* name)>;

    static constexpr DWORD kIdleEndMs = 2000;

    explicit CSoundEffectPlayer(Start start, DWORD idleEndMs = kIdleEndMs);
    // Starts what is still waiting, then ends the thread.
    ~CSoundEffectPlayer();
    CSoundEffectPlayer(const CSoundEffectPlayer&) = delete;
    CSoundEffectPlayer& operator=(const CSoundEffectPlayer&) = delete;

    // The name must outlive the start (the sound table's names do).
    void Play(HINSTANCE module, const char* name);
    // Returns once every sound asked for has been started.
    void WaitUntilStarted();
    // Whether the thread is there, waiting for sounds or starting them.
    bool IsRunning();

private:
    struct Request
    {
        HINSTANCE module;
        const char* name;
    };

    void Run();

    Start m_start;
    DWORD m_idleEndMs;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    std::condition_variable m_started;
    std::deque<Request> m_waiting;
    bool m_starting = false;
    bool m_ending = false;
    bool m_running = false;
    std::thread m_thread;
};
