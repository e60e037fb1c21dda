/*
 * Queues sound requests and starts them one by one on a worker thread. Play creates that thread
 * when none is running, and Run leaves it after an idle spell. One mutex guards the queue and the
 * flags; m_asked wakes the worker, m_started those in WaitUntilStarted.
 */
#include "audio/SoundEffectPlayer.h"

#include <chrono>
#include <utility>

CSoundEffectPlayer::CSoundEffectPlayer(Start start, DWORD idleEndMs) : m_start(std::move(start)), m_idleEndMs(idleEndMs)
{
}

CSoundEffectPlayer::~CSoundEffectPlayer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_asked.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void CSoundEffectPlayer::Play(HINSTANCE module, const char* name)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(Request{module, name});
        if (!m_running) {
            // A thread that ended has let the lock go for the last time.
            if (m_thread.joinable())
                m_thread.join();
            m_running = true;
            m_thread = std::thread([this] { Run(); });
        }
    }
    m_asked.notify_one();
}

void CSoundEffectPlayer::WaitUntilStarted()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started.wait(lock, [this] { return m_waiting.empty() && !m_starting; });
}

bool CSoundEffectPlayer::IsRunning()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void CSoundEffectPlayer::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_asked.wait_for(lock, std::chrono::milliseconds(m_idleEndMs),
                         [this] { return m_ending || !m_waiting.empty(); });
        // Ending, or nothing asked for a while.
        if (m_waiting.empty()) {
            // Cleared under the same lock that found the queue empty, so a later Play makes a new
            // thread and no request is stranded.
            m_running = false;
            return;
        }
        const Request request = m_waiting.front();
        m_waiting.pop_front();
        m_starting = true;
        // Unlocked so that Play need not wait for a slow start; m_starting holds WaitUntilStarted
        // back although the queue may already be empty.
        lock.unlock();
        m_start(request.module, request.name);
        lock.lock();
        m_starting = false;
        m_started.notify_all();
    }
}
